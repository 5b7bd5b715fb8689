// Releases recorded in the manager's own edit history, and undo and redo with the panel's
// before-state re-read afterwards.
#include "panel_fixture.h"
#include "platform/render.h"
#include "platform/ui_canvas.h"

using namespace plat;

namespace {

class PanelHistoryTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        panel().recorders = &history;
    }
    ManagerPanelRecorders history;
};

Node* jointNamed(const std::vector<Ref<Node>>& list, const std::string& exact) {
    for (const Ref<Node>& j : list) {
        if (j && j->name() == exact) return j.get();
    }
    return nullptr;
}

}  // namespace

TEST_F(PanelHistoryTest, ReleaseAddsOneHistoryStepAndUndoKeepsTheRedoTail) {
    gestoModelController& figure = addFigure();
    Node* arm = jointNamed(figure.myJointsList, "Rot_LeftForeArm");
    ASSERT_NE(arm, nullptr);
    const Quat start = arm->localRotation();
    panel().SetData(figure.uniqueID, arm->name(), refOf(arm), {}, {}, 0.0f, {}, kUp);
    hold(0.3f, 0.5f, 0.5f, 0.5f, 0.5);
    release();
    ASSERT_EQ(manager->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(manager->myWorkHitoryList.back().workType, HistoryType::rotateJoint);
    const Quat turned = arm->localRotation();
    release();
    EXPECT_EQ(manager->myWorkHitoryList.size(), 1u);

    manager->UndoWork();
    EXPECT_TRUE(sameRotation(arm->localRotation(), start));
    panel().RefreshOldValue_WorkHistory();
    release();
    EXPECT_EQ(manager->myWorkHitoryList.size(), 1u) << "no spurious step after undo";
    manager->RedoWork();
    EXPECT_TRUE(sameRotation(arm->localRotation(), turned)) << "the redo tail survived the tap";
}

TEST_F(PanelHistoryTest, ObjectMoveAndLightTurnAreHistorySteps) {
    gestoModelController& figure = addFigure();
    manager->SetSelectModel(figure.uniqueID, false, false);
    panel().modeTypeModelControl = 0;
    panel().SetDataForModel(figure, "");
    hold(0.2f, 0.5f, 0.5f, 0.5f, 0.3);
    release();
    ASSERT_EQ(manager->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(manager->myWorkHitoryList.back().workType, HistoryType::moveModel);

    panel().SetDataForLight(manager->lightDirection, manager->lightBack, {45, 177, 0}, {30, 1, 1});
    hold(0.5f, 0.3f, 0.5f, 0.5f, 0.3);
    release();
    ASSERT_EQ(manager->myWorkHitoryList.size(), 2u);
    EXPECT_EQ(manager->myWorkHitoryList.back().workType, HistoryType::changeLight);
}

// The whole road with the manager's picking: a click selects the head, the panel takes the joint
// as the manager's selection hook hands it over, a mouse drag on the X slider turns the head in the
// view and letting go records one step.
TEST_F(PanelHistoryTest, PickedJointIsPosedByDraggingASlider) {
    gestoModelController& figure = addFigure();
    const Vec3 headAt = render::mainCamera()->worldToPixel(figure.GetJointAtName("Rot_Head")->worldPosition());
    harness.click({headAt.x, headAt.y});
    ASSERT_EQ(manager->curSelectedModel.get(), &figure);
    ASSERT_EQ(figure.GetSelectedJointName(), "Rot_Head");
    panel().SetData(figure.uniqueID, figure.GetSelectedJointName(), figure.GetSelectedJoint(), figure.GetSelectedSubJoint(),
                    figure.GetSelectedMirrorJoint(), figure.GetSubJointForceValue(), figure.GetSelectedMirrorSubJoint(),
                    kUp);
    harness.frame();
    Node* head = figure.GetSelectedJoint().get();
    const Quat before = head->localRotation();

    ui::Slider& x = *panel().sliderXAxis.get();
    const ui::Canvas* canvas = x.canvas();
    const Vec2 screen = canvas->screenSize();
    const Vec2 centre = x.rect().centre() * canvas->scale() + screen * 0.5f;
    harness.mouseDrag(centre, centre - Vec2(60.0f * canvas->scale(), 0.0f), 20);
    EXPECT_FALSE(sameRotation(before, head->localRotation())) << "the head turned while the slider was held";
    EXPECT_EQ(x.value(), 0.5f) << "the slider sprang back";
    ASSERT_EQ(manager->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(manager->myWorkHitoryList.back().targetMainString, "Rot_Head");
}
