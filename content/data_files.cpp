#include "content/data_files.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/log.h"

namespace content {

std::optional<std::string> readDataFile(const std::string& relativePath) {
    const std::string path = plat::app::shippedDataFolder() + "/" + relativePath;
    const std::optional<plat::Bytes> bytes = plat::files::readAllBytes(path);
    if (!bytes) {
        plat::log::error("Content", "data file missing: " + path);
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace content
