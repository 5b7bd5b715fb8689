/*
 * Locates the packs folder, reads its configuration and provides the checks and conversions for
 * names, addresses and hashes that the pack build uses too. A configuration returned by
 * loadPackConfig has a non-empty base address: an https one is kept, and anything else is replaced
 * by the folder as a file URL. toHex and parseSha256 undo each other for 32-byte digests; lower
 * case is written and either case is read.
 */
#include "online/pack_config.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/json.h"
#include "platform/log.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

// On Linux this link points at the running program; if it cannot be read, the current directory
// stands in.
std::string executableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// The result -1 marks a character that is no hex digit, and callers must test for it before
// combining digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The environment variable wins if it is set and not empty, then the build's folder if it exists,
// then the folder beside the executable.
std::string defaultPacksFolder() {
    if (const char* v = std::getenv("GESTO_PACKS_DIR"); v && *v) return v;
#ifdef GESTO_BUILD_PACKS_DIR
    if (std::filesystem::is_directory(GESTO_BUILD_PACKS_DIR)) return GESTO_BUILD_PACKS_DIR;
#endif
    return executableFolder() + "/packs";
}

std::optional<PackConfig> loadPackConfig(const std::string& folder) {
    const std::string path = folder + "/" + kPackConfigFile;
    std::optional<plat::Bytes> bytes = plat::files::readAllBytes(path);
    if (!bytes) {
        plat::log::warning("ContentPacks", "no pack configuration at " + path);
        return std::nullopt;
    }
    std::optional<PackConfig> config = plat::json::fromText<PackConfig>(std::string(bytes->begin(), bytes->end()));
    if (!config) {
        plat::log::warning("ContentPacks", "pack configuration " + path + " is not JSON");
        return std::nullopt;
    }
    if (!config->baseURL.empty() && !isHttpsUrl(config->baseURL)) {
        plat::log::warning("ContentPacks", "content server " + config->baseURL + " refused: not https");
        // Clearing a refused address keeps the rest of the configuration usable and lets the next
        // line fall back to the local folder.
        config->baseURL.clear();
    }
    if (config->baseURL.empty()) config->baseURL = fileUrlOf(folder);
    return config;
}

std::string fileUrlOf(const std::string& folder) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // Reading the bytes as unsigned char keeps those above 127 positive, which both isalnum and
    // the index into kHex need.
    for (unsigned char c : std::filesystem::absolute(folder).lexically_normal().string()) {
        const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    // The closing slash lets a file name be appended directly to the result.
    if (url.back() != '/') url += '/';
    return url;
}

bool isSafePackName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool isHttpsUrl(std::string_view url) {
    // The length must exceed 8, so the bare scheme with nothing after it is refused.
    return url.size() > 8 && plat::equalsIgnoreCase(url.substr(0, 8), "https://");
}

// Exactly 64 digits give 32 bytes; the pair "7f", for example, gives 7 * 16 + 15 = 127. One bad
// digit rejects the whole text.
std::optional<plat::Bytes> parseSha256(std::string_view hex) {
    if (hex.size() != 64) return std::nullopt;
    plat::Bytes out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string toHex(const plat::Bytes& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

int displayedMegabytes(std::int64_t bytes) {
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    if (bytes <= 0) return 0;
    // Rounds up, so 1 byte shows as 1, 1048576 bytes as 1 and 1048577 bytes as 2.
    return static_cast<int>((bytes + kMegabyte - 1) / kMegabyte);
}
