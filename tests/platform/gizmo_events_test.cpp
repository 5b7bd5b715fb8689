// Gizmo drag events and the presses that must not start a drag.
#include "gizmo_fixture.h"

#include <functional>
#include <string>

#include "platform/ui.h"

namespace plat::test {
namespace {

// A press point on the x slider, halfway along its 100 px. Its handle id appears as 10 in the
// expected log lines.
const Vec2 kSliderX = kCentre + Vec2(50, 0);

// Shared by the Probe component and the gizmo handlers, so that one list records the order in
// which they ran. Being static it outlives each test, which is why SetUp empties it.
std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
}

// Marks the point in each frame where components update. An event logged ahead of "component" was
// raised before that point.
class Probe : public Component {
public:
    void onUpdate() override { log().push_back("component"); }
};

class GizmoEvents : public GizmoFixture {
protected:
    void SetUp() override {
        GizmoFixture::SetUp();
        log().clear();
        target->attach<Probe>();
    }
    // Records every event of `g` with the target's x position in pixels as the handler sees it.
    void listen(Ref<Gizmo> g) {
        // Builds one handler per event name. An entry reads name, handle id, x in pixels, and
        // "dragging" if the gizmo still says so, for example "update 10 20 dragging". The names
        // are string literals, so keeping the bare pointer is fine.
        const auto note = [this](const char* what) {
            return [this, what](Gizmo& gz, int id) {
                // Rounding matters: 20 pixels converted to world units and back may come out as
                // 19.9999, which a plain cast would cut to 19.
                const int px = static_cast<int>(std::lround(target->worldPosition().x / kPerPixel));
                log().push_back(std::string(what) + " " + std::to_string(id) + " " + std::to_string(px) +
                                (gz.dragging() ? " dragging" : ""));
            };
        };
        g->onDragBegin.add(note("begin"));
        g->onDragUpdate.add(note("update"));
        g->onDragEnd.add(note("end"));
    }
    // Hands over the entries and empties the log, so each check sees just what happened since the
    // previous call.
    std::vector<std::string> frameLog() {
        std::vector<std::string> out = log();
        log().clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

// Runs one drag frame by frame, first with the mouse and then with a touch, and expects the same
// log from both. Handlers run after the target has moved, so they and the components see the new
// position in the same frame.
TEST_F(GizmoEvents, BeginUpdateAndEndComeBeforeComponentsUpdateInTheirFrames) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        target->setWorldPosition(Vec3(0));
        Ref<Gizmo> g = make(GizmoKind::Move);
        listen(g);
        const auto pointTo = [&](Vec2 px) { touch ? input::backend().touchMove(3, px) : input::backend().moveMouse(px); };
        if (touch) {
            input::backend().touchBegin(3, kSliderX);
        } else {
            input::backend().moveMouse(kSliderX);
            input::backend().pressButton(0);
        }
        h.frame();
        EXPECT_EQ(frameLog(), (Lines{"begin 10 0 dragging", "component"}));
        EXPECT_EQ(g->activeHandle(), gizmo::sliderId(0, 1));

        pointTo(kSliderX + Vec2(20, 0));
        h.frame();
        EXPECT_EQ(frameLog(), (Lines{"update 10 20 dragging", "component"})) << "the move is applied first";

        h.frame();
        EXPECT_EQ(frameLog(), (Lines{"component"})) << "no update while the pointer rests";

        pointTo(kSliderX + Vec2(30, 0));
        h.frame();
        EXPECT_EQ(frameLog(), (Lines{"update 10 30 dragging", "component"}));

        // The last 10 px and the release fall into one frame. That movement must still be applied,
        // so an update at 40 comes before the end. By then dragging() is already false, hence no
        // suffix on the end line.
        if (touch) {
            input::backend().touchEnd(3, kSliderX + Vec2(40, 0));
        } else {
            input::backend().moveMouse(kSliderX + Vec2(40, 0));
            input::backend().releaseButton(0);
        }
        h.frame();
        EXPECT_EQ(frameLog(), (Lines{"update 10 40 dragging", "end 10 40", "component"}));
        EXPECT_FALSE(g->dragging());

        pointTo(kSliderX + Vec2(80, 0));
        h.frame();
        EXPECT_EQ(frameLog(), (Lines{"component"}));
        // A gizmo left over from the mouse pass would answer the touch pass as well and double the
        // entries.
        gizmo::toolkit().destroy(g);
    }
}

// Each case spoils one condition for a drag that would otherwise move the target 50 px along x.
// The arrange step runs after listen(), so a stray event would be logged.
TEST_F(GizmoEvents, PressesThatStartNoDrag) {
    struct Case {
        const char* name;
        std::function<void(GizmoEvents&, Gizmo&)> arrange;
        Vec2 press = kSliderX;
    };
    const std::vector<Case> cases = {
        {"hidden slider", [](GizmoEvents&, Gizmo& g) { g.setSliderVisible(0, 1, false); }},
        {"disabled gizmo", [](GizmoEvents&, Gizmo& g) { g.setEnabled(false); }},
        {"no target", [](GizmoEvents&, Gizmo& g) { g.setTarget({}); }},
        {"inactive target", [](GizmoEvents& t, Gizmo&) { t.target->setActive(false); }},
        {"no main camera", [](GizmoEvents& t, Gizmo&) { t.camera->component<Camera>()->setEnabled(false); }},
        {"beside every handle", [](GizmoEvents&, Gizmo&) {}, kCentre + Vec2(200, 0)},
        {"over the UI",
         [](GizmoEvents&, Gizmo&) {
             Ref<Node> canvas = ui::createCanvas("Canvas");
             ui::Widget& w = ui::create<ui::Widget>("Blocker", canvas);
             w.setSize(40, 40);
             w.setLocalPosition({50, 0});
             w.setHitTest(true);
             // Confirms that the widget really covers the press point; otherwise the case would
             // not be testing the UI at all. A failed ASSERT leaves only this lambda, and the drag
             // below still runs.
             ASSERT_TRUE(ui::isOverUi(kSliderX));
         }},
    };
    for (const Case& c : cases) {
        for (bool touch : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (touch ? " (touch)" : " (mouse)"));
            // Target and camera are shared by all cases, so what an earlier case switched off has
            // to be switched on again. Changes to the gizmo itself vanish with it.
            target->setActive(true);
            camera->component<Camera>()->setEnabled(true);
            target->setWorldPosition(Vec3(0));
            Ref<Gizmo> g = make(GizmoKind::Move);
            listen(g);
            c.arrange(*this, *g.get());
            drag(c.press, c.press + Vec2(50, 0), touch);
            // Probe may log in these frames too, so only the other entries count as gizmo events.
            EXPECT_EQ(std::count_if(log().begin(), log().end(), [](const auto& s) { return s != "component"; }), 0);
            EXPECT_EQ(target->worldPosition(), Vec3(0));
            log().clear();
            gizmo::toolkit().destroy(g);
            for (const Ref<Node>& root : scene::roots())
                if (root->name() == "Canvas") destroyNow(root);
        }
    }
}

