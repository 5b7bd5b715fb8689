#include "content/data_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content {

std::string dataFolder() {
    if (const char* over = std::getenv("GESTO_DATA_SOURCE"); over && *over) return over;
    return GESTO_SOURCE_DATA_DIR;
}

std::optional<std::string> readDataFile(const std::string& relativePath) {
    const std::string path = dataFolder() + "/" + relativePath;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "Data file missing: %s\n", path.c_str());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace content
