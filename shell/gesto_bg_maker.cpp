#include "shell/gesto_bg_maker.h"

#include "platform/scene.h"
#include "platform/ui_canvas.h"

using namespace plat;

PLAT_COMPONENT(GestoBGMaker, "GestoBGMaker");

void GestoBGMaker::onStart() {
    if (!bgSprite) {
        if (ui::Sprite* own = node().component<ui::Sprite>()) bgSprite = refOf(*own);
    }
    fitScreen();
}

void GestoBGMaker::onUpdate() { fitScreen(); }

// The screen in the canvas's own units: the interface is scaled, so screen pixels taken as UI
// pixels would leave a margin on a small window.
void GestoBGMaker::fitScreen() {
    ui::Sprite* sprite = bgSprite.get();
    ui::Widget* canvas = sprite ? sprite->canvas() : nullptr;
    if (!canvas) return;
    if (sprite->width() == canvas->width() && sprite->height() == canvas->height()) return;
    sprite->setSize(canvas->width(), canvas->height());
}
