/*
 * Tints a sprite by its interaction state and turns a press released on it into a click; the
 * pointer hooks keep one flag that the colour choice reads while drawing.
 */
#include "platform/ui_button.h"

#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_draw_list.h"

namespace plat::ui {

PLAT_COMPONENT(Button, "ui.Button");

void Button::setColors(const Color& normal, const Color& hover, const Color& pressed, const Color& disabled) {
    normal_ = normal;
    hover_ = hover;
    pressed_ = pressed;
    disabled_ = disabled;
}

bool Button::isHovered() const { return hoveredWidget() == refOf(*this); }

Color Button::stateColor() const {
    if (!interactable_) return disabled_;
    if (pressedOver_) return pressed_;
    if (isHovered()) return hover_;
    return normal_;
}

void Button::draw(DrawContext& ctx) const {
    const Color s = stateColor();
    drawSprite(ctx, spriteName_, rect(), tinted(color_, s));
}

void Button::onPointerDown(const PointerEvent& e) { pressedOver_ = e.over; }

void Button::onPointerDrag(const PointerEvent& e) { pressedOver_ = e.over; }

// The flag is cleared before the handlers run, so they see the button as released. A button
// disabled or deactivated during the press raises no click.
void Button::onPointerUp(const PointerEvent& e) {
    pressedOver_ = false;
    if (e.over && interactable_ && node().activeInTree()) onClick();
}

}  // namespace plat::ui
