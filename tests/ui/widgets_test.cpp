// Widget behaviour through the real frame loop: hit testing, click routing, sliders, grids,
// anchors and scrolling. The screen is 1280 x 720 and the canvas fits 720 UI pixels to its height,
// so one UI pixel is one screen pixel and UI (0, 0) is the screen centre (640, 360).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input.h"
#include "platform/testing/harness.h"
#include "platform/ui.h"

namespace plat::ui {
namespace {

// Add a UI offset to this to get the screen point for the pointer calls. No scaling or axis flip
// is needed, so UI (49, 29) is screen (689, 389).
constexpr Vec2 kCentre{640.0f, 360.0f};

// GoogleTest builds a new fixture for each test, so every test starts with its own harness and an
// otherwise empty canvas.
class Widgets : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is set and one frame run before the canvas is created, so the pixel arithmetic
        // in the tests can rely on 1280 x 720.
        input::backend().resize(1280, 720);
        h.frame();
        setCameraEnabled(true);
        canvas = createCanvas("Canvas");
    }
    // The camera switch is set through a free function and is not part of the fixture, so it is
    // put back here in case a test leaves it off.
    void TearDown() override { setCameraEnabled(true); }

    // A widget of type T of the given size at a UI position under `parent` (the canvas when none).
    template <class T>
    T& place(const char* name, Vec2 at, int w, int hgt, Ref<Node> parent = {}) {
        // An empty `parent` falls back to the canvas. The position is the widget's centre: a 100
        // wide widget at x 0 covers -50 to 50.
        T& t = create<T>(name, parent ? parent : canvas);
        t.setSize(w, hgt);
        t.setLocalPosition(at);
        return t;
    }
    Ref<Node> panel(const char* name, int depth, Ref<Node> parent = {}) {
        Ref<Node> n = Node::create(name, parent ? parent : canvas);
        n->setLayer(kUiLayer);
        n->attach<Panel>().setDepth(depth);
        return n;
    }

    // Declared before `canvas` so that it is destroyed after it: members go in reverse order, and
    // the node reference is released while the harness still exists.
    testing::Harness h;
    Ref<Node> canvas;
};

TEST_F(Widgets, OverUiFollowsHitBoxesActivationClippingAndTheCamera) {
    Widget& box = place<Widget>("Box", {0, 0}, 100, 60);
    box.setHitTest(true);
    box.setAlpha(0.0f);  // alpha is not considered
    place<Widget>("Decoration", {300, 0}, 100, 100);  // no hit test
    Ref<Node> clipped = panel("Clipped", 1);
    clipped->attach<Panel>();
    clipped->component<Panel>()->setClipRect(-200, -50, 100, 100);  // x in [-200, -100)
    // Only x from -150 to -100 is both inside the widget and inside the clip. The table probes
    // -120 in that part and -80 in the part that is cut off.
    place<Widget>("HalfHidden", {-100, 0}, 100, 40, clipped).setHitTest(true);  // spans [-150, -50)

    struct Case {
        const char* name;
        Vec2 ui;
        bool over;
    };
    // The box reaches 50 to each side and 30 up and down, so (49, 29) is just inside its corner
    // and (51, 0) is one pixel past its edge.
    for (const Case& c : {Case{"inside the box", {49, 29}, true}, Case{"just outside the box", {51, 0}, false},
                          Case{"widget without hit test", {300, 0}, false},
                          Case{"visible part of a clipped widget", {-120, 0}, true},
                          Case{"clipped-away part", {-80, 0}, false}}) {
        EXPECT_EQ(isOverUi(kCentre + c.ui), c.over) << c.name;
    }
    box.node().setActive(false);
    EXPECT_FALSE(isOverUi(kCentre)) << "inactive";
    // The box is made active again first, so that the next false result can only come from the
    // camera. The last check shows that nothing else kept the box from being hit.
    box.node().setActive(true);
    setCameraEnabled(false);
    EXPECT_FALSE(isOverUi(kCentre)) << "camera off";
    setCameraEnabled(true);
    EXPECT_TRUE(isOverUi(kCentre));
}

