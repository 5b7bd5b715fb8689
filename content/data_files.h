// data_files.h: reading the text tables and descriptions under data/.
#pragma once

#include <optional>
#include <string>

namespace content {

// The whole file data/<relativePath>, or none with one log line.
std::optional<std::string> readDataFile(const std::string& relativePath);

}  // namespace content
