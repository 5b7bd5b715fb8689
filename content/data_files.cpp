/*
 * Reads a file under the compiled-in data directory as raw bytes, returning none with a logged
 * error when it cannot be opened, while an empty file gives an empty string.
 */
#include "content/data_files.h"

#include "platform/log.h"

#include <fstream>
#include <sstream>

namespace content {

std::optional<std::string> readDataFile(const std::string& relativePath) {
    const std::string path = std::string(GESTO_SOURCE_DATA_DIR) + "/" + relativePath;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        plat::log::error("Content", "data file missing: " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace content
