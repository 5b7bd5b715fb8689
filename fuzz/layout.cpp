// UI layouts as data.
#include "platform/scene.h"
#include "platform/testing/harness.h"
#include "platform/ui.h"
#include "platform/ui_layout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Harness and canvas are made once and shared by all inputs, so each layout is destroyed below
    // before the next one is built under the same canvas.
    static plat::testing::Harness harness;
    static const plat::Ref<plat::Node> canvas = plat::ui::createCanvas("Canvas");
    plat::ui::LayoutOptions options;
    options.parent = canvas;
    // The view carries its length, so the input needs no terminating zero.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const plat::ui::Layout layout = plat::ui::Layout::fromText(text, "fuzz.json", {}, options);
    plat::destroyNow(layout.root());
    plat::runDeferredDestruction();
    return 0;
}
