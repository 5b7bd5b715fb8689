/*
 * Gathers the widgets of all started canvases into one list in draw order, and routes the pointer
 * by searching that same list from its end, so what is seen on top is what gets hit. One shared
 * Toolkit holds the canvases, the current press and hover, and the widgets waiting to be placed.
 * Three frame systems drive it: anchors follow a changed screen size, then input is routed, and
 * later in the frame the requested placements are settled.
 */
#include <algorithm>
#include <climits>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_tree.h"

namespace plat::ui {
namespace {

// The widgets that draw together under one panel, with the alpha and clip inherited from the
// panels around it. The default depth is for widgets outside any panel: INT_MIN puts them beneath
// the panels.
struct Group {
    int depth = INT_MIN;
    float alpha = 1.0f;
    std::optional<RectF> clip;
    std::vector<Widget*> widgets;
};

// Held as references because a widget may be destroyed while pressed or hovered. The last position
// is in the units of the pressed widget's canvas, so drag deltas come out in UI pixels.
struct PointerState {
    Ref<Widget> pressed;
    Ref<Widget> hovered;
    Vec2 last{0.0f};
};

struct Toolkit {
    bool cameraOn = true;
    bool installed = false;
    PointerState pointer;
    std::vector<Ref<Widget>> toSettle;
    Vec2i screen{0};  // the screen size the anchors were last placed for
    // Every canvas that started: the widgets are found from these, not by walking the scene.
    std::vector<Canvas*> canvases;
};

Toolkit& toolkit() {
    static Toolkit* t = new Toolkit();  // never destroyed: a scene left until exit retires its canvases then
    return *t;
}

// No rectangle means unlimited, so the other one decides; with neither, the result stays
// unlimited.
std::optional<RectF> intersect(const std::optional<RectF>& a, const std::optional<RectF>& b) {
    if (!a) return b;
    if (!b) return a;
    return a->intersect(*b);
}

// Walks the tree and opens a new group at each enabled panel. The group is passed as an index, not
// a reference, because push_back may move the vector's elements. A disabled panel opens none, so
// its widgets join the group around it.
void collect(Node& node, std::size_t group, std::vector<Group>& groups) {
    if (Panel* p = node.component<Panel>(); p && p->enabled()) {
        Group g;
        g.depth = p->depth();
        // Alpha multiplies down the nesting: a panel at 0.5 inside another at 0.5 draws at 0.25.
        g.alpha = groups[group].alpha * p->alpha();
        g.clip = intersect(groups[group].clip, p->clipRect());
        groups.push_back(std::move(g));
        group = groups.size() - 1;
    }
    for (Widget* w : node.components<Widget>()) {
        if (w->enabled()) groups[group].widgets.push_back(w);
    }
    for (int i = 0; i < node.childCount(); ++i) {
        Node* c = node.child(i);
        // Checking the child's own flag is enough, since the walk starts at an active canvas and
        // never enters an inactive node.
        if (c->ownActive()) collect(*c, group, groups);
    }
}

void appendCanvas(Canvas& canvas, std::vector<detail::WidgetEntry>& out) {
    canvas.refresh();
    std::vector<Group> groups(1);
    collect(canvas.node(), 0, groups);
    // Groups sort by their own depth alone, so a nested panel of depth 1 draws beneath its outer
    // panel of depth 5. The stable sort keeps tree order among equals.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.depth < b.depth; });
    for (Group& g : groups) {
        std::stable_sort(g.widgets.begin(), g.widgets.end(),
                         [](const Widget* a, const Widget* b) { return a->depth() < b->depth(); });
        for (Widget* w : g.widgets) out.push_back({w, &canvas, g.alpha, g.clip});
    }
}

// A canvas inside another enabled canvas is drawn as part of that one.
bool drawnOnItsOwn(const Canvas& canvas) {
    if (!canvas.enabled() || !canvas.node().activeInTree()) return false;
    // Starts at the parent, so the canvas does not find itself.
    for (const Node* n = canvas.node().parent(); n; n = n->parent()) {
        if (const Canvas* outer = n->component<Canvas>(); outer && outer->enabled()) return false;
    }
    return true;
}

// Sibling indices from the scene root down: canvases in scene order sort by these.
std::vector<int> treePath(const Node& node) {
    std::vector<int> path;
    for (const Node* n = &node; n; n = n->parent()) path.push_back(n->siblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// The canvases a walk of the scene would find, in its order.
std::vector<Canvas*> drawnCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : toolkit().canvases)
        if (drawnOnItsOwn(*c)) out.push_back(c);
    if (out.size() < 2) return out;
    // The stored canvases are in the order they started, which need not be scene order. Paths
    // compare number by number, so {0, 2} comes before {0, 10}.
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : out) keyed.emplace_back(treePath(c->node()), c);
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = keyed[i].second;
    return out;
}

Vec2 pointerPosition(bool& down, bool& up, bool& isTouch) {
    // Any touch takes precedence over the mouse, and only the first touch is followed.
    if (input::touchCount() > 0) {
        const input::Touch t = input::touch(0);
        isTouch = true;
        down = t.phase == input::TouchPhase::Pressed;
        up = t.phase == input::TouchPhase::Released;
        return t.position;
    }
    isTouch = false;
    down = input::buttonPressed(0);
    up = input::buttonReleased(0);
    return input::pointer();
}

// The position is in the widget's own canvas units. A pressed widget keeps getting events after
// the pointer leaves it, and `over` tells it whether the pointer is still on it.
PointerEvent eventFor(Widget& w, Vec2 screenPx, Widget* under) {
    PointerEvent e;
    const Canvas* c = w.canvas();
    e.position = c ? c->screenToUi(screenPx) : screenPx;
    e.over = under == &w;
    return e;
}

// Ends a press without a real release, reporting the last known position.
void releasePress(PointerState& s) {
    if (Widget* w = s.pressed.get()) {
        PointerEvent e;
        e.position = s.last;
        w->onPointerUp(e);
    }
    s.pressed = {};
}

// A copy added as a UI child sits on its parent's origin with the parent's layer; anchors that
// resolved while it was created are resolved again from there.
Ref<Node> placeChild(Ref<Node> copy, Ref<Node> parent) {
    Node* n = copy.get();
    if (!n) return copy;
    n->setLocalPosition(Vec3(0.0f));
    n->setLocalRotation(identityQuat());
    n->setLocalScale(Vec3(1.0f));
    if (Node* p = parent.get()) n->setLayerRecursive(p->layer());
    for (Widget* w : n->componentsInSubtree<Widget>(Include::ActiveOnly)) w->applyAnchors();
    return copy;
}

}  // namespace

