// The template decoder of bundle payloads.
#include "platform/scene.h"
#include "platform/template_codec.h"
#include "platform/testing/harness.h"

#include <cstddef>
#include <cstdint>

// The harness is static, so one instance serves each run in the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static plat::testing::Harness harness;
    const plat::Bytes bytes(data, data + size);
    // Only a template that decodes gets instantiated.
    if (plat::Asset<plat::Template> t = plat::decodeTemplate(bytes)) plat::destroyNow(plat::instantiate(t));
    (void)plat::decodeMaterial(bytes);
    // Clears queued destruction before the next input.
    plat::runDeferredDestruction();
    return 0;
}
