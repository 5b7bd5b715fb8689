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

    static Vec2 widgetPixel(const ui::Widget& w) {
        const ui::Canvas* canvas = w.canvas();
        return w.rect().centre() * canvas->scale() + canvas->screenSize() * 0.5f;
    }
    ui::Button& undoButton() {
        for (ui::Button* b : manager->uiGroupWorkHistory->componentsInSubtree<ui::Button>(Include::All)) {
            if (b->node().name() == "ButtonUndo") return *b;
        }
        ADD_FAILURE() << "no undo button";
        return *panel().buttonResetJoint.get();
    }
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

// The whole road with the manager's picking: a click selects the head and the manager hands it
// to the panel, a mouse drag on the X slider turns the head in the view and letting go records
// one step.
TEST_F(PanelHistoryTest, PickedJointIsPosedByDraggingASlider) {
    gestoModelController& figure = addFigure();
    const Vec3 headAt = render::mainCamera()->worldToPixel(figure.GetJointAtName("Rot_Head")->worldPosition());
    harness.click({headAt.x, headAt.y});
    ASSERT_EQ(manager->curSelectedModel.get(), &figure);
    ASSERT_EQ(figure.GetSelectedJointName(), "Rot_Head");
    Node* head = figure.GetSelectedJoint().get();
    ASSERT_EQ(panel().targetJoint.get(), head);
    const Quat before = head->localRotation();

    const Vec2 centre = widgetPixel(*panel().sliderXAxis.get());
    harness.mouseDrag(centre, centre - Vec2(60.0f * panel().sliderXAxis->canvas()->scale(), 0.0f), 20);
    EXPECT_FALSE(sameRotation(before, head->localRotation())) << "the head turned while the slider was held";
    EXPECT_EQ(panel().valueX(), 0.5f) << "the slider sprang back";
    ASSERT_EQ(manager->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(manager->myWorkHitoryList.back().targetMainString, "Rot_Head");

    // The undo button's click is a release too: it records nothing of its own.
    harness.click(widgetPixel(undoButton()));
    EXPECT_TRUE(sameRotation(before, head->localRotation()));
    EXPECT_EQ(manager->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(manager->curHistoryCursor, -1);
    manager->RedoWork();
    EXPECT_FALSE(sameRotation(before, head->localRotation())) << "the redo tail survived the click";
}

// A tap on empty space deselects and hides the panel; an edit not yet released is recorded
// first, whichever of the manager and the panel sees the release first.
TEST_F(PanelHistoryTest, ATapOnEmptySpaceRecordsThePendingEditBeforeHiding) {
    gestoModelController& figure = addFigure();
    const Vec3 headAt = render::mainCamera()->worldToPixel(figure.GetJointAtName("Rot_Head")->worldPosition());
    harness.click({headAt.x, headAt.y});
    ASSERT_TRUE(panel().node().activeInTree());
    hold(0.3f, 0.5f, 0.5f, 0.5f, 0.5);
    harness.click({20.0f, 700.0f});
    EXPECT_FALSE(panel().node().activeInTree());
    ASSERT_EQ(manager->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(manager->myWorkHitoryList.back().targetMainString, "Rot_Head");
}
