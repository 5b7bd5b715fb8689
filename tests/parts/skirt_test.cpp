/*
 * Exercises the cloth skirt of a costume figure: switching and pausing its physics, regenerating
 * it, tinting it, touching it and dragging it. The figure holds the skirt node, cloth, picker,
 * dragger and solver, and ReloadSkirt replaces the node, so references to the old skirt must not
 * be kept across that call. Drag mode comes from a service callback that reads a flag in the
 * fixture, and dragging needs both that flag and running physics. Touch tests aim through a real
 * camera at a vertex of the current cloth surface, then send input through the harness.
 */
#include "parts_fixture.h"

#include "figures/skirt_generator.h"
#include "platform/cloth.h"
#include "platform/input.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>

namespace {

const plat::Color kTint{0.08235294f, 1.0f, 0.9254902f, 1.0f};

class SkirtTest : public PartsTest {
protected:
    bool dragMode = true;

    // The callback is installed before a test makes its first figure and reads dragMode at each
    // call, so a test can flip the flag later and see it take effect.
    SkirtTest() { figures::partServices().skirtDragModeOn = [this] { return dragMode; }; }

    // Uses EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a
    // value.
    gestoModelController& costumeFigure() {
        gestoModelController& rig = make(18);
        EXPECT_TRUE(rig.isCostumeModel);
        rig.ReloadSkirt();
        EXPECT_TRUE(rig.mySkirtObject);
        return rig;
    }
    // True needs both parts enabled, so a false answer means that at least one of them is off.
    static bool dragging(const gestoModelController& rig) {
        return rig.mySkirtDragger->enabled() && rig.mySkirtPicker->enabled();
    }
    static plat::RendererBase& skirt(const gestoModelController& rig) {
        return *rig.mySkirtObject->componentInSubtree<plat::RendererBase>(plat::Include::All);
    }
    // Returns a copy in the skirt's local space, so a stored surface stays as it was while later
    // frames move the cloth.
    static std::vector<plat::Vec3> surface(const gestoModelController& rig) {
        return rig.mySkirtCloth->currentMesh()->positions;
    }
    // As the editor makes a new figure: the skirt regenerated with its physics off.
    gestoModelController& editorFigure() {
        gestoModelController& rig = make(18);
        rig.SetID(18, 1, 1);
        rig.SetMaterial(0);
        rig.ChangeVisibleMode(0);
        rig.RefreshHighlightMesh();
        // Must be cleared before ReloadSkirt, so that the skirt is generated with the physics
        // already off.
        rig.skirtPhysicsOn = false;
        rig.ReloadSkirt();
        rig.SetMaterialCostume(0);
        return rig;
    }
    // Every vertex of the cloth is a number and lies around the figure's hips.
    static void expectOnTheFigure(const gestoModelController& rig, const char* when) {
        const plat::Vec3 hips = rig.mySkirtGenerator->Root_Hips->worldPosition();
        for (const plat::Vec3& p : surface(rig)) {
            const plat::Vec3 w = rig.mySkirtObject->localToWorldPoint(p);
            // A failed ASSERT leaves this helper but not the calling test; the label tells which
            // stage failed.
            ASSERT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z)) << when;
            ASSERT_LT(glm::distance(w, hips), 1.0f) << when;
        }
    }
    // A main camera facing the figure; the pixel of the skirt's front, half way down (away from
    // the hem, which sways across the ray), and its vertex.
    std::pair<plat::Vec2, std::size_t> aimAtSkirt(const gestoModelController& rig) {
        // Held in a member so that the camera can be destroyed by the test that asked for it.
        eye = plat::Node::create("Camera");
        eye->setWorldPosition({0.0f, 0.8f, 2.5f});
        eye->lookAt({0.0f, 0.8f, 0.0f});
        auto& camera = eye->attach<plat::Camera>();
        camera.setMain(true);
        // The surface is read after this frame, so the vertex and its pixel belong to the same
        // state of the cloth.
        harness.frame();
        const std::vector<plat::Vec3> points = surface(rig);
        const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                     [](const plat::Vec3& a, const plat::Vec3& b) { return a.y < b.y; });
        const float middle = (low->y + high->y) * 0.5f;
        // A fifth of the height to either side of the middle: for a skirt from y 0.0 to 0.5 the
        // middle is 0.25 and the band 0.1, which leaves vertices between 0.15 and 0.35.
        const float band = (high->y - low->y) * 0.2f;
        std::size_t front = 0;
        // Vertex 0 is just a starting value and may lie outside the band. The first vertex inside
        // then replaces it whatever its z; after that a larger z wins, which is the side facing
        // the camera.
        for (std::size_t i = 0; i < points.size(); ++i)
            if (std::abs(points[i].y - middle) < band && (std::abs(points[front].y - middle) >= band || points[i].z > points[front].z))
                front = i;
        const plat::Vec3 px = camera.worldToPixel(rig.mySkirtObject->localToWorldPoint(points[front]));
        return {{px.x, px.y}, front};
    }
    plat::Ref<plat::Node> eye;
};