TEST_F(Widgets, ClicksGoToTheTopButtonByPanelAndWidgetDepth) {
    std::vector<std::string> clicks;
    // `name` is captured by value because the handler runs long after this call has returned, when
    // a reference to the parameter would dangle. `clicks` is shared by all the buttons, so one
    // comparison shows both who was clicked and that nobody else was.
    auto button = [&](const char* name, Ref<Node> parent, int depth) -> Button& {
        Button& b = place<Button>(name, {0, 0}, 100, 100, parent);
        b.setDepth(depth);
        b.onClick.add([&clicks, name] { clicks.push_back(name); });
        return b;
    };
    Ref<Node> low = panel("Low", 1);
    Ref<Node> high = panel("High", 5);
    // All the buttons cover the same spot. Panel depth is compared first, so 5 beats 1 even though
    // the widget depths are 0 against 100; widget depth decides only within one panel.
    button("HighPanelLowDepth", high, 0);
    button("LowPanelHighDepth", low, 100);
    h.click(kCentre);
    EXPECT_EQ(clicks, std::vector<std::string>{"HighPanelLowDepth"});

    clicks.clear();
    Button& top = button("SameRoomTop", high, 3);
    // Created after the top button but with the lower depth, 2 against 3, so creation order cannot
    // be what picks the winner.
    button("SameRoomUnder", high, 2);
    h.click(kCentre);
    EXPECT_EQ(clicks, std::vector<std::string>{"SameRoomTop"});

    input::backend().moveMouse(kCentre);  // a free pointer hovers
    // The colour follows the pointer only once a frame has processed the move. The second move,
    // 300 to the right, is well past the button's half width of 50.
    h.frame();
    EXPECT_EQ(top.stateColor(), (Color{0.9f, 0.95f, 1.0f, 1.0f}));
    input::backend().moveMouse(kCentre + Vec2(300, 0));
    h.frame();
    EXPECT_EQ(top.stateColor(), (Color{1, 1, 1, 1}));

    clicks.clear();
    top.setEnabled(false);  // still catches the pointer, raises nothing
    h.click(kCentre);
    // The list stays empty for the buttons underneath too: a disabled button blocks the click
    // instead of passing it down.
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(top.stateColor(), (Color{0.5f, 0.5f, 0.5f, 0.6f}));
}

TEST_F(Widgets, AClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    place<Button>("A", {-100, 0}, 80, 80).onClick.add([&] { ++a; });
    place<Button>("B", {100, 0}, 80, 80).onClick.add([&] { ++b; });
    // Pressed on A and released on B: neither may count it, and checking the sum covers both.
    h.mouseDrag(kCentre + Vec2(-100, 0), kCentre + Vec2(100, 0), 3);
    EXPECT_EQ(a + b, 0);
    // A spans x from -140 to -60, so the release at (-90, 10) is still on it. Movement alone does
    // not cancel a click.
    h.drag(kCentre + Vec2(-100, 0), kCentre + Vec2(-90, 10), 2);  // touch, stays on A
    EXPECT_EQ(a, 1);
    h.tap(kCentre + Vec2(100, 0));
    EXPECT_EQ(b, 1);
}

