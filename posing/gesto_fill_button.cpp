/*
 * Switches only the fill sprite; without one, SetState does nothing.
 */
#include "posing/gesto_fill_button.h"

PLAT_COMPONENT(GestoFillButton, "GestoFillButton");

void GestoFillButton::SetState(bool _bToggle) {
    if (plat::ui::Sprite* fill = fillSprite.get()) fill->setEnabled(_bToggle);
}
