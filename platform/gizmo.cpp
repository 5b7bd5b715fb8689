/*
 * Turns a press on a drawn handle into a drag that changes the target node, one step per update.
 * processInput either continues the running drag or looks for a new press: handleAt finds the
 * nearest handle, begin records the geometry at the press, step applies each pointer move and end
 * closes the drag. Picking and drawing both take their geometry from place and parts, so they
 * agree on where a handle is. At most one drag exists, held in Impl::drag, and event handlers may
 * clear it, so it is tested again after an event.
 */
#include "platform/gizmo.h"

#include <algorithm>

#include "platform/frame.h"
#include "platform/gizmo_parts.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace plat {
namespace {

// After the UI toolkit (-300) and the gesture recognisers (-200), before the components update.
constexpr int kUpdateOrder = -100;
// Multiplied by Placement::perPixel this gives the reach around sliders, rings and caps in world
// units, so the tolerance on screen does not depend on distance. Boxes and planes are hit on their
// exact shape and ignore it.
constexpr float kPickPixels = 7.0f;
constexpr float kLineWidth = 3.0f;
constexpr float kActiveLineWidth = 4.0f;
constexpr float kPlaneAlpha = 0.45f;
// Below this the pointer ray runs (nearly) along the slider or within the plane: no step.
constexpr float kGrazing = 1e-3f;

bool validAxis(int axis) { return axis >= 0 && axis < 3; }
// The negative side follows the positive one, so axis 1 with sign -1 gives 3, and a sign of zero
// counts as positive. Slider and cap ids end in the same digit, which describe relies on.
int sideIndex(int axis, int sign) { return axis * 2 + (sign < 0 ? 1 : 0); }

}  // namespace

Gizmo::Gizmo(GizmoKind kind) : kind_(kind) { ObjectSlots::add(*this); }
Gizmo::~Gizmo() { ObjectSlots::remove(*this); }

// Neither this nor setTarget ends a running drag itself. A change that still holds at the next
// processInput fails dragStillValid, and onDragEnd is raised from there.
void Gizmo::setEnabled(bool enabled) { enabled_ = enabled; }
void Gizmo::setTarget(Ref<Node> target) { target_ = target; }

// An axis outside 0 to 2 is ignored by the setters and reads as hidden in the getters, which keeps
// the array index in range.
void Gizmo::setRingVisible(int axis, bool visible) {
    if (validAxis(axis)) rings_[axis] = visible;
}
bool Gizmo::ringVisible(int axis) const { return validAxis(axis) && rings_[axis]; }
void Gizmo::setSliderVisible(int axis, int sign, bool visible) {
    if (validAxis(axis)) sliders_[sideIndex(axis, sign)] = visible;
}
bool Gizmo::sliderVisible(int axis, int sign) const { return validAxis(axis) && sliders_[sideIndex(axis, sign)]; }
void Gizmo::setCapVisible(int axis, int sign, bool visible) {
    if (validAxis(axis)) caps_[sideIndex(axis, sign)] = visible;
}
bool Gizmo::capVisible(int axis, int sign) const { return validAxis(axis) && caps_[sideIndex(axis, sign)]; }
void Gizmo::setPlaneVisible(Plane plane, bool visible) { planes_[static_cast<int>(plane)] = visible; }
bool Gizmo::planeVisible(Plane plane) const { return planes_[static_cast<int>(plane)]; }

