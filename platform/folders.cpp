/*
 * Works out both folders afresh on each call, from environment variables first and fixed fallbacks
 * after, without creating anything. A variable set to an empty string counts as unset.
 */
#include "platform/folders.h"


#include <cstdlib>
#include <filesystem>

namespace plat::app {
namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Strips repeated slashes too, so "/data//" gives "/data", but a lone "/" stays as the root.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Follows the link Linux keeps to the running program, so the result does not depend on the
// working directory; "." is the fallback.
std::string executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

}  // namespace

std::string userDataFolder() {
    if (std::string v = env("GESTO_DATA_DIR"); !v.empty()) return withoutTrailingSlash(v);
    if (std::string v = env("XDG_DATA_HOME"); !v.empty()) return withoutTrailingSlash(v) + "/gesto";
    std::string home = env("HOME");
    if (home.empty()) home = "/tmp";
    return withoutTrailingSlash(home) + "/.local/share/gesto";
}

std::string shippedDataFolder() {
    if (std::string v = env("GESTO_SHIPPED_DIR"); !v.empty()) return withoutTrailingSlash(v);
#ifdef GESTO_SOURCE_DATA_DIR
    if (std::filesystem::is_directory(GESTO_SOURCE_DATA_DIR)) return withoutTrailingSlash(GESTO_SOURCE_DATA_DIR);
#endif
    return executableFolder() + "/data";
}

}  // namespace plat::app