TEST_F(Widgets, SliderEventsForProgrammaticWrites) {
    Slider& s = place<Slider>("Slider", {0, 0}, 200, 20);
    std::vector<float> changes;
    // The handler writes back to the slider that is raising the event. Without the guard against
    // re-entry this would recurse: 0.8, 0.4, 0.2 and so on.
    s.onChange.add([&](float v) {
        changes.push_back(v);
        s.setValue(v / 2);  // re-entrant write: stored, not raised again
    });
    // One event with 0.8, after which the handler's 0.4 is what remains stored.
    s.setValue(0.8f);
    EXPECT_EQ(changes, std::vector<float>{0.8f});
    EXPECT_FLOAT_EQ(s.value(), 0.4f);
    s.setValue(0.4f);  // same value
    EXPECT_EQ(changes.size(), 1u);
    // The event carries the clamped 1.0, not 7.0, and is the second one. The handler then leaves
    // 0.5 behind.
    s.setValue(7.0f);  // clamped
    EXPECT_FLOAT_EQ(changes.back(), 1.0f);
    s.node().setActive(false);
    // The count stays at 2, so the handler did not run and 0.1 is not halved.
    s.setValue(0.1f);  // stored, not raised while hidden
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FLOAT_EQ(s.value(), 0.1f);
    s.node().setActive(true);
    // Five steps are five positions with both ends included, 0.25 apart: 0, 0.25, 0.5, 0.75 and 1.
    s.setSteps(5);
    s.setValue(0.3f);  // snaps to 0.25 (and the handler's write of 0.125 snaps back to 0.25)
    EXPECT_FLOAT_EQ(changes.back(), 0.25f);
    s.setValue(0.0f);
    h.frames(10);
    EXPECT_FLOAT_EQ(s.value(), 0.0f) << "the value never springs back by itself";
}

TEST_F(Widgets, SliderDragRaisesBeginChangesAndEnd) {
    Slider& s = place<Slider>("Slider", {0, 0}, 200, 20);  // x from -100 to 100
    std::vector<std::string> trace;
    s.onDragBegin.add([&] { trace.push_back("begin"); });
    s.onDragEnd.add([&] { trace.push_back("end"); });
    // Rounded to whole percent so the trace can be compared as text without depending on the last
    // bits of a float.
    s.onChange.add([&](float v) { trace.push_back(std::to_string(int(std::lround(v * 100)))); });
    // The value is the pointer's share of the width: x -50 gives 50 / 200 = 0.25. The press itself
    // already sets it, and the two moves to x 0 and x 50 give 0.50 and 0.75. Begin comes before
    // the first change and end after the last.
    h.mouseDrag(kCentre + Vec2(-50, 0), kCentre + Vec2(50, 0), 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"begin", "25", "50", "75", "end"}));
    EXPECT_FLOAT_EQ(s.value(), 0.75f);
    // x 400 would be 500 / 200 = 2.5 without the clamp.
    h.mouseDrag(kCentre + Vec2(50, 0), kCentre + Vec2(400, 0), 1);  // beyond the end: clamped
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
}

TEST_F(Widgets, GridLaysOutActiveSurvivorsInChildOrder) {
    Grid& g = place<Grid>("Grid", {0, 0}, 300, 300);
    g.setCellSize(50, 40);
    g.setMaxPerLine(2);
    std::vector<Ref<Node>> items;
    for (int i = 0; i < 5; ++i) items.push_back(create<Widget>("Item" + std::to_string(i), g.nodeRef()).nodeRef());
    // No frame runs before the layout, so the node is still among the grid's children and the
    // layout itself has to pass over it.
    destroy(items[1]);                // pending until the frame ends
    items[3]->setActive(false);       // inactive
    // Items 0, 2 and 4 close up into the first three cells. With two per line, item 4 starts the
    // second row, and rows go down, towards negative y.
    g.layOut();
    auto at = [](const Ref<Node>& n) { return Vec2(n->localPosition()); };
    EXPECT_EQ(at(items[0]), Vec2(0, 0));
    EXPECT_EQ(at(items[2]), Vec2(50, 0));
    EXPECT_EQ(at(items[4]), Vec2(0, -40));
    // The limit of two now applies to a column: items 0 and 2 fill the first one downwards and
    // item 4 starts the next, 50 to the right.
    g.setArrangement(Arrangement::Vertical);
    g.layOut();
    EXPECT_EQ(at(items[2]), Vec2(0, -40));
    EXPECT_EQ(at(items[4]), Vec2(50, 0));
}

