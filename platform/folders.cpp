#include "platform/folders.h"

#include "platform/files.h"

#include <cstdlib>

namespace plat::app {
namespace {

std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

std::string userDataFolder() {
    std::string folder = fromEnvironment("GESTO_DATA_DIR");
    if (folder.empty()) {
        std::string xdg = fromEnvironment("XDG_DATA_HOME");
        folder = xdg.empty() ? fromEnvironment("HOME") + "/.local/share/gesto" : xdg + "/gesto";
    }
    files::createDirectories(folder);
    return folder;
}

std::string shippedDataFolder() {
    std::string folder = fromEnvironment("GESTO_SHIPPED_DIR");
    return folder.empty() ? std::string(GESTO_SOURCE_DATA_DIR) : folder;
}

}  // namespace plat::app
