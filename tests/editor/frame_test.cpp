// The manager's frame step on scripted input: the keyboard blockers, Escape and Tab, the camera
// keys, single-key shortcuts, the deferred touch-lock releases and the frame-rate governor.
#include "editor_fixture.h"

#include "platform/app.h"

using namespace plat;
using input::Key;

namespace {

// Runs after the manager (it is created later) and notes what it sees during the frame.
class FrameProbe : public Component {
public:
    bool sawEscape = false;
    bool sawLock = false;
    void onUpdate() override {
        sawEscape = input::keyReleased(Key::Escape);
        sawLock = gestoMainManager::instance->isTouchLock;
    }
};

class FrameTest : public EditorTest {};

TEST_F(FrameTest, TabSwitchesTheControlModeAndHighlightsTheSelectedFigure) {
    gestoMainManager& m = open();
    gestoModelController& rig = addFigure(m);
    ASSERT_EQ(m.curSelectedModel.get(), &rig);
    harness.pressKey(Key::Tab);
    harness.frame();
    EXPECT_EQ(m.curControlMode, gestoMainManager::ControlModeType::ModelMove);
    EXPECT_EQ(shownParts(rig), static_cast<int>(rig.HighlightArrys.size()));
    harness.pressKey(Key::Tab);
    harness.frame();
    EXPECT_EQ(m.curControlMode, gestoMainManager::ControlModeType::CameraMove);
    EXPECT_EQ(shownParts(rig), 0);
}

TEST_F(FrameTest, EscapeIsHandledOnceAndHoldsBackTabForTheFrame) {
    gestoMainManager& m = open();
    FrameProbe& probe = Node::create("Probe")->attach<FrameProbe>();
    harness.pressKey(Key::Escape);
    harness.pressKey(Key::Tab);
    harness.frame();
    EXPECT_FALSE(probe.sawEscape);
    EXPECT_EQ(m.curControlMode, gestoMainManager::ControlModeType::CameraMove);
    EXPECT_TRUE(m.mainPopupManager->node().activeInTree()) << "Escape with nothing open opens the main menu";
    m.ClosePopups();
    harness.pressKey(Key::Tab);
    harness.frame();
    EXPECT_EQ(m.curControlMode, gestoMainManager::ControlModeType::ModelMove);
}

TEST_F(FrameTest, AnOpenLayerBlocksTheKeysButNotTheTouches) {
    gestoMainManager& m = open();
    m.groupLayer3->setActive(true);
    // The layer without its clip panel, which takes Escape for itself.
    m.myAnimationManager->GroupAnimationPopup->setActive(false);
    m.popupsBG->setActive(true);
    FrameProbe& probe = Node::create("Probe")->attach<FrameProbe>();
    harness.pressKey(Key::Tab);
    harness.pressKey(Key::Escape);
    harness.keyDown(Key::W);
    harness.frame();
    EXPECT_EQ(m.curControlMode, gestoMainManager::ControlModeType::CameraMove);
    EXPECT_TRUE(probe.sawEscape);  // left for the open layer
    EXPECT_FALSE(m.isKeyDown);
    EXPECT_TRUE(m.popupsBG->ownActive());

    input::backend().moveMouse({5.0f, 700.0f});
    input::backend().pressButton(0);
    harness.frame();
    EXPECT_FALSE(m.isTouchUpFlag);
    EXPECT_TRUE(m.bCheckModeUnselectJoint);

    m.groupLayer3->setActive(false);
    harness.frame();
    EXPECT_FALSE(m.popupsBG->ownActive());
    EXPECT_TRUE(m.isKeyDown);
}

TEST_F(FrameTest, CameraKeyAxes) {
    gestoMainManager& m = open();
    struct Case {
        std::vector<Key> held;
        Vec3 axes;
        bool moving;
    };
    const Case cases[] = {
        {{Key::A}, {1, 0, 0}, true},
        {{Key::D}, {-1, 0, 0}, true},
        {{Key::A, Key::D}, {-1, 0, 0}, true},
        {{Key::W}, {0, -1, 0}, true},
        {{Key::W, Key::S}, {0, 1, 0}, true},
        {{Key::Q}, {0, 0, 1}, true},
        {{Key::Q, Key::E}, {0, 0, -1}, true},
        {{Key::LeftControl, Key::A, Key::W}, {0, 0, 0}, false},
        {{}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        for (Key k : c.held) harness.keyDown(k);
        harness.frame();
        EXPECT_EQ(m.GetWASDAxes(), c.axes) << c.held.size();
        EXPECT_EQ(m.isKeyDown, c.moving) << c.held.size();
        for (Key k : c.held) harness.keyUp(k);
        harness.frame();
    }
    // The wheel wins over Q and E, scaled by the mouse sensitivity.
    m.myOptionData.MouseSensitivity = 1.5f;
    harness.keyDown(Key::Q);
    input::backend().scrollWheel({0.0f, 2.0f});
    harness.frame();
    EXPECT_FLOAT_EQ(m.GetWASDAxes().z, 12.0f);
    EXPECT_TRUE(m.isKeyDown);
}

TEST_F(FrameTest, LeftControlAloneIsNotATouchAndBlocksSingleKeys) {
    gestoMainManager& m = open();
    harness.keyDown(Key::LeftControl);
    harness.pressKey(Key::F7);
    harness.frame();
    EXPECT_TRUE(m.isTouchUpFlag);
    EXPECT_FALSE(m.bCheckModeUnselectJoint);
    EXPECT_EQ(m.ScreenShotFlag, 0);
}

TEST_F(FrameTest, ScreenshotKeysNoteTheShownLayer) {
    gestoMainManager& m = open();
    harness.pressKey(Key::F7);
    harness.frame();
    EXPECT_EQ(m.ScreenShotFlag, 1);
    EXPECT_EQ(m.ScreenShotFlag_Layer, 0);
    EXPECT_FALSE(m.groupLayer1->activeInTree()) << "the capture leaves the interface out";
    harness.frames(3);
    EXPECT_EQ(m.ScreenShotFlag, 0);
    EXPECT_TRUE(m.groupLayer1->activeInTree());

    // Taken from the view layer, only the view layer comes back.
    m.groupLayer1->setActive(false);
    m.groupLayer2->setActive(true);
    harness.pressKey(Key::F8);
    harness.frame();
    EXPECT_EQ(m.ScreenShotFlag, 2);
    EXPECT_EQ(m.ScreenShotFlag_Layer, 1);
    harness.frames(3);
    EXPECT_TRUE(m.groupLayer2->activeInTree());
    EXPECT_FALSE(m.groupLayer1->activeInTree());

    // With neither layer shown the keys do nothing.
    m.groupLayer2->setActive(false);
    m.ScreenShotFlag_Layer = 7;
    harness.pressKey(Key::F7);
    harness.frame();
    EXPECT_EQ(m.ScreenShotFlag, 0);
    EXPECT_EQ(m.ScreenShotFlag_Layer, 7);
}

TEST_F(FrameTest, LocksSetDuringATouchAreReleasedAfterTheFrameItEnds) {
    gestoMainManager& m = open();
    FrameProbe& probe = Node::create("Probe")->attach<FrameProbe>();
    // A press on the add button locks the camera for the touch.
    const std::optional<Vec2> button = pixelOfWidget("ButtonAddModel");
    ASSERT_TRUE(button);
    input::backend().moveMouse(*button);
    input::backend().pressButton(0);
    harness.frame();
    EXPECT_TRUE(m.isTouchLock);
    input::backend().releaseButton(0);
    harness.frame();
    EXPECT_TRUE(probe.sawLock) << "released before every update had run";
    EXPECT_FALSE(m.isTouchLock);
    EXPECT_FALSE(m.reserveReleaseTouchLock);

    // A gizmo drag (noted by the joint panel) is released the same way.
    input::backend().moveMouse({5.0f, 700.0f});
    input::backend().pressButton(0);
    harness.frame();
    m.isTouchGizmo = true;
    m.isTouchLock = true;
    input::backend().releaseButton(0);
    harness.frame();
    EXPECT_TRUE(probe.sawLock);
    EXPECT_FALSE(m.isTouchLock);
    EXPECT_FALSE(m.isTouchGizmo);
    EXPECT_FALSE(m.reservUnlockTouchUP_Gizmo);
}

TEST_F(FrameTest, ARightPressEndsWithItsOwnRelease) {
    gestoMainManager& m = open();
    const std::optional<Vec2> button = pixelOfWidget("ButtonAddModel");
    ASSERT_TRUE(button);
    input::backend().moveMouse(*button);
    input::backend().pressButton(1);
    harness.frame();
    EXPECT_TRUE(m.isTouchLock);
    input::backend().releaseButton(1);
    harness.frame();
    EXPECT_FALSE(m.isTouchLock);
    EXPECT_TRUE(m.isTouchUpFlag);
}

TEST_F(FrameTest, GovernorFallsToTheIdleRateAndRisesOnInput) {
    gestoMainManager& m = open();
    harness.frames(40, kFixedStep);
    EXPECT_FLOAT_EQ(m.m_curFPS, 30.0f);
    EXPECT_EQ(app::targetFrameRate(), 30);

    // A touch sets the full rate at once and holds it while the button is down.
    input::backend().moveMouse({5.0f, 700.0f});
    input::backend().pressButton(0);
    harness.frames(20, kFixedStep);
    EXPECT_FLOAT_EQ(m.m_curFPS, 60.0f);
    EXPECT_EQ(app::targetFrameRate(), 60);

    // After the release it decays by 50 per second: 45 after 0.3 s, 30 after 0.6 s.
    input::backend().releaseButton(0);
    harness.frame(kFixedStep);
    const float afterRelease = m.m_curFPS;
    harness.frames(15, kFixedStep);
    EXPECT_NEAR(m.m_curFPS, afterRelease - 50.0f * 15 * static_cast<float>(kFixedStep), 0.01f);
    EXPECT_NEAR(m.m_curFPS, 45.0f, 1.01f);
    harness.frames(15, kFixedStep);
    EXPECT_FLOAT_EQ(m.m_curFPS, 30.0f);

    // The animation layer keeps the full rate while idle.
    m.groupLayer3->setActive(true);
    harness.frames(40, kFixedStep);
    EXPECT_FLOAT_EQ(m.m_curFPS, 60.0f);
    EXPECT_EQ(app::targetFrameRate(), 60);
}

}  // namespace

TEST_F(FrameTest, OneSingleKeyShortcutActsPerFrameInTheTablesOrder) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);  // the first figure comes selected
    ASSERT_EQ(m.curSelectedModel.get(), &figure);
    figure.GetJointAtName("Rot_LeftArm")->setLocalEuler({0, 0, 40});
    m.ClearHistoryBuffer();
    harness.pressKey(Key::M);
    harness.pressKey(Key::Delete);
    harness.frame();
    ASSERT_NE(m.popupManager.get(), nullptr);
    EXPECT_TRUE(m.popupManager->node().activeInTree()) << "Delete comes first and asks";
    EXPECT_TRUE(m.myWorkHitoryList.empty()) << "M waits for a press of its own";
}