// Laying out only the appended child must leave every child where a whole layout puts it,
// whatever changed among the children since the last layout.
TEST_F(Widgets, GridAppendLaysOutAsTheWholeGridWould) {
    struct Case {
        const char* name;
        std::function<void(Grid&, std::vector<Ref<Node>>&)> between;  // after the layout, before the append
        bool appendInactive = false;
    };
    // Each case starts with items 0, 1 and 3 at (0, 0), (50, 0) and (0, -40). With no change the
    // new child simply takes (50, -40). After item 1 is destroyed, item 3 belongs at (50, 0) and
    // the new child at (0, -40), so placing only the new child would be wrong.
    const Case cases[] = {
        {"nothing else", [](Grid&, std::vector<Ref<Node>>&) {}},
        {"a child destroyed", [](Grid&, std::vector<Ref<Node>>& items) { destroy(items[1]); }},
        {"a child hidden", [](Grid&, std::vector<Ref<Node>>& items) { items[0]->setActive(false); }},
        {"a hidden child shown", [](Grid&, std::vector<Ref<Node>>& items) { items[2]->setActive(true); }},
        {"a child moved out", [](Grid&, std::vector<Ref<Node>>& items) { items[1]->setParent({}); }},
        {"the cells resized", [](Grid& g, std::vector<Ref<Node>>&) { g.setCellSize(30, 20); }},
        {"more per line", [](Grid& g, std::vector<Ref<Node>>&) { g.setMaxPerLine(3); }},
        {"the appended child hidden", [](Grid&, std::vector<Ref<Node>>&) {}, true},
    };
    for (const Case& c : cases) {
        Grid& g = place<Grid>("Grid", {0, 0}, 300, 300);
        g.setCellSize(50, 40);
        g.setMaxPerLine(2);
        std::vector<Ref<Node>> items;
        for (int i = 0; i < 4; ++i) items.push_back(create<Widget>("Item" + std::to_string(i), g.nodeRef()).nodeRef());
        // Hidden before the first layout so that the "hidden child shown" case has a child that
        // never had a cell.
        items[2]->setActive(false);
        g.layOut();
        c.between(g, items);
        Ref<Node> appended = Node::create("Appended");
        // Set before the node joins the grid, so in the last case it arrives already hidden.
        appended->setActive(!c.appendInactive);
        appended->setParent(g.nodeRef(), Keep::Local);
        g.layOutAppended();
        std::vector<Vec3> placed;
        // Recorded by child index. The indices still match after the second layout because no
        // frame runs in between to remove a destroyed child.
        for (int i = 0; i < g.node().childCount(); ++i) placed.push_back(g.node().child(i)->localPosition());
        for (int i = 0; i < g.node().childCount(); ++i) {
            Node& child = *g.node().child(i);
            // Every child is moved off its cell so that the whole layout has to write each
            // position again, not just leave a correct one alone. z is kept because the comparison
            // covers all three coordinates.
            child.setLocalPosition({-1.0f, -1.0f, child.localPosition().z});
        }
        g.layOut();
        for (int i = 0; i < g.node().childCount(); ++i) {
            const Node& child = *g.node().child(i);
            // Hidden and pending children get no cell, so their positions have nothing to agree
            // with.
            if (child.ownActive() && !child.isPendingDestroy())
                EXPECT_EQ(placed[static_cast<std::size_t>(i)], child.localPosition()) << c.name << ", " << child.name();
        }
        destroy(g.nodeRef());
        // Destruction completes when the frame ends, so this clears the old grid before the next
        // case makes its own.
        h.frame();
    }
}

