/*
 * Paints one colour on both the sprite and its button, and passes clicks on through
 * onClickDelegate with the stored popup type and index.
 */
#include "pickers/gesto_color_pick.h"

PLAT_COMPONENT(GestoColorPick, "GestoColorPick");

void GestoColorPick::onCreate() {
    if (plat::ui::Button* b = button.get()) {
        b->onClick.add([self = plat::refOf(*this)] {
            if (GestoColorPick* pick = self.get()) pick->OnClickColorPick();
        });
    }
}

void GestoColorPick::ChangeColor(float r, float g, float b, float a) {
    const plat::Color colour{r, g, b, a};
    if (plat::ui::Sprite* shown = colockPick.get()) shown->setColor(colour);
    if (plat::ui::Button* clicked = button.get()) {
        // A disabled swatch turns grey whatever colour it holds.
        const plat::Color disabled{0.5f, 0.5f, 0.5f, 0.6f};
        clicked->setColors(colour, colour, colour, disabled);
    }
}

void GestoColorPick::OnClickColorPick() {
    // Calling an empty std::function would throw.
    if (onClickDelegate) onClickDelegate(popupType, id);
}

void GestoColorPick::Init(int type, int index) {
    popupType = type;
    id = index;
}
