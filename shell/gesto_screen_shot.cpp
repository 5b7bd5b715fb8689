/*
 * Reads the drawn frame back as pixels, then shows, stores or shares them. The last square capture
 * stays in screenshotArray as PNG bytes, which is what links a capture to a later store. Sharing
 * reads the screen afresh and leaves that field alone.
 */
#include "shell/gesto_screen_shot.h"

#include "platform/app.h"
#include "platform/log.h"
#include "platform/native.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/gesto_text_source.h"
#include "shell/scale_texture.h"

#include <algorithm>

using namespace plat;

PLAT_COMPONENT(GestoScreenShot, "GestoScreenShot");

namespace {

constexpr int kShareText = 133;

void show(const Ref<ui::TextureWidget>& widget, const Image& image) {
    ui::TextureWidget* w = widget.get();
    if (!w) return;
    w->setTexture(Texture::fromImage(image));
    w->sizeToTexture();
}

// The whole drawn frame to the share service, with the share text.
void shareScreen(native::ShareTarget target) {
    const Image screen = render::readScreen({0, 0, app::screenWidth(), app::screenHeight()}, PixelFormat::Rgb24);
    native::share(target, gestoTextSource::text(kShareText), screen, [](int) {});
}

}  // namespace

// These five only start a routine, and each routine first waits for the end of the frame, so
// screenshotArray does not hold the new capture yet when Screenshot() returns.
void GestoScreenShot::Screenshot() { startRoutine(Snapshot()); }
void GestoScreenShot::Save() { startRoutine(SavePref()); }
void GestoScreenShot::Load() { startRoutine(LoadPref()); }
void GestoScreenShot::TwitterShare() { startRoutine(PostTwitterScreenshot()); }
void GestoScreenShot::NativeShare() { startRoutine(PostScreenshot()); }

Routine GestoScreenShot::Snapshot() {
    // Off before the frame is drawn, so that the capture shows the view without the interface.
    ui::setCameraEnabled(false);
    co_await endOfFrame();
    const int w = app::screenWidth();
    const int h = app::screenHeight();
    const int side = std::min(w, h);
    // On a 1920 x 1080 screen side is 1080 and the square starts at x = 960 - 540 = 420, y = 0.
    const Image square = render::readScreen({w / 2 - side / 2, h / 2 - side / 2, side, side}, PixelFormat::Rgb24);
    const Image scaled = ScaleTexture(square, texW, texH);
    show(texture, scaled);
    // A return added between switching the camera off and this line would leave the interface
    // hidden.
    ui::setCameraEnabled(true);
    screenshotArray = scaled.encodePng();
}

Routine GestoScreenShot::SavePref() {
    co_await endOfFrame();
    if (screenshotArray) prefs().writeBytes(kStoreKey, *screenshotArray);
}

Routine GestoScreenShot::LoadPref() {
    co_await endOfFrame();
    const Bytes stored = prefs().readBytes(kStoreKey);
    // The debug line is left out when this run already holds a capture.
    if (stored.empty()) {
        if (!screenshotArray) log::debug("GestoScreenShot", "Ekkor");
        co_return;
    }
    const std::optional<Image> image = Image::decode(stored);
    // On failure loadTexture keeps the picture it had.
    if (!image) {
        log::warning("GestoScreenShot", "the stored picture does not decode");
        co_return;
    }
    show(loadTexture, *image);
}

Routine GestoScreenShot::PostTwitterScreenshot() {
    co_await endOfFrame();
    shareScreen(native::ShareTarget::Twitter);
}

Routine GestoScreenShot::PostScreenshot() {
    co_await endOfFrame();
    shareScreen(native::ShareTarget::Sheet);
}