TEST_F(GizmoEvents, HiddenRingIsNotHitButTheOthersAre) {
    Ref<Gizmo> g = make(GizmoKind::Rotate);
    // 70.71 is 100 times the cosine of 45 degrees: a point on the z ring, seen face on, and away
    // from the x and y rings, which appear edge on as lines through the centre.
    const Vec2 onZRing = kCentre + Vec2(70.71f, 70.71f);
    EXPECT_EQ(gizmo::toolkit().handleAt(onZRing)->second, gizmo::ringId(2));
    g->setRingVisible(2, false);
    EXPECT_FALSE(gizmo::toolkit().handleAt(onZRing));
    // The top of the z ring lies here as well, so this hit also shows that a hidden ring does not
    // block the one behind the same pixel.
    EXPECT_EQ(gizmo::toolkit().handleAt(kCentre + Vec2(0, 100))->second, gizmo::ringId(0)) << "x ring, edge on";
}

// Interrupts a drag between its first frame and the next movement. The 30 px move is queued after
// the interruption and must not reach the target, so the end is logged at 0.
TEST_F(GizmoEvents, ADragInterruptedEndsOnceAndChangesNothingMore) {
    struct Case {
        const char* name;
        std::function<void(GizmoEvents&, Ref<Gizmo>)> interrupt;
        bool gizmoGoes = false;
    };
    const std::vector<Case> cases = {
        {"gizmo disabled", [](GizmoEvents&, Ref<Gizmo> g) { g->setEnabled(false); }},
        {"target cleared", [](GizmoEvents&, Ref<Gizmo> g) { g->setTarget({}); }},
        {"target deactivated", [](GizmoEvents& t, Ref<Gizmo>) { t.target->setActive(false); }},
        {"gizmo destroyed", [](GizmoEvents&, Ref<Gizmo> g) { gizmo::toolkit().destroy(g); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->setActive(true);
        target->setWorldPosition(Vec3(0));
        Ref<Gizmo> g = make(GizmoKind::Move);
        listen(g);
        input::backend().moveMouse(kSliderX);
        input::backend().pressButton(0);
        h.frame();
        c.interrupt(*this, g);
        input::backend().moveMouse(kSliderX + Vec2(30, 0));
        // Two frames with the button still down, then the release: an end raised a second time, by
        // a later frame or by the release, would show up in the log.
        h.frames(2);
        input::backend().releaseButton(0);
        h.frame();
        const Lines events = [&] {
            Lines out;
            for (const auto& s : log())
                if (s != "component") out.push_back(s);
            return out;
        }();
        EXPECT_EQ(events, (Lines{"begin 10 0 dragging", "end 10 0"}));
        EXPECT_EQ(target->worldPosition(), Vec3(0));
        // The reference turns false once its gizmo is destroyed; the other interruptions leave the
        // gizmo alive.
        EXPECT_EQ(static_cast<bool>(g), !c.gizmoGoes);
        if (g) {
            EXPECT_FALSE(g->dragging());
        }
        log().clear();
        gizmo::toolkit().destroy(g);
    }
}

TEST_F(GizmoEvents, AnUpdateHandlerMayDestroyItsOwnGizmo) {
    Ref<Gizmo> g = make(GizmoKind::Move);
    listen(g);
    // Added after listen(), so the update is logged before the gizmo goes. The drag takes 4 steps
    // of 10 px: the first update arrives at 10, the handler destroys the gizmo, the end follows at
    // 10, and the remaining 30 px are not applied.
    g->onDragUpdate.add([](Gizmo& gz, int) { gizmo::toolkit().destroy(refOf(gz)); });
    h.mouseDrag(kSliderX, kSliderX + Vec2(40, 0), 4);
    Lines events;
    for (const auto& s : log())
        if (s != "component") events.push_back(s);
    EXPECT_EQ(events, (Lines{"begin 10 0 dragging", "update 10 10 dragging", "end 10 10"}));
    EXPECT_FALSE(g);
    EXPECT_NEAR(target->worldPosition().x, 10 * kPerPixel, 1e-4f) << "nothing moves after the gizmo went";
}

TEST_F(GizmoEvents, OverlayDrawsVisibleHandlesWithTheActiveOneYellow) {
    Ref<Gizmo> g = make(GizmoKind::Move);
    EXPECT_FALSE(g->viewAxesVisible());
    const CameraView view = camera->component<Camera>()->view();
    // Uses ranges instead of one exact colour: (1, 0.9, 0.2) passes, while pure red fails on green
    // and white fails on blue.
    const auto isYellow = [](const gizmo::OverlayTriangle& t) { return t.color.r > 0.9f && t.color.g > 0.8f && t.color.b < 0.3f; };
    const auto idle = gizmo::toolkit().overlay(view);
    EXPECT_FALSE(idle.empty());
    EXPECT_TRUE(std::none_of(idle.begin(), idle.end(), isYellow));
    EXPECT_TRUE(std::is_sorted(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.depth > b.depth; }))
        << "back to front";

    // Pressing without moving is enough to make the handle active, and the overlay shows it after
    // that one frame.
    input::backend().moveMouse(kSliderX);
    input::backend().pressButton(0);
    h.frame();
    const auto active = gizmo::toolkit().overlay(view);
    EXPECT_TRUE(std::any_of(active.begin(), active.end(), isYellow));
    input::backend().releaseButton(0);
    h.frame();

    g->setTarget({});
    EXPECT_TRUE(gizmo::toolkit().overlay(view).empty());
}

}  // namespace
}  // namespace plat::test
