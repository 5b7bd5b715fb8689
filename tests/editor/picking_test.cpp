// Touch and mouse picking on the editing scene: clicks and taps on joints, drags, presses and
// releases over the interface, taps on empty space, the hidden view layer and finger editing.
#include "editor_fixture.h"

#include "platform/ui.h"

using namespace plat;

namespace {

// Drives the editing scene with simulated mouse and touch input, one frame at a time, and checks
// which figure and joint the manager takes as selected. Tests start with openWithFigure(), which
// leaves one figure loaded, unselected and stored in rig; the other helpers turn its joints into
// screen points or read its highlight state. A selection needs press and release on the same part,
// so many tests disturb one of the two and expect nothing to be picked. kSky is the screen point
// used as empty space.
constexpr Vec2 kSky{20.0f, 700.0f};

class PickingTest : public EditorTest {
protected:
    // Sets rig, which jointSelected() and palm() dereference, so it has to run before either of
    // them. With the figure deselected, a later selection must come from the input under test.
    gestoMainManager& openWithFigure() {
        gestoMainManager& m = open();
        rig = &addFigure(m);
        m.DeselectAllObjects();  // the first figure comes selected
        return m;
    }
    // A hit-testing panel of the interface over a screen point (the canvas fits 720 pixels high).
    Ref<Node> coverWithUi(Vec2 px) {
        Ref<Node> canvas = ui::createCanvas("Cover");
        ui::Sprite& s = ui::create<ui::Sprite>("Blocker", canvas);
        s.setSize(80, 80);
        s.setHitTest(true);
        // Moves the origin from the screen corner to the canvas centre: pixel (640, 360) becomes
        // (0, 0) and (700, 400) becomes (60, 40).
        s.node().setLocalPosition({px.x - 640.0f, px.y - 360.0f, 0.0f});
        return canvas;
    }
    // The pointer is moved before the button goes down, and the frame afterwards lets the scene
    // handle the press before the test goes on.
    void press(Vec2 px, int button = 0) {
        input::backend().moveMouse(px);
        input::backend().pressButton(button);
        harness.frame();
    }
    void release(Vec2 px, int button = 0) {
        input::backend().moveMouse(px);
        input::backend().releaseButton(button);
        harness.frame();
    }
    // Both halves must agree: the index the figure remembers and the highlight mesh that is really
    // shown.
    bool jointSelected(const GestoHighlightController& part) const {
        return rig->curSelectedJoint == part.myPartsIndex && part.myMesh->enabled();
    }
    // Gives a pixel halfway between the wrist and a finger joint. The finger list holds 15 entries
    // per hand, left hand first, so the joint used is entry 3 for side 0 and entry 18 for side 1.
    Vec2 palm(int side) const {
        const char* wrist = side == 0 ? "Rot_LeftHand" : "Rot_RightHand";
        const Vec3 w = rig->GetJointAtName(wrist)->worldPosition();
        const Vec3 k = rig->myFingerList[side * 15 + 3]->worldPosition();
        const Vec3 p = render::mainCamera()->worldToPixel((w + k) * 0.5f);
        return {p.x, p.y};
    }