namespace gizmo {
namespace {

// Where the pointer is this frame, as the toolkit reads it: the first touch, or the left mouse
// button while no touch is down.
struct Pointer {
    bool mouse = true;
    int touchId = 0;
    Vec2 position{0.0f};
    bool released = false;
};

std::optional<Pointer> pressThisFrame() {
    // While a touch is down the mouse is not consulted, and a second finger landing while the
    // first one rests starts nothing.
    if (input::touchCount() > 0) {
        const input::Touch t = input::touch(0);
        if (t.phase != input::TouchPhase::Pressed) return std::nullopt;
        return Pointer{false, t.id, t.position, false};
    }
    if (!input::buttonPressed(0)) return std::nullopt;
    // A click that begins and ends within one frame arrives already released; processInput then
    // begins and ends the drag at once, with no onDragUpdate between.
    return Pointer{true, 0, input::pointer(), input::buttonReleased(0) && !input::buttonHeld(0)};
}

// The tracked pointer now; released when it went up (or vanished).
Pointer follow(const Pointer& tracked) {
    Pointer now = tracked;
    if (tracked.mouse) {
        now.position = input::pointer();
        // Testing held as well as released ends the drag even when the release itself was not seen
        // here.
        now.released = input::buttonReleased(0) || !input::buttonHeld(0);
        return now;
    }
    now.released = true;
    for (int i = 0; i < input::touchCount(); ++i) {
        const input::Touch t = input::touch(i);
        if (t.id != tracked.touchId) continue;
        now.position = t.position;
        now.released = t.phase == input::TouchPhase::Released;
    }
    return now;
}

// Parameter along the line origin + s * axis of its closest approach to the ray.
std::optional<float> paramOnLine(const Vec3& origin, const Vec3& axis, const Ray& ray) {
    // Both directions must have unit length: b is then the cosine between them and denom the
    // squared sine, so kGrazing rejects angles under about 1.8 degrees. For a line along x through
    // zero and a ray from (2, 0, -5) along z, b is 0, w is (-2, 0, 5) and the result is 2.
    const Vec3 w = origin - ray.origin;
    const float b = dot(axis, ray.direction);
    const float denom = 1.0f - b * b;
    if (denom < kGrazing) return std::nullopt;
    return (b * dot(ray.direction, w) - dot(axis, w)) / denom;
}

std::optional<Vec3> hitPlane(const Vec3& origin, const Vec3& normal, const Ray& ray) {
    const float facing = dot(ray.direction, normal);
    if (std::abs(facing) < kGrazing) return std::nullopt;
    const float t = dot(origin - ray.origin, normal) / facing;
    // The plane then lies behind the start of the ray, where the pointer cannot be pointing at it.
    if (t < 0.0f) return std::nullopt;
    return ray.at(t);
}

enum class DragKind { Slide, Plane, Turn, ScaleAxis, ScaleAll };

struct HandleInfo {
    DragKind kind;
    int axis;  // the slider's or ring's axis, or the plane's normal
    int sign;
};

HandleInfo describe(GizmoKind kind, int id) {
    // Must come before the plane test, which 40 also passes and which would then index past
    // kNormals.
    if (id == kUniformId) return {DragKind::ScaleAll, 0, 1};
    if (id >= planeId(Plane::XY)) {
        static constexpr int kNormals[3] = {2, 0, 1};  // XY, YZ, ZX
        return {DragKind::Plane, kNormals[id - planeId(Plane::XY)], 1};
    }
    if (id < sliderId(0, 1)) return {DragKind::Turn, id, 1};
    // Sliders and caps share this decoding, so a cap drags just like its slider: id 23 gives side
    // 3, hence axis 1 and sign -1.
    const int side = (id % 10);
    const DragKind k = kind == GizmoKind::Scale ? DragKind::ScaleAxis : DragKind::Slide;
    return {k, side / 2, side % 2 ? -1 : 1};
}

// State of the drag in progress: the press values stay fixed while the last ones follow each step.
// Gizmo and target are held as Refs because either may be gone by the next frame.
struct Drag {
    Ref<Gizmo> gizmo;
    Ref<Node> target;
    int handle = kNoHandle;
    HandleInfo info{};
    Pointer pointer;
    Vec2 lastPixel{0.0f};
    Vec3 origin{0.0f};  // the target's world position at the press
    Vec3 axis{0.0f};    // world direction of the slider or ring, or the plane's normal
    float startParam = 0.0f;
    float lastParam = 0.0f;
    Vec3 lastPoint{0.0f};  // plane: the last point hit; ring: the last offset from the centre
    Vec3 startScale{1.0f};
    float length = 1.0f;     // world length of the axis handle at the press
    float sizeFactor = 1.0f;
};

// handleAt and dragStillValid check for a main camera before this view is relied on, so the
// default one is just a fallback.
CameraView mainView() {
    Camera* cam = render::mainCamera();
    return cam ? cam->view() : CameraView{};
}

}  // namespace

struct Toolkit::Impl {
    std::vector<std::unique_ptr<Gizmo>> gizmos;
    // Destroyed gizmos, freed at the next input pass: one may go from inside its own event.
    std::vector<std::unique_ptr<Gizmo>> retired;
    std::optional<Drag> drag;