// Asks the figure at touch-down, as the manager does, from inside the frame.
class TouchProbe : public plat::Component {
public:
    gestoModelController* rig = nullptr;
    std::vector<bool> answers;
    void onUpdate() override {
        // Adds one answer per update while a touch is down, so the front of the list is the answer
        // at touch-down.
        if (plat::input::touchCount() > 0) answers.push_back(rig->isTouchDownSkirt());
    }
};

TEST_F(SkirtTest, PhysicsSwitchAndDragMode) {
    gestoModelController& rig = costumeFigure();
    EXPECT_TRUE(rig.mySkirtCloth->enabled());
    EXPECT_TRUE(dragging(rig));
    rig.ToggleSkirtPhysics(false);
    EXPECT_FALSE(rig.mySkirtCloth->enabled());
    EXPECT_FALSE(dragging(rig));
    // Asking for drag mode cannot enable the dragger without physics; it comes on once the physics
    // is switched back on.
    rig.ToggleSkirtDragMode(true);  // drag mode on while the physics is off
    EXPECT_FALSE(dragging(rig));
    rig.ToggleSkirtPhysics(true);
    EXPECT_TRUE(dragging(rig));

    // Now the service says no, so turning the physics on again revives the cloth but leaves
    // dragging off.
    dragMode = false;
    rig.ToggleSkirtPhysics(false);
    rig.ToggleSkirtPhysics(true);
    EXPECT_TRUE(rig.skirtPhysicsOn);
    EXPECT_FALSE(dragging(rig));
}

TEST_F(SkirtTest, PausedClothStandsStillAndMovesAgainWhenResumed) {
    gestoModelController& rig = costumeFigure();
    // Lets the cloth get moving first, so that standing still afterwards is due to the pause.
    harness.frames(5);
    rig.PauseSkirtPhysics();
    EXPECT_TRUE(rig.skirtPhysicsPaused);
    EXPECT_TRUE(rig.myDrapaSolver->paused());
    const std::vector<plat::Vec3> still = surface(rig);
    harness.frames(5);
    // Exact equality is meant: a paused solver must not shift a vertex even slightly.
    EXPECT_EQ(surface(rig), still);
    rig.ResumeSkirtPhysics();
    EXPECT_FALSE(rig.skirtPhysicsPaused);
    harness.frames(5);
    EXPECT_NE(surface(rig), still);
}

TEST_F(SkirtTest, RegeneratedSkirtKeepsSwitchAndColours) {
    gestoModelController& rig = costumeFigure();
    rig.SetMaterialCostume(2);
    rig.ToggleSkirtPhysics(false);
    // This reference turns false when its node is destroyed. No frame runs between the reload and
    // the check, so a destruction put off to the end of the frame would fail.
    const plat::Ref<plat::Node> old = rig.mySkirtObject;
    rig.ReloadSkirt();
    EXPECT_FALSE(old);  // gone at once
    EXPECT_FALSE(rig.skirtPhysicsOn);
    EXPECT_FALSE(rig.mySkirtCloth->enabled());
    // Scheme 2 takes the skirt colours from the suit.
    EXPECT_EQ(colourOf(skirt(rig), "_Color"), colourOf(*rig.suitRenderer.get(), "_Color"));
    // The backup has to match the new skirt's colour, because it is what deselection can go back
    // to.
    EXPECT_EQ(rig._backupSkirtColor, colourOf(skirt(rig), "_Color2"));
}