TEST_F(Widgets, AnchorsResolveOnFirstActivationOnRequestAndOnANewScreenSize) {
    Canvas& c = *canvas->component<Canvas>();
    Ref<Node> holder = Node::create("Holder", canvas);
    // Deactivated before the bar is created under it, so the anchors can be set up before the bar
    // is first active.
    holder->setActive(false);
    Widget& bar = place<Widget>("TopBar", {0, 0}, 10, 50, holder);
    // An anchor is a fraction across the target plus an offset. Left is -640 + 10 = -630 and right
    // is 640 - 10 = 630, which makes the width 1260. The bottom has no anchor, so the height stays
    // at 50.
    bar.setAnchor(Edge::Left, refOf<Widget>(c), 0.0f, 10);
    bar.setAnchor(Edge::Right, refOf<Widget>(c), 1.0f, -10);
    bar.setAnchor(Edge::Top, refOf<Widget>(c), 1.0f, -5);
    EXPECT_EQ(bar.width(), 10) << "not resolved before the first activation";
    holder->setActive(true);
    EXPECT_EQ(bar.width(), 1280 - 20);
    EXPECT_EQ(bar.height(), 50);
    EXPECT_FLOAT_EQ(bar.rect().max.y, 360 - 5);
    EXPECT_EQ(bar.anchorOffset(Edge::Right), -10);
    h.frame();  // the activation frame's widgets settle
    EXPECT_EQ(bar.width(), 1280 - 20);

    bar.setWidth(300);
    h.frames(2);
    EXPECT_EQ(bar.width(), 300) << "anchors do not follow every frame";
    bar.applyAnchors();
    EXPECT_EQ(bar.width(), 1280 - 20);

    // The height is unchanged, so one UI pixel is still one screen pixel and only the canvas width
    // differs.
    input::backend().resize(1000, 720);
    h.frame();
    EXPECT_EQ(bar.width(), 1000 - 20) << "a new screen size places the widgets again";
    holder->setActive(false);
    // The resize happens while the bar is hidden; the new width is read right after it is shown,
    // with no further frame.
    input::backend().resize(1100, 720);
    h.frame();
    holder->setActive(true);
    EXPECT_EQ(bar.width(), 1100 - 20) << "hidden widgets follow as well";
}

TEST_F(Widgets, AspectLockKeepsTheShape) {
    Widget& w = place<Widget>("Thumb", {0, 0}, 200, 100);
    // The shape held is 2:1, from 200 x 100. Whichever side drives, the other follows: width 100
    // gives height 50, then height 100 gives width 200.
    w.setAspectLock(AspectLock::WidthDrives);
    w.setWidth(100);
    EXPECT_EQ(w.height(), 50);
    w.setAspectLock(AspectLock::HeightDrives);
    w.setHeight(100);
    EXPECT_EQ(w.width(), 200);
}

TEST_F(Widgets, ScrollDragAreaMovesTheScrollViewWithinItsContent) {
    Ref<Node> view = panel("View", 1);
    ScrollView& sv = view->attach<ScrollView>();
    for (int i = 0; i < 6; ++i) place<Widget>("Row", {0, 80.0f - 60.0f * float(i)}, 180, 50, view);
    // Rows span y from -235 to 115 once the view sits at 10; the window from -100 to 100: 135 to scroll.
    view->setLocalPosition({0, 10, 0});  // placed after creation: the start is here
    // The rectangle is x, y, width and height, so y runs from -110 to 90 here, or -100 to 100 with
    // the view at 10.
    view->component<Panel>()->setClipRect(-100, -110, 200, 200);  // the window, relative to the view
    // Placed on the canvas and not in the view, so the area that catches the drag stays still
    // while the content moves.
    ScrollDragArea& area = place<ScrollDragArea>("Area", {0, 0}, 200, 200);
    area.setScrollView(refOf(sv));
    h.mouseDrag(kCentre, kCentre + Vec2(0, 60), 2);
    EXPECT_FLOAT_EQ(sv.scrollAmount(), 60.0f);
    EXPECT_FLOAT_EQ(view->localPosition().y, 70.0f);
    // The window began at -110 + 10 = -100. The view has since moved up by 60, so its clip must
    // have shifted down by as much relative to the view.
    EXPECT_FLOAT_EQ(view->component<Panel>()->clipRect()->min.y, -100.0f) << "the window stays put";
    // 60 + 300 would be 360; the scroll stops at 135, where the bottom row's lower edge meets the
    // window's.
    h.mouseDrag(kCentre, kCentre + Vec2(0, 300), 1);
    EXPECT_FLOAT_EQ(sv.scrollAmount(), 135.0f);
    sv.scrollToStart();
    EXPECT_FLOAT_EQ(sv.scrollAmount(), 0.0f);
    EXPECT_FLOAT_EQ(view->localPosition().y, 10.0f);
}

}  // namespace
}  // namespace plat::ui