    void begin(Gizmo& g, int handle, const Pointer& pointer, const CameraView& view);
    bool grab(Drag& d, const Ray& ray) const;
    void step(Drag& d, Node& target, const Ray& ray, Vec2 pixel) const;
    // Needs a running drag, as do dragStillValid and continueDrag: they read drag without testing
    // it first.
    void end();
    bool dragStillValid() const;
    void continueDrag();
};

Toolkit::Toolkit() : impl_(std::make_unique<Impl>()) {
    // The callback keeps a bare this, so the toolkit has to outlive the frame systems; the one
    // from toolkit() is never freed.
    frame::addSystem(Phase::Update, [this] { processInput(); }, kUpdateOrder);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Toolkit::~Toolkit() = default;

Ref<Gizmo> Toolkit::create(GizmoKind kind) {
    // The constructor is private to Gizmo and its friend, so make_unique could not call it.
    impl_->gizmos.push_back(std::unique_ptr<Gizmo>(new Gizmo(kind)));
    return Ref<Gizmo>(impl_->gizmos.back().get());
}

void Toolkit::destroy(Ref<Gizmo> gizmo) {
    Gizmo* g = gizmo.get();
    if (!g) return;
    // Whoever listens to the drag hears it end before the gizmo goes.
    if (impl_->drag && impl_->drag->gizmo == gizmo) impl_->end();
    // Searched after end(), because an onDragEnd handler may have destroyed this same gizmo; the
    // lookup then finds nothing and this call stops.
    const auto it = std::find_if(impl_->gizmos.begin(), impl_->gizmos.end(), [&](const auto& p) { return p.get() == g; });
    if (it == impl_->gizmos.end()) return;
    // Makes Refs read as none right away, while the object stays alive for an event that may still
    // be running on it.
    ObjectSlots::remove(*g);
    impl_->retired.push_back(std::move(*it));
    impl_->gizmos.erase(it);
}

std::optional<std::pair<Ref<Gizmo>, int>> Toolkit::handleAt(Vec2 pixel) const {
    if (!render::mainCamera()) return std::nullopt;
    const CameraView view = mainView();
    const Ray ray = view.rayThroughPixel(pixel);
    std::optional<std::pair<Ref<Gizmo>, int>> best;
    float bestDistance = kInfinity;
    for (const auto& g : impl_->gizmos) {
        const auto p = place(*g, view);
        if (!p) continue;
        for (const Part& part : parts(*g, *p)) {
            const auto d = pick(part, *p, ray, kPickPixels * p->perPixel);
            // On a tie the earlier part stays, so of two gizmos in the same place the one created
            // first is taken.
            if (!d || *d >= bestDistance) continue;
            bestDistance = *d;
            best = std::make_pair(Ref<Gizmo>(g.get()), part.handle);
        }
    }
    return best;
}

std::vector<OverlayTriangle> Toolkit::overlay(const CameraView& camera) const {
    static const Color kAxisColors[4] = {{0.90f, 0.20f, 0.20f, 1.0f}, {0.25f, 0.80f, 0.25f, 1.0f},
                                         {0.25f, 0.40f, 0.95f, 1.0f}, {0.85f, 0.85f, 0.85f, 1.0f}};
    static const Color kActive{1.0f, 0.85f, 0.1f, 1.0f};
    std::vector<OverlayTriangle> out;
    for (const auto& g : impl_->gizmos) {
        const auto p = place(*g, camera);
        if (!p) continue;
        for (const Part& part : parts(*g, *p)) {
            // Parts that share a handle id light up together, such as the shaft and cube of a
            // scale slider. Without a drag the active handle is kNoHandle, which matches no part.
            const bool active = part.handle == g->activeHandle();
            Color c = active ? kActive : kAxisColors[part.colorAxis];
            if (part.shape == PartShape::Quad) c.a = kPlaneAlpha;
            drawPart(part, *p, camera, c, active ? kActiveLineWidth : kLineWidth, out);
        }
    }
    // Farthest first, so that nearer triangles cover them. The stable sort keeps equal depths in
    // build order, which would otherwise be free to change from frame to frame.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.depth > b.depth; });
    return out;
}

bool Toolkit::Impl::grab(Drag& d, const Ray& ray) const {
    switch (d.info.kind) {
        case DragKind::Slide:
        case DragKind::ScaleAxis: {
            const auto s = paramOnLine(d.origin, d.axis, ray);
            if (!s) return false;
            // Travel is measured from the grabbed point and not from the centre, so the target
            // does not jump at the first move.
            d.startParam = d.lastParam = *s;
            return true;
        }
        case DragKind::Plane: {
            const auto hit = hitPlane(d.origin, d.axis, ray);
            if (!hit) return false;
            d.lastPoint = *hit;
            return true;
        }
        case DragKind::Turn: {
            const auto hit = hitPlane(d.origin, d.axis, ray);
            // A zero offset means there is no starting direction yet; step then records its first
            // usable hit without turning the target.
            d.lastPoint = hit ? *hit - d.origin : Vec3(0.0f);
            return true;
        }
        case DragKind::ScaleAll: return true;
    }
    return false;
}

void Toolkit::Impl::begin(Gizmo& g, int handle, const Pointer& pointer, const CameraView& view) {
    const auto p = place(g, view);
    // A placement exists only for a live, active target, which is what permits the dereference
    // below.
    if (!p) return;
    const Node& target = *g.target().get();
    Drag d;
    d.gizmo = Ref<Gizmo>(&g);
    d.target = g.target();
    d.handle = handle;
    d.info = describe(g.kind(), handle);
    d.pointer = pointer;
    d.lastPixel = pointer.position;
    d.origin = target.worldPosition();
    d.axis = p->axes[d.info.axis];
    d.startScale = target.localScale();
    d.length = p->length;
    d.sizeFactor = g.size();
    grab(d, view.rayThroughPixel(pointer.position));
    // Stored before onDragBegin is raised, so a handler that destroys its gizmo finds the drag and
    // ends it.
    drag = d;
    setActiveHandle(g, handle);
    g.onDragBegin(g, handle);
}

void Toolkit::Impl::step(Drag& d, Node& target, const Ray& ray, Vec2 pixel) const {
    switch (d.info.kind) {
        case DragKind::Slide: {
            const auto s = paramOnLine(d.origin, d.axis, ray);
            if (!s) return;
            // Adds the change since the last step, with the line still anchored at the press, so
            // an adjustment made to the position by a handler is kept. Going from parameter 0.8 to
            // 1.0 moves the target 0.2 along the axis.
            target.setWorldPosition(target.worldPosition() + d.axis * (*s - d.lastParam));
            d.lastParam = *s;
            return;
        }
        case DragKind::Plane: {
            const auto hit = hitPlane(d.origin, d.axis, ray);
            if (!hit) return;
            target.setWorldPosition(target.worldPosition() + (*hit - d.lastPoint));
            d.lastPoint = *hit;
            return;
        }
        case DragKind::Turn: {
            const auto hit = hitPlane(d.origin, d.axis, ray);
            if (!hit || length(*hit - d.origin) < 1e-6f) return;
            const Vec3 now = *hit - d.origin;
            if (length(d.lastPoint) > 1e-6f) {
                // Signed angle about the axis from the last offset to this one: with the axis
                // along z, going from +x to +y gives a sine part of 1 and a cosine part of 0, so
                // 90 degrees.
                const float degrees =
                    glm::degrees(std::atan2(dot(cross(d.lastPoint, now), d.axis), dot(d.lastPoint, now)));
                // Multiplying on the left turns about the world axis, whatever way the target is
                // facing.
                target.setWorldRotation(angleAxis(degrees, d.axis) * target.worldRotation());
            }
            d.lastPoint = now;
            return;
        }
        case DragKind::ScaleAxis: {
            const auto s = paramOnLine(d.origin, d.axis, ray);
            if (!s) return;
            // Worked from the press values each time, so a scale dragged down to zero can grow
            // again. With length 2, one unit outward gives 1.5; on a negative slider outward
            // travel lowers the parameter, and the sign turns it back.
            const float factor = std::max(0.0f, 1.0f + (*s - d.startParam) * static_cast<float>(d.info.sign) / d.length);
            Vec3 scale = d.startScale;
            scale[d.info.axis] *= factor;
            target.setLocalScale(scale);
            return;
        }
        case DragKind::ScaleAll: {
            const Vec2 moved = pixel - d.pointer.position;
            // At size 1, moving 30 pixels right and 20 up gives 1 + 50 / 100 = 1.5. The floor on
            // the size keeps the divisor away from zero.
            const float factor = std::max(0.0f, 1.0f + (moved.x + moved.y) / (kAxisPixels * std::max(d.sizeFactor, 1e-3f)));
            target.setLocalScale(d.startScale * factor);
            return;
        }
    }
}

void Toolkit::Impl::end() {
    // Copied and cleared before the event, so a handler that destroys the gizmo does not end the
    // same drag twice.
    const Drag d = *drag;
    drag.reset();
    Gizmo* g = d.gizmo.get();
    if (!g) return;
    setActiveHandle(*g, kNoHandle);
    g->onDragEnd(*g, d.handle);
}

bool Toolkit::Impl::dragStillValid() const {
    const Gizmo* g = drag->gizmo.get();
    const Node* target = drag->target.get();
    return g && g->enabled() && g->target() == drag->target && target && target->activeInTree() &&
           render::mainCamera();
}

void Toolkit::Impl::continueDrag() {
    if (!dragStillValid()) {
        end();
        return;
    }
    const Pointer now = follow(drag->pointer);
    // A resting pointer changes nothing and raises nothing, even if the camera moves under it.
    if (now.position != drag->lastPixel) {
        Drag& d = *drag;
        step(d, *d.target.get(), mainView().rayThroughPixel(now.position), now.position);
        // Saved before the event, since a handler may reset drag and leave d dangling.
        d.lastPixel = now.position;
        Gizmo& g = *d.gizmo.get();
        g.onDragUpdate(g, d.handle);
    }
    // An update handler may have ended the drag already (by destroying the gizmo).
    if (drag && now.released) end();
}

void Toolkit::processInput() {
    Impl& d = *impl_;
    d.retired.clear();
    if (d.drag) {
        d.continueDrag();
        return;
    }
    const auto press = pressThisFrame();
    // The UI matters for the press alone; a drag already under way continues across it.
    if (!press || ui::isOverUi(press->position)) return;
    const auto hit = handleAt(press->position);
    if (!hit) return;
    d.begin(*hit->first.get(), hit->second, *press, mainView());
    if (d.drag && press->released) d.end();
}

Toolkit& toolkit() {
    // Leaked on purpose: gizmo handles may be read during static destruction.
    static Toolkit* t = new Toolkit;
    return *t;
}

}  // namespace gizmo
}  // namespace plat