TEST_F(SkirtTest, RootHipSelectionTintsTheSkirt) {
    gestoModelController& rig = costumeFigure();
    const plat::Color normal = colourOf(skirt(rig), "_Color2");
    // Joint 0 is the root hip and tints the skirt; choosing joint 3 must bring back the colour
    // read before the selection.
    rig.SetSelectJoint(0);
    EXPECT_EQ(colourOf(skirt(rig), "_Color2"), kTint);
    rig.SetSelectJoint(3);
    EXPECT_EQ(colourOf(skirt(rig), "_Color2"), normal);
    rig.SelectAll(true);
    EXPECT_EQ(colourOf(skirt(rig), "_Color2"), kTint);
}

TEST_F(SkirtTest, TouchDownOnTheSkirt) {
    gestoModelController& rig = costumeFigure();
    plat::Ref<plat::Node> probeNode = plat::Node::create("Probe");
    auto& probe = probeNode->attach<TouchProbe>();
    probe.rig = &rig;
    const plat::Vec2 hit = aimAtSkirt(rig).first;
    const plat::Vec2 miss(5.0f, 5.0f);

    bool overUi = false;
    // Stands in for the UI test, so one pixel can count as covered by a button or not.
    figures::partServices().isTouchUI = [&] { return overUi; };
    struct Case {
        const char* what;
        plat::Vec2 at;
        bool ui, expected;
    } cases[] = {{"on the skirt", hit, false, true}, {"beside it", miss, false, false},
                 {"over a button", hit, true, false}, {"on the skirt again", hit, false, true}};
    for (const Case& c : cases) {
        overUi = c.ui;
        probe.answers.clear();
        harness.tap(c.at);
        ASSERT_FALSE(probe.answers.empty()) << c.what;
        EXPECT_EQ(probe.answers.front(), c.expected) << c.what;
        // The hit shape has to be disabled again after the question, whether the answer was yes or
        // no.
        EXPECT_FALSE(rig.mySkirtPicker->hitShape()->enabled()) << c.what;
    }
    // The same pixel that was a hit is refused once the physics is off.
    rig.ToggleSkirtPhysics(false);
    probe.answers.clear();
    harness.tap(hit);
    EXPECT_FALSE(probe.answers.front());
}

TEST_F(SkirtTest, DraggingPullsTheClothOnlyInDragMode) {
    // Both modes run the same drag on a fresh figure, so the difference in movement comes from the
    // mode.
    for (bool mode : {true, false}) {
        dragMode = mode;
        gestoModelController& rig = costumeFigure();
        harness.frames(10);
        const auto [at, vertex] = aimAtSkirt(rig);
        const plat::Vec3 before = surface(rig)[vertex];
        plat::input::backend().touchBegin(0, at);
        harness.frame();
        for (int i = 1; i <= 10; ++i) {
            // Moves 12 pixels to the right per frame, 120 in all, in small steps so that the cloth
            // can follow.
            plat::input::backend().touchMove(0, at + plat::Vec2(12.0f * static_cast<float>(i), 0.0f));
            harness.frame();
        }
        // Measured while the finger is still down, before the release can let the cloth swing
        // back. The limit of 0.03 separates a pull from the sway of an undragged skirt.
        const float moved = std::abs(surface(rig)[vertex].x - before.x);
        plat::input::backend().touchEnd(0, at);
        harness.frame();
        if (mode)
            EXPECT_GT(moved, 0.03f);
        else
            EXPECT_LT(moved, 0.03f);
        // The figure and its camera go before the next pass, which makes its own main camera and
        // would otherwise have two.
        plat::destroy(rig.nodeRef());
        plat::destroy(eye);
        harness.frame();
    }
}

TEST_F(SkirtTest, NewEditorFigureClothStaysOnTheFigureAndTakesATouch) {
    gestoModelController& rig = editorFigure();
    expectOnTheFigure(rig, "regenerated with its physics off");
    rig.ToggleSkirtPhysics(true);
    expectOnTheFigure(rig, "switched on");
    harness.frames(10);
    expectOnTheFigure(rig, "simulated");
    // This reload happens with the physics running, unlike the one in editorFigure(), so the new
    // cloth has to start in the right place without being switched on.
    rig.ReloadSkirt();
    expectOnTheFigure(rig, "regenerated while simulating");

    plat::Ref<plat::Node> probeNode = plat::Node::create("Probe");
    auto& probe = probeNode->attach<TouchProbe>();
    probe.rig = &rig;
    harness.tap(aimAtSkirt(rig).first);
    ASSERT_FALSE(probe.answers.empty());
    EXPECT_TRUE(probe.answers.front());
}

}  // namespace