namespace detail {

std::vector<WidgetEntry> widgetsInDrawOrder() {
    std::vector<WidgetEntry> out;
    // With the camera off the list is empty, so hit tests find nothing either.
    if (!toolkit().cameraOn) return out;
    for (Canvas* c : drawnCanvases()) appendCanvas(*c, out);
    return out;
}

// The list holds plain pointers, so each canvas must be taken out through canvasGone before it is
// destroyed.
void canvasStarted(Canvas& canvas) { toolkit().canvases.push_back(&canvas); }

void canvasGone(Canvas& canvas) { std::erase(toolkit().canvases, &canvas); }

void requestSettle(Widget& widget) {
    // Makes sure the settle system is registered, or the request would wait forever; repeated
    // calls do nothing.
    install();
    toolkit().toSettle.push_back(refOf(widget));
}

}  // namespace detail

Ref<Node> createCanvas(std::string name, ScaleMode mode, int referenceSize) {
    Ref<Node> n = Node::create(std::move(name));
    n->setLayer(kUiLayer);
    Canvas& c = n->attach<Canvas>();
    c.setScaleMode(mode);
    c.setReferenceSize(referenceSize);
    c.refresh();
    return n;
}

Ref<Node> addChild(Ref<Node> parent, const Asset<Template>& source) {
    return placeChild(instantiate(source, parent), parent);
}

Ref<Node> addChild(Ref<Node> parent, Ref<Node> original) { return placeChild(instantiate(original, parent), parent); }

