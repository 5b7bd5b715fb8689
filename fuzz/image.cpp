// Picture decoding (PNG and JPEG from stored slots and backups).
#include "platform/image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const plat::Bytes bytes(data, data + size);
    if (std::optional<plat::Image> image = plat::Image::decode(bytes)) (void)image->pixel(0, 0);
    return 0;
}
