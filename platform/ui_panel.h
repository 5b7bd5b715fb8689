// ui_panel.h: a drawing group. The widgets of a panel's subtree (down to the next panel) draw
// together, ordered by widget depth (ties in tree order); panels draw by depth. A panel's alpha
// multiplies its widgets' (and nested panels'); its clip rectangle, relative to the panel's node
// and moved by the clip shift, hides whatever lies outside from drawing and from the pointer.
#pragma once

#include <optional>

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/math.h"
#include "platform/ui_widget.h"

namespace plat::ui {

class Panel : public Component {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    int depth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }
    // Lower-left corner (x, y) relative to the panel's node, and size; UI pixels.
    void setClipRect(int x, int y, int w, int h);
    void clearClipRect() { clipped_ = false; }
    bool clips() const { return clipped_; }
    void setClipShift(Vec2 shift) { clipShift_ = shift; }
    Vec2 clipShift() const { return clipShift_; }
    // The clip rectangle relative to the canvas centre, or none.
    std::optional<RectF> clipRect() const;

    PLAT_FIELDS(Panel, alpha_, depth_, clipped_, clip_, clipShift_)

private:
    float alpha_ = 1.0f;
    int depth_ = 0;
    bool clipped_ = false;
    Vec4 clip_{0.0f};  // x, y, w, h
    Vec2 clipShift_{0.0f};
};

}  // namespace plat::ui
