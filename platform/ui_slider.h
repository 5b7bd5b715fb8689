// ui_slider.h: a horizontal slider with a value in 0..1.
//
// The value never springs back by itself. onChange fires for every change of value, programmatic
// or by drag, while the slider is active in the tree; writing the value it already has fires
// nothing, and a write from inside its own onChange stores the value without firing again.
// onDragBegin and onDragEnd bracket a drag (a press on the slider moves the thumb there at once).
// With steps n > 1 the value snaps to n evenly spaced values (0 and 1 included); 0 is continuous.
#pragma once

#include <string>

#include "platform/event.h"
#include "platform/ui_sprite.h"

namespace plat::ui {

class Slider : public Sprite {
public:
    Slider() { hitTest_ = true; }

    float value() const { return value_; }
    void setValue(float v);
    void setSteps(int n) { steps_ = n < 0 ? 0 : n; }
    int steps() const { return steps_; }
    bool isDragging() const { return dragging_; }
    // Sprites of the atlas: the track (the Sprite's own name), the filled part and the thumb.
    void setFillSprite(std::string name) { fillSprite_ = std::move(name); }
    void setThumbSprite(std::string name) { thumbSprite_ = std::move(name); }
    void setFillColor(const Color& c) { fillColor_ = c; }

    Event<float> onChange;
    Event<> onDragBegin;
    Event<> onDragEnd;

    void draw(DrawContext& ctx) const override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisabled() override;

    PLAT_UI_WIDGET_FIELDS(Slider, atlas_, spriteName_, value_, steps_, fillSprite_, thumbSprite_, fillColor_)

private:
    float snap(float v) const;
    float valueAt(Vec2 uiPosition) const;

    float value_ = 0.0f;
    int steps_ = 0;
    std::string fillSprite_;
    std::string thumbSprite_;
    Color fillColor_{0.36f, 0.78f, 0.76f, 1.0f};
    bool dragging_ = false;
    bool notifying_ = false;
};

}  // namespace plat::ui