void setCameraEnabled(bool enabled) {
    Toolkit& t = toolkit();
    t.cameraOn = enabled;
    // Input is not processed while the camera is off, so a press in progress is ended here. A
    // slider being dragged gets its onDragEnd this way.
    if (!enabled) {
        releasePress(t.pointer);
        t.pointer.hovered = {};
    }
}

bool cameraEnabled() { return toolkit().cameraOn; }

Widget* widgetAt(Vec2 screenPx) {
    const auto entries = detail::widgetsInDrawOrder();
    // Goes backwards because the last widget drawn lies on top. Widgets that do not hit-test let
    // the pointer through to those beneath.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->widget->hitTest()) continue;
        const Vec2 ui = it->canvas->screenToUi(screenPx);
        if (it->widget->rect().contains(ui) && (!it->clip || it->clip->contains(ui))) return it->widget;
    }
    return nullptr;
}

bool isOverUi(Vec2 screenPx) { return widgetAt(screenPx) != nullptr; }

Ref<Widget> pressedWidget() { return toolkit().pointer.pressed; }
Ref<Widget> hoveredWidget() { return toolkit().pointer.hovered; }

void processInput() {
    Toolkit& t = toolkit();
    if (!t.cameraOn) return;
    PointerState& s = t.pointer;
    bool down = false, up = false, isTouch = false;
    const Vec2 px = pointerPosition(down, up, isTouch);
    Widget* under = widgetAt(px);
    // A finger has no hover, so touches leave this empty.
    s.hovered = under && !isTouch ? refOf(*under) : Ref<Widget>{};
    // A press belongs to the widget it began on until release. One that begins on empty space is
    // not picked up by a widget the pointer reaches later.
    if (down && !s.pressed && under) {
        s.pressed = refOf(*under);
        const PointerEvent e = eventFor(*under, px, under);
        s.last = e.position;
        under->onPointerDown(e);
    }
    // Fetched again through the reference, because onPointerDown may have destroyed the widget or
    // ended the press.
    Widget* w = s.pressed.get();
    if (!w) {
        s.pressed = {};
        return;
    }
    PointerEvent e = eventFor(*w, px, under);
    e.delta = e.position - s.last;
    s.last = e.position;
    if (e.delta != Vec2(0.0f)) w->onPointerDrag(e);
    if (up) {
        // Cleared before the call, so the handler already sees no pressed widget.
        s.pressed = {};
        w->onPointerUp(e);
    }
}

void settle() {
    // The list is taken out first, so requests made while placing widgets go into a fresh list for
    // the next run and do not disturb this loop.
    auto pending = std::move(toolkit().toSettle);
    toolkit().toSettle.clear();
    for (const Ref<Widget>& r : pending) {
        Widget* w = r.get();
        // Widgets destroyed or hidden since their request are dropped, not kept for later.
        if (!w || !w->node().activeInTree()) continue;
        w->applyAnchors();
        if (auto* g = dynamic_cast<Grid*>(w)) g->layOut();
    }
}

// A new screen size places every widget again by its anchors, parents before their children,
// before the frame's input is routed.
void followScreen() {
    const Vec2i size{app::screenWidth(), app::screenHeight()};
    if (size == toolkit().screen) return;
    toolkit().screen = size;
    for (const Ref<Node>& root : scene::roots()) {
        Node* n = root.get();
        if (!n) continue;
        // Inactive widgets are included, so that they are already in place when shown.
        for (Widget* w : n->componentsInSubtree<Widget>(Include::All)) {
            w->applyAnchors();
            if (auto* g = dynamic_cast<Grid*>(w)) g->layOut();
        }
    }
}

void install() {
    Toolkit& t = toolkit();
    if (t.installed) return;
    t.installed = true;
    // Recording the current size keeps followScreen from placing everything again until the size
    // really changes.
    t.screen = {app::screenWidth(), app::screenHeight()};
    // The UI toolkit runs before the gesture and gizmo toolkits.
    frame::addSystem(Phase::Update, followScreen, -310);
    // Runs after followScreen, so hit tests use rectangles placed for the current screen size.
    frame::addSystem(Phase::Update, processInput, -300);
    frame::addSystem(Phase::LateSystems, settle, 100);
}

}  // namespace plat::ui
