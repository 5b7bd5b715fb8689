// ui_widget.h: the base of every widget component.
//
// Widgets are components on nodes of layer 5 (set when the widget is created) under a node with a
// ui::Canvas. A widget is a
// rectangle of width() x height() UI pixels centred on its node's position; positions are UI
// pixels relative to the canvas centre, x right, y up (UI nodes are not rotated or scaled).
// Anchors place an edge relative to another widget's rectangle; they resolve when applyAnchors()
// is called and when the widget first becomes active (and once more when that frame's widgets
// settle), never every frame.
#pragma once

#include <vector>

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace plat::ui {

class Canvas;
class DrawList;
struct DrawContext;

inline constexpr int kUiLayer = 5;

enum class Edge { Left = 0, Right = 1, Bottom = 2, Top = 3 };
enum class AspectLock { None, WidthDrives, HeightDrives };

// Axis-aligned rectangle in UI pixels.
struct RectF {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    RectF intersect(const RectF& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
};

class Widget;

struct Anchor {
    bool set = false;
    Ref<Widget> target;
    float relative = 0.0f;  // 0, 0.5 or 1 along the target's side
    int offset = 0;
    PLAT_FIELDS(Anchor, set, target, relative, offset)
};

// A press, drag or release handed to the widget the pointer began on; positions in UI pixels
// relative to the canvas centre.
struct PointerEvent {
    Vec2 position{0.0f};
    Vec2 delta{0.0f};   // since the last event of this press
    bool over = false;  // the pointer is over this widget now
};

class Widget : public Component {
public:
    int width() const { return width_; }
    void setWidth(int w);
    int height() const { return height_; }
    void setHeight(int h);
    void setSize(int w, int h);
    int depth() const { return depth_; }
    void setDepth(int d) { depth_ = d; }
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    // The other side follows the current aspect when the driving side changes.
    void setAspectLock(AspectLock lock) { aspectLock_ = lock; }
    AspectLock aspectLock() const { return aspectLock_; }
    // Whether the widget catches the pointer (buttons, sliders, blocking backgrounds).
    bool hitTest() const { return hitTest_; }
    void setHitTest(bool on) { hitTest_ = on; }

    void setAnchor(Edge edge, Ref<Widget> target, float relative, int offset);
    void clearAnchor(Edge edge);
    int anchorOffset(Edge edge) const { return anchor(edge).offset; }
    const Anchor& anchor(Edge edge) const;
    // Places the anchored edges now.
    void applyAnchors();

    // Centre relative to the parent widget node, UI pixels (the node's local position).
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 p);
    // Rectangle relative to the canvas centre.
    RectF rect() const;
    // The canvas this widget is drawn on, or nullptr.
    Canvas* canvas() const;

    // Adds this widget's quads. Widgets that draw nothing keep the default.
    virtual void draw(DrawContext& ctx) const;
    // Pointer routing (ui toolkit); the widget under the pointer at the press gets the press,
    // then every drag and the release of that press.
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}

    void onCreate() override;

    PLAT_FIELDS(Widget, width_, height_, depth_, color_, alpha_, aspectLock_, hitTest_, anchors_)

protected:
    int width_ = 100;
    int height_ = 100;
    int depth_ = 0;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    float alpha_ = 1.0f;
    AspectLock aspectLock_ = AspectLock::None;
    bool hitTest_ = false;
    std::vector<Anchor> anchors_ = std::vector<Anchor>(4);
};

}  // namespace plat::ui

// Declares a widget's copied fields: the base widget's, then the type's own.
#define PLAT_UI_WIDGET_FIELDS(Type, ...) \
    PLAT_FIELDS(Type, width_, height_, depth_, color_, alpha_, aspectLock_, hitTest_, anchors_, __VA_ARGS__)
