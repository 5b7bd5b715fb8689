// bytes.h: the byte buffer type every platform interface uses.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

using Bytes = std::vector<std::uint8_t>;

}  // namespace plat
