// ui_button.h: a sprite that can be clicked.
//
// onClick is raised in the UI step of the update phase when a touch or left mouse press that
// began on the button ends on it. The sprite is tinted by the state colour: normal, hover (mouse
// over it), pressed (held down while over it) or disabled. A disabled button takes the pointer
// (it still blocks) but raises nothing.
#pragma once

#include "platform/event.h"
#include "platform/ui_sprite.h"

namespace plat::ui {

class Button : public Sprite {
public:
    Button() { hitTest_ = true; }

    void setIdleSprite(std::string name) { setSprite(std::move(name)); }
    void setColors(const Color& normal, const Color& hover, const Color& pressed, const Color& disabled);
    // Clickable or not; unlike Component::setEnabled, a disabled button is still drawn.
    void setEnabled(bool enabled) { interactable_ = enabled; }
    bool isEnabled() const { return interactable_; }
    bool isHovered() const;
    bool isPressed() const { return pressedOver_; }
    // The state colour now.
    Color stateColor() const;

    Event<> onClick;

    void draw(DrawContext& ctx) const override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    PLAT_UI_WIDGET_FIELDS(Button, atlas_, spriteName_, normal_, hover_, pressed_, disabled_, interactable_)

private:
    Color normal_{1.0f, 1.0f, 1.0f, 1.0f};
    Color hover_{0.9f, 0.95f, 1.0f, 1.0f};
    Color pressed_{0.75f, 0.8f, 0.85f, 1.0f};
    Color disabled_{0.5f, 0.5f, 0.5f, 0.6f};
    bool interactable_ = true;
    bool pressedOver_ = false;
};

}  // namespace plat::ui
