// files.h: whole-file access. Paths are UTF-8 with "/" separators.
//
// writeAllBytes goes through a temporary file, fsync and a rename, so after a crash the file holds
// either the old or the new content, never a mix.
#pragma once

#include "platform/bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

namespace files {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
bool createDirectories(const std::string& path);
bool writeAllBytes(const std::string& path, const Bytes& bytes);
std::optional<Bytes> readAllBytes(const std::string& path);
bool remove(const std::string& path);

}  // namespace files
}  // namespace plat
