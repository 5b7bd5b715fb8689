// Content bundle files: header, index and payloads as found on disk.
#include "platform/content.h"
#include "platform/files.h"
#include "platform/scene.h"
#include "platform/template_codec.h"
#include "platform/testing/harness.h"

#include <cstddef>
#include <cstdint>

// Writes the input to a file, opens it as a bundle and loads each listed name both as a template
// and as a material, whatever the asset really is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static plat::testing::Harness harness;
    // The comma expression lets a static initialiser register the decoder once per process.
    static const bool registered = (plat::registerTemplateDecoder(), true);
    (void)registered;
    const std::string path = harness.dataFolder() + "/fuzz.bundle";
    plat::files::writeAllBytes(path, plat::Bytes(data, data + size));
    if (std::optional<plat::ContentBundle> bundle = plat::ContentBundle::open(path)) {
        for (const std::string& name : bundle->assetNames()) {
            (void)bundle->load<plat::Template>(name);
            (void)bundle->load<plat::Material>(name);
        }
        (void)bundle->findFirstContaining("a");
        bundle->close();
    }
    // Carries out destruction queued during this input, so it does not pile up over many runs.
    plat::runDeferredDestruction();
    return 0;
}