    gestoModelController* rig = nullptr;
};

TEST_F(PickingTest, AClickOnAJointSelectsTheFigureAndHighlightsTheJoint) {
    gestoMainManager& m = openWithFigure();
    const Vec2 head = pixelOf(*rig, "Rot_Head");
    const GestoHighlightController* part = partAt(head);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(rig->GetJointName(part->myPartsIndex), "Rot_Head");
    EXPECT_EQ(shownParts(*rig), 0);

    harness.click(head);
    EXPECT_EQ(m.curSelectedModel.get(), rig);
    EXPECT_TRUE(jointSelected(*part));
    EXPECT_EQ(m.curTouchType, gestoMainManager::TouchedModelType::eHumanModel);
    // The position is kept in the same pixel coordinates the input uses, with z left at 0.
    EXPECT_EQ(m.lastTouchPosition, Vec3(head.x, head.y, 0.0f));
    for (const auto& p : rig->HighlightArrys) {
        if (p->myPartsIndex != part->myPartsIndex) { EXPECT_FALSE(p->myMesh->enabled()) << p->node().name(); }
    }
}

TEST_F(PickingTest, ATouchTapSelectsAsAClickDoes) {
    gestoMainManager& m = openWithFigure();
    const Vec2 knee = pixelOf(*rig, "Rot_LeftLeg");
    const GestoHighlightController* part = partAt(knee);
    ASSERT_NE(part, nullptr);
    harness.tap(knee);
    EXPECT_EQ(m.curSelectedModel.get(), rig);
    EXPECT_TRUE(jointSelected(*part));
}

TEST_F(PickingTest, AReleaseOnTheSamePartSelectsAfterAnyDelay) {
    gestoMainManager& m = openWithFigure();
    const Vec2 head = pixelOf(*rig, "Rot_Head");
    press(head);
    // 120 frames of 1/60 s are two seconds, far beyond the time a tap on empty space may last, so
    // picking a joint has no such limit.
    harness.frames(120);
    release(head);
    EXPECT_EQ(m.curSelectedModel.get(), rig);
    EXPECT_TRUE(jointSelected(*partAt(head)));
}

TEST_F(PickingTest, ADragFromOneJointToAnotherSelectsNothing) {
    gestoMainManager& m = openWithFigure();
    // Both ends lie on a joint of the same figure, so it is the change of part that prevents the
    // selection.
    harness.mouseDrag(pixelOf(*rig, "Rot_Head"), pixelOf(*rig, "Rot_LeftLeg"), 6);
    EXPECT_FALSE(m.curSelectedModel);
    EXPECT_EQ(shownParts(*rig), 0);
}

TEST_F(PickingTest, APressOverTheInterfaceSelectsNothing) {
    gestoMainManager& m = openWithFigure();
    const Vec2 head = pixelOf(*rig, "Rot_Head");
    coverWithUi(head);
    harness.frame();
    harness.click(head);
    EXPECT_FALSE(m.curSelectedModel);
    EXPECT_EQ(shownParts(*rig), 0);
    EXPECT_FALSE(m.isTouchLock);  // released after the frame the click ended
}

TEST_F(PickingTest, ATouchEndingOverTheInterfaceSelectsNothingAMouseReleaseStillSelects) {
    gestoMainManager& m = openWithFigure();
    const Vec2 head = pixelOf(*rig, "Rot_Head");
    Ref<Node> cover = coverWithUi(head);
    cover->setActive(false);

    input::backend().touchBegin(0, head);
    harness.frame();
    // The panel appears only after the finger has landed on the joint, so the end of the touch
    // alone is over the interface.
    cover->setActive(true);
    harness.frame();
    input::backend().touchEnd(0, head);
    harness.frame();
    EXPECT_FALSE(m.curSelectedModel);

    cover->setActive(false);
    // Same sequence with the mouse: press() runs its frame while the panel is still hidden, and
    // the release happens under it.
    press(head);
    cover->setActive(true);
    harness.frame();
    release(head);
    EXPECT_EQ(m.curSelectedModel.get(), rig);
}

TEST_F(PickingTest, ASecondFingerCancelsTheSelection) {
    gestoMainManager& m = openWithFigure();
    const Vec2 head = pixelOf(*rig, "Rot_Head");
    input::backend().touchBegin(0, head);
    harness.frame();
    // The second finger lands on empty space and lifts before the first one does. Only one finger
    // is left at the end, so the cancellation has to be remembered until then.
    input::backend().touchBegin(1, kSky);
    harness.frame();
    input::backend().touchEnd(1, kSky);
    harness.frame();
    input::backend().touchEnd(0, head);
    harness.frame();
    EXPECT_FALSE(m.curSelectedModel);
}

TEST_F(PickingTest, ATouchThatEndedUnseenEndsAndSelectsNothing) {
    gestoMainManager& m = openWithFigure();
    input::backend().touchBegin(0, pixelOf(*rig, "Rot_Head"));
    harness.frame();
    EXPECT_FALSE(m.isTouchUpFlag);
    // The release comes while the manager is switched off.
    m.setEnabled(false);
    input::backend().touchEnd(0, pixelOf(*rig, "Rot_Head"));
    harness.frames(2);
    m.setEnabled(true);
    // One frame after being switched on again, the manager must notice that the touch it was
    // following is gone and close it without treating it as a release on the joint.
    harness.frame();
    EXPECT_TRUE(m.isTouchUpFlag);
    EXPECT_FALSE(m.curSelectedModel);
    EXPECT_FLOAT_EQ(m.m_curFPS, 60.0f);
    harness.frames(40, kFixedStep);
    EXPECT_FLOAT_EQ(m.m_curFPS, 30.0f);  // idle again
}

TEST_F(PickingTest, AQuickTapOnEmptySpaceDeselectsTheJoint) {
    gestoMainManager& m = openWithFigure();
    const Vec2 head = pixelOf(*rig, "Rot_Head");
    struct Case {
        const char* what;
        int heldFrames;  // extra frames of 1/60 s between press and release
        Vec2 moved;
        bool deselects;
    };
    // press() already runs one frame, so 14 extra frames make 15/60 = 0.25 s and 5 extra make 0.1
    // s. An offset of (6, 6) is about 8.5 pixels and still counts as a tap, while 10 pixels does
    // not.
    const Case cases[] = {
        {"quick tap", 0, {0, 0}, true},
        {"quick tap, a little off", 5, {6, 6}, true},
        {"held 0.25 s", 14, {0, 0}, false},
        {"moved 10 pixels", 0, {10, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Highlights the joint anew for each case, since a case that deselects leaves nothing
        // shown for the next one.
        harness.click(head);
        ASSERT_EQ(shownParts(*rig), 1);
        press(kSky);
        harness.frames(c.heldFrames);
        release(kSky + c.moved);
        EXPECT_EQ(shownParts(*rig) == 0, c.deselects);
        EXPECT_EQ(m.curSelectedModel.get(), rig);  // the figure stays selected
    }
}

TEST_F(PickingTest, WithTheViewLayerHiddenATapBringsItBackAndPicksNothing) {
    gestoMainManager& m = openWithFigure();
    m.groupLayer2->setActive(true);
    m.OnClickHideAllUI();
    EXPECT_FALSE(m.groupLayer2->ownActive());

    // While the layer is hidden, a click on the figure neither picks it nor brings the layer back;
    // the click on empty space below is what restores it.
    harness.click(pixelOf(*rig, "Rot_Head"));
    EXPECT_FALSE(m.curSelectedModel);
    EXPECT_TRUE(m.isHideAllUI);

    harness.click(kSky);
    EXPECT_TRUE(m.groupLayer2->ownActive());
    EXPECT_FALSE(m.isHideAllUI);
}

TEST_F(PickingTest, FingerEditingOnlyTakesTheEditedHand) {
    gestoMainManager& m = openWithFigure();
    m.SetSelectModel(rig->uniqueID, false, false);
    m.isFingerEditMode = true;
    // Side 1 is the right hand, so clicks on the head and the left hand have to be ignored.
    m.curSelectedHandSide = 1;

    harness.click(pixelOf(*rig, "Rot_Head"));
    EXPECT_EQ(rig->curSelectedJoint, -1);
    const Vec2 left = palm(0);
    // Confirms that the pixel really hits the left hand. Otherwise a click that missed the figure
    // would pass for a refused one.
    ASSERT_EQ(rig->GetJointName(partAt(left)->myPartsIndex), "Rot_LeftHand");
    harness.click(left);
    EXPECT_EQ(rig->curSelectedJoint, -1);

    const Vec2 right = palm(1);
    ASSERT_EQ(rig->GetJointName(partAt(right)->myPartsIndex), "Rot_RightHand");
    harness.click(right);
    EXPECT_EQ(rig->GetSelectedJointName(), "Rot_RightHand");

    // Another figure does not count while editing.
    gestoModelController& other = addFigure(m, 2);
    other.node().setLocalPosition({5.0f, 0.0f, 0.0f});
    // Called after the move and before the click, which has to land on the highlight part at the
    // figure's new place.
    other.RefreshHighlightMesh();
    m.SetSelectModel(rig->uniqueID, false, false);
    // Aims at the right hand, the side being edited, so the refusal can only be due to the hand
    // belonging to another figure.
    harness.click(pixelOf(other, "Rot_RightHand"));
    EXPECT_EQ(m.curSelectedModel.get(), rig);
}

}  // namespace