namespace plat::ui {
namespace {

TEST_F(Widgets, AddChildCopiesWidgetsOntoTheParentsOriginAndLayer) {
    TemplateBuilder tb("Row");
    Ref<Node> row = tb.root();
    // An offset and a scale that the copy must not bring along: its scale is checked to be 1
    // below, and the anchor decides its left edge.
    row->setLocalPosition({30, 40, 0});
    row->setLocalScale({2, 2, 2});
    Button& b = row->attach<Button>();
    b.setSize(120, 44);
    b.setIdleSprite("button");
    b.setColors({1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1});
    Node::create("Caption", row)->attach<Label>().setFontSize(18);
    Widget& target = place<Widget>("Target", {200, 0}, 10, 10);
    // The anchor points out of the template at a widget in the scene, so the copy must keep that
    // same target.
    row->component<Button>()->setAnchor(Edge::Left, refOf(target), 1.0f, 5);
    const Asset<Template> rowTemplate = tb.freeze();

    Ref<Node> list = place<Widget>("List", {-100, 0}, 300, 300).nodeRef();
    list->setLayer(kUiLayer);
    Ref<Node> copy = addChild(list, rowTemplate);
    // Asserted, not just expected, because the lines after it dereference the copy.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), list.get());
    EXPECT_EQ(copy->localScale(), Vec3(1.0f));
    EXPECT_EQ(copy->layer(), kUiLayer);
    EXPECT_EQ(copy->findChild("Caption")->layer(), kUiLayer);
    const Button* cb = copy->component<Button>();
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->spriteName(), "button");
    // The first of the four colours is the one shown when the button is enabled and the pointer is
    // elsewhere.
    EXPECT_EQ(cb->stateColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(copy->findChild("Caption")->component<Label>()->fontSize(), 18);
    // The anchor came along and resolved where the copy was placed: 5 right of the target (205).
    EXPECT_FLOAT_EQ(cb->rect().min.x, 210.0f);
}

}  // namespace
}  // namespace plat::ui

namespace plat::ui {
namespace {

// Records, in its update, how many clicks it had seen by then.
class ClickWatcher : public Component {
public:
    // Borrowed and read without a null check, so it must be set before the first frame updates the
    // component.
    int* clicks = nullptr;
    std::vector<int> seen;
    void onUpdate() override { seen.push_back(*clicks); }
};

TEST_F(Widgets, ClicksAreRaisedBeforeComponentsUpdate) {
    int clicks = 0;
    place<Button>("B", {0, 0}, 80, 80).onClick.add([&] { ++clicks; });
    ClickWatcher& w = Node::create("Watcher")->attach<ClickWatcher>();
    w.clicks = &clicks;
    h.frame();
    h.click(kCentre);  // press frame, release frame
    // One entry per frame: the idle frame, the press and the release. If updates ran before clicks
    // were raised, the last entry would be 0.
    EXPECT_EQ(w.seen, (std::vector<int>{0, 0, 1})) << "the release frame's update sees the click";
}

// A harness kept until exit (as a fuzz target keeps one) still holds its canvas when the statics go:
// retiring it then must find the widget registry alive.
TEST(WidgetsAtExit, ACanvasLeftInTheSceneRetiresCleanly) {
    // This style runs the test binary again for the child process, so the statics there are set up
    // from the start and not inherited from a process that has already run other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child. std::exit destroys static objects, including the kept harness
    // with its canvas; a crash while doing so would replace exit code 0 and fail the test. The
    // empty pattern accepts whatever is printed. A plain TEST is used so that no fixture harness
    // exists alongside.
    EXPECT_EXIT(
        {
            static testing::Harness kept;
            createCanvas("Kept");
            kept.frame();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace plat::ui
