// gizmo.h: transform gizmos: move, rotate and scale handle sets drawn over the scene at a
// screen-constant size, picked with rays from the main camera and dragged with the left mouse
// button or a touch.
//
//   Ref<Gizmo> turn = gizmo::toolkit().create(GizmoKind::Rotate);
//   turn->setTarget(joint);
//   turn->setSpace(Gizmo::Space::Local);
//   turn->onDragEnd.add([](Gizmo& g, int handle) { recordTurn(g.target()); });
//
// Each frame, in the update phase after the UI and gesture toolkits and before any component
// updates, the toolkit looks at the pointer: a press (left button with no touch down, or the first
// touch) that hits a visible handle of an enabled gizmo with a target begins a drag, unless it lies
// over the UI. While the pointer moves the toolkit changes the target itself, then raises
// onDragUpdate; the release raises onDragEnd. A drag also ends (with onDragEnd) when its gizmo is
// disabled or retargeted or its target is destroyed or deactivated (in the next update phase), and
// when its gizmo is destroyed (inside destroy()).
//
// What a drag does, per handle:
// - move slider or cap: the target's world position follows the pointer along that axis;
//   move plane: it follows the pointer in that plane;
// - rotation ring: the target turns about that axis through its position, by the angle the pointer
//   sweeps around the centre in the ring's plane;
// - scale slider: the target's local scale on that axis becomes its value at the press times
//   1 + (pointer travel outward along the slider) / (slider length), never below zero;
//   uniform handle: every axis, times 1 + (pointer travel right plus up, in pixels) /
//   (kAxisPixels * size), never below zero.
// Move and rotate use the axes of the gizmo's space, taken when the drag begins; scale always works
// on the target's own axes (local scale has no other), so its handles are drawn along them.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/camera_view.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace plat {

class Node;

enum class GizmoKind { Move, Rotate, Scale };
enum class Plane { XY, YZ, ZX };

namespace gizmo {

// Handle ids carried by the drag events. Axes are 0 x, 1 y, 2 z; a sign picks the handle on the
// positive or negative side.
constexpr int ringId(int axis) { return axis; }
constexpr int sliderId(int axis, int sign) { return 10 + axis * 2 + (sign < 0 ? 1 : 0); }
constexpr int capId(int axis, int sign) { return 20 + axis * 2 + (sign < 0 ? 1 : 0); }
constexpr int planeId(Plane plane) { return 30 + static_cast<int>(plane); }
inline constexpr int kUniformId = 40;
inline constexpr int kNoHandle = -1;

// Length of an axis handle on screen at size 1, pixels.
inline constexpr float kAxisPixels = 100.0f;

}  // namespace gizmo

namespace gizmo {
class Toolkit;
}

class Gizmo final : public Object {
public:
    enum class Space { Global, Local };

    ~Gizmo() override;
    Gizmo(const Gizmo&) = delete;
    Gizmo& operator=(const Gizmo&) = delete;

    GizmoKind kind() const { return kind_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // None: nothing drawn or dragged. A target that is not active in the tree counts as none.
    Ref<Node> target() const { return target_; }
    void setTarget(Ref<Node> target);
    Space space() const { return space_; }
    void setSpace(Space space) { space_ = space; }
    // Screen-constant size factor (1: axes kAxisPixels long); at 0 (or below) nothing is drawn or hit.
    float size() const { return size_; }
    void setSize(float size) { size_ = std::max(size, 0.0f); }

    // Rotation rings; all three shown by default.
    void setRingVisible(int axis, bool visible);
    bool ringVisible(int axis) const;
    // Move and scale sliders, and the move arrow caps; the positive side shown by default.
    void setSliderVisible(int axis, int sign, bool visible);
    bool sliderVisible(int axis, int sign) const;
    void setCapVisible(int axis, int sign, bool visible);
    bool capVisible(int axis, int sign) const;
    // Move planes; all three shown by default.
    void setPlaneVisible(Plane plane, bool visible);
    bool planeVisible(Plane plane) const;
    // The camera's view-axes gizmo: never drawn; kept for callers that switch it.
    void setViewAxesVisible(bool visible) { viewAxesVisible_ = visible; }
    bool viewAxesVisible() const { return viewAxesVisible_; }

    // The handle being dragged, or kNoHandle.
    int activeHandle() const { return activeHandle_; }
    bool dragging() const { return activeHandle_ != gizmo::kNoHandle; }

    // Raised in the update phase after the toolkit applied that step's change to the target.
    Event<Gizmo&, int> onDragBegin;
    Event<Gizmo&, int> onDragUpdate;
    Event<Gizmo&, int> onDragEnd;

private:
    friend class gizmo::Toolkit;
    explicit Gizmo(GizmoKind kind);
    GizmoKind kind_;
    bool enabled_ = true;
    Ref<Node> target_;
    Space space_ = Space::Global;
    float size_ = 1.0f;
    bool rings_[3] = {true, true, true};
    bool sliders_[6] = {true, false, true, false, true, false};  // axis * 2 + negative
    bool caps_[6] = {true, false, true, false, true, false};
    bool planes_[3] = {true, true, true};
    bool viewAxesVisible_ = false;
    int activeHandle_ = gizmo::kNoHandle;
};

namespace gizmo {

// One triangle of the overlay, in screen pixels (bottom-left origin); `depth` is the distance along
// the camera's forward axis, for drawing back to front.
struct OverlayTriangle {
    Vec2 a{0.0f}, b{0.0f}, c{0.0f};
    Color color;
    float depth = 0.0f;
};

class Toolkit {
public:
    Toolkit();
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    // A new enabled gizmo without a target; it lives until destroy().
    Ref<Gizmo> create(GizmoKind kind);
    // Handles to it read as none at once (event handlers may call this on their own gizmo).
    void destroy(Ref<Gizmo> gizmo);

    // The nearest visible handle under the pixel for the main camera: (gizmo, handle id).
    std::optional<std::pair<Ref<Gizmo>, int>> handleAt(Vec2 pixel) const;
    // What the gizmos look like from `camera`, sorted back to front (the renderer draws it on top).
    std::vector<OverlayTriangle> overlay(const CameraView& camera) const;

    // Processes this frame's pointer (update phase; registered on first use of toolkit()).
    void processInput();

    struct Impl;

private:
    static void setActiveHandle(Gizmo& gizmo, int handleId) { gizmo.activeHandle_ = handleId; }
    std::unique_ptr<Impl> impl_;
};

Toolkit& toolkit();

}  // namespace gizmo
}  // namespace plat
