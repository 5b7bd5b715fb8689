/*
 * Derives a widget's rectangle from its node's world position, its canvas and its integer size,
 * and turns anchors back into a size and a local node position. rect() is computed afresh on every
 * call, so a moved parent or canvas shows at once. applyAnchors() reads its targets' rectangles as
 * they stand at that moment; a target that is itself anchored has to be resolved first. Creation
 * resolves the anchors straight away and asks for a second pass when the frame's widgets settle.
 */
#include "platform/ui_widget.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "platform/ui_canvas.h"
#include "platform/ui_draw_list.h"
#include "platform/ui_tree.h"

namespace plat::ui {
namespace {

// Position of the node's origin relative to its canvas' centre, UI pixels.
Vec2 canvasPosition(const Node& node, const Canvas* canvas) {
    const Vec3 p = node.worldPosition();
    const Vec3 origin = canvas ? canvas->node().worldPosition() : Vec3(0.0f);
    return {p.x - origin.x, p.y - origin.y};
}

int roundToInt(float v) { return static_cast<int>(std::lround(v)); }

// Where an anchor puts its edge along `axis` (0: x, 1: y); false when unset or the target is gone.
bool anchoredEdge(const Anchor& a, int axis, float& out) {
    Widget* t = a.set ? a.target.get() : nullptr;
    if (!t) return false;
    if (auto* c = dynamic_cast<Canvas*>(t)) c->refresh();  // the screen may have changed size
    const RectF tr = t->rect();
    // A target spanning -200 to 200 with relative 1 and offset -10 gives 190; relative 0.5
    // measures from its middle, here 0.
    out = tr.min[axis] + a.relative * (tr.max[axis] - tr.min[axis]) + float(a.offset);
    return true;
}

}  // namespace

PLAT_COMPONENT(Widget, "ui.Widget");

void Widget::setWidth(int w) {
    // Must run before width_ is overwritten, since the ratio comes from the old size: 200 x 100
    // set to width 300 gives height 150. A zero width has no ratio, so the height then stays.
    if (aspectLock_ == AspectLock::WidthDrives && width_ > 0) height_ = roundToInt(float(w) * float(height_) / float(width_));
    width_ = w;
}

void Widget::setHeight(int h) {
    if (aspectLock_ == AspectLock::HeightDrives && height_ > 0) width_ = roundToInt(float(h) * float(width_) / float(height_));
    height_ = h;
}

void Widget::setSize(int w, int h) {
    // Under a lock only the driving side is taken from the caller; the other argument is ignored
    // and follows the current aspect.
    if (aspectLock_ == AspectLock::HeightDrives) {
        setHeight(h);
        return;
    }
    if (aspectLock_ == AspectLock::WidthDrives) {
        setWidth(w);
        return;
    }
    width_ = w;
    height_ = h;
}

// Copied or mapped field lists may come shorter than the four edges.
const Anchor& Widget::anchor(Edge edge) const {
    static const Anchor kNone;
    const auto i = std::size_t(edge);
    return i < anchors_.size() ? anchors_[i] : kNone;
}

void Widget::setAnchor(Edge edge, Ref<Widget> target, float relative, int offset) {
    anchors_.resize(std::max<std::size_t>(anchors_.size(), 4));
    anchors_[std::size_t(edge)] = {true, target, relative, offset};
}

void Widget::clearAnchor(Edge edge) {
    if (std::size_t(edge) < anchors_.size()) anchors_[std::size_t(edge)] = {};
}

void Widget::applyAnchors() {
    // Per axis: both edges anchored set the size and the centre; one edge moves that edge only.
    RectF r = rect();
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
        float loV = 0.0f, hiV = 0.0f;
        const bool hasLo = anchoredEdge(anchor(axis == 0 ? Edge::Left : Edge::Bottom), axis, loV);
        const bool hasHi = anchoredEdge(anchor(axis == 0 ? Edge::Right : Edge::Top), axis, hiV);
        if (!hasLo && !hasHi) continue;
        moved = true;
        // With one edge anchored the size is kept and the opposite edge travels along: width 100
        // with its left edge at -190 ends at -90. With both, -190 and 190 give 380.
        const float size = hasLo && hasHi ? hiV - loV : r.max[axis] - r.min[axis];
        r.min[axis] = hasLo ? loV : hiV - size;
        r.max[axis] = r.min[axis] + size;
        // Written to the fields directly, because the setters would let an aspect lock alter the
        // other side.
        if (hasLo && hasHi) (axis == 0 ? width_ : height_) = roundToInt(size);
    }
    if (!moved) return;
    const Node* parent = node().parent();
    const Vec2 parentPos = parent ? canvasPosition(*parent, canvas()) : Vec2(0.0f);
    // The rectangle is relative to the canvas centre but the node's position to its parent, hence
    // the subtraction.
    setLocalPosition(r.centre() - parentPos);
}

Vec2 Widget::localPosition() const {
    const Vec3 p = node().localPosition();
    return {p.x, p.y};
}

void Widget::setLocalPosition(Vec2 p) {
    const Vec3 cur = node().localPosition();
    // Only x and y belong to the layout; the node's z is carried over.
    node().setLocalPosition({p.x, p.y, cur.z});
}

RectF Widget::rect() const {
    const Vec2 c = canvasPosition(node(), canvas());
    const Vec2 half(float(width_) * 0.5f, float(height_) * 0.5f);
    return {c - half, c + half};
}

Canvas* Widget::canvas() const { return node().componentInAncestors<Canvas>(); }

void Widget::draw(DrawContext&) const {}

void Widget::onCreate() {
    node().setLayer(kUiLayer);
    applyAnchors();
    detail::requestSettle(*this);
}

}  // namespace plat::ui
