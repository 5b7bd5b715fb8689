// The starting-pose picker after the model picker and the shoulder presets from a selected arm,
// clicked through as a user does: one undo step per visit, none when the visit ends where it began;
// the hand-pose base-type table and the toasts.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"

#include "figures/renewal_gesto_preset_controller.h"
#include "platform/format.h"
#include "platform/prefs.h"

using namespace plat;

namespace {

// Both pointers stay null until a test opens the scene. openWithFigure sets the two of them, while
// the starting-pose test sets only m because it loads its own models.
class SmallPickersTest : public EditorTest {
protected:
    gestoMainManager* m = nullptr;
    gestoModelController* figure = nullptr;

    void openWithFigure() {
        m = &open();
        figure = &addFigure(*m);
    }
    // A click on the figure's joint: the panel takes it (a hand through its palm).
    void clickJoint(const std::string& joint) {
        Vec3 at = figure->GetJointAtName(joint)->worldPosition();
        if (joint.find("Hand") != std::string::npos) {
            const int side = joint.find("Left") != std::string::npos ? 0 : 1;
            // The finger list holds 15 joints for the left hand and then those of the right, so
            // the entry used is 3 or 18. Half-way between it and the hand joint lies the palm.
            at = (at + figure->myFingerList[static_cast<std::size_t>(side * 15 + 3)]->worldPosition()) * 0.5f;
        }
        if (joint.find("Arm") != std::string::npos) {
            const std::string fore = joint.find("Left") != std::string::npos ? "Rot_LeftForeArm" : "Rot_RightForeArm";
            // An upper arm is clicked in the middle of its length. A forearm name also contains
            // "Arm", but its midpoint with itself is the same point, so it is clicked at its
            // joint.
            at = (at + figure->GetJointAtName(fore)->worldPosition()) * 0.5f;
        }
        const Vec3 px = render::mainCamera()->worldToPixel(at);
        harness.click({px.x, px.y});
        ASSERT_EQ(figure->GetSelectedJointName(), joint);
    }
    bool clickNamed(const Component& owner, const std::string& name) {
        return clickWidget(picker_road::named(&owner.node(), name));
    }
    // Lists the kinds of the recorded steps as numbers, for the message of a failed history check.
    static std::string kinds(const gestoMainManager& mm) {
        std::string out;
        for (const gestoWorkHistoryData& w : mm.myWorkHitoryList) out += std::to_string(static_cast<int>(w.workType)) + " ";
        return out;
    }
    // Reads the joint angles through the model's save data, so the tests compare what would be
    // saved and not the nodes themselves.
    static std::vector<Vec3> pose(const gestoModelController& f) {
        gestoModelSaveData d;
        f.FillModelData(d);
        return d.myJointList;
    }
};

TEST_F(SmallPickersTest, TheStartingPosePickerFollowsTheModelPicker) {
    m = &open();
    gestoLoadModelPopupController& models = *m->myPopupUI_ModelSelector.get();
    gestoPopupStartPoseManager& start = *m->StartPoseManager.get();
    // Walks from the add menu to the starting-pose picker. The two pickers replace each other:
    // choosing a model hides the first and shows the second, with the keyboard blocked meanwhile.
    const auto openStart = [&](std::size_t button) {
        ASSERT_TRUE(clickWidget(picker_road::addModelButton(*m)));
        ASSERT_TRUE(clickWidget(picker_road::addMenuEntry(*m, "AddFigure")));
        ASSERT_TRUE(clickWidget(picker_road::modelButton(models.myChildren, button)));
        ASSERT_TRUE(start.isShown());
        EXPECT_FALSE(models.isShown());
        EXPECT_TRUE(m->isKeyboardBlocked());
    };
    openStart(1);
    // The model type comes from the button itself, because its position in the list need not be
    // the type.
    const int type = models.myChildren[1]->myIndex;
    EXPECT_EQ(start.modelID, type);
    ASSERT_EQ(start.myChild.size(), 6u);
    for (std::size_t k = 0; k < start.myChild.size(); ++k) {
        const ui::Sprite& portrait = *start.myChild[k]->myPortrait.get();
        // Portraits count from 01, so the six of them end in 01 to 06 after the prefix for this
        // type.
        EXPECT_EQ(portrait.spriteName(), StartPoseElementController::GetPortraitName(type, 0) + format("{0:00}", static_cast<int>(k) + 1));
        EXPECT_TRUE(portrait.atlas()->contains(portrait.spriteName())) << portrait.spriteName();
    }
    // Close goes back to the model picker as it was.
    ASSERT_TRUE(clickNamed(start, "Close"));
    EXPECT_FALSE(start.isShown());
    EXPECT_TRUE(models.isShown());
    EXPECT_EQ(models.curSelectedTap, 0);
    harness.frame();
    EXPECT_TRUE(m->popupsBG->ownActive());
    EXPECT_TRUE(m->myLoadedModelList.empty());
    models.closePopup();

    // The first portrait keeps the model's own pose; the second takes starting pose 0 of its group.
    prefs().writeInt("-1_SaveVersion", 0);
    openStart(1);
    ASSERT_TRUE(clickWidget(picker_road::widgetIn(&start.myChild[0]->node())));
    ASSERT_EQ(m->myLoadedModelList.size(), 1u);
    EXPECT_FALSE(start.isShown());
    EXPECT_TRUE(m->underMainMenu->ownActive());
    EXPECT_EQ(prefs().readInt("-1_SaveVersion", 0), 110);
    // Loading with the model's own pose records one step. The second model below adds two, the
    // load and then the preset, which brings the history to three.
    EXPECT_EQ(m->myWorkHitoryList.size(), 1u);
    for (const Vec3& e : pose(*m->myLoadedModelList[0].get())) EXPECT_TRUE(sameRotation(fromEuler(e), identityQuat()));

    openStart(1);
    ASSERT_TRUE(clickWidget(picker_road::widgetIn(&start.myChild[1]->node())));
    ASSERT_EQ(m->myLoadedModelList.size(), 2u);
    const gestoModelController& posed = *m->myLoadedModelList[1].get();
    ASSERT_EQ(m->myWorkHitoryList.size(), 3u);
    EXPECT_EQ(m->myWorkHitoryList[1].workType, HistoryType::loadNewModel);
    EXPECT_EQ(m->myWorkHitoryList[2].workType, HistoryType::setPresetModel);
    // The starting poses are grouped by kind of body. The type picks the group, and the second
    // portrait stands for the group's pose 0, one less than its place in the picker.
    const gestoBodyPresetGorupController& group =
        *m->StartPoseCategory[static_cast<std::size_t>(gestoMainManager::GetModelStartPoseIndex(type))].get();
    const auto& preset = *group.myChildrenPose[0]->component<RenewalGestoPresetController>();
    const std::vector<Vec3> now = pose(posed);
    ASSERT_EQ(now.size(), preset.myJointList.size());
    // Joint 0 is left out. The others are compared as rotations, since different Euler angles can
    // describe the same turn.
    for (std::size_t i = 1; i < now.size(); ++i)
        EXPECT_TRUE(sameRotation(fromEuler(now[i]), fromEuler(preset.myJointList[i]))) << posed.GetJointName(static_cast<int>(i));
    EXPECT_NEAR(posed.node().localPosition().x, 0.9f, 1e-4f) << "beside the first";
}

TEST_F(SmallPickersTest, HandPresetTablesAndToasts) {
    openWithFigure();
    // Several types share the hand poses of one base type: 5 and 27 both use those of 4. Type 40
    // is returned unchanged.
    const struct {
        int type, base;
    } table[] = {{0, 0}, {3, 3}, {4, 4}, {5, 4}, {9, 5}, {12, 0}, {18, 6}, {23, 0}, {26, 0}, {27, 4}, {32, 5}, {40, 40}};
    for (const auto& c : table) EXPECT_EQ(gestoMainManager::GetHandBaseModelIndex(c.type), c.base) << c.type;
    EXPECT_NE(m->GetHandPosePreset(12, 1), nullptr);
    // Type 12 has base 0, so both calls must return the very same preset object.
    EXPECT_EQ(m->GetHandPosePreset(12, 1), m->GetHandPosePreset(0, 1));
    // The count is one past the last valid index. That index, a negative one and a type without
    // hand presets all give null.
    EXPECT_EQ(m->GetHandPosePreset(12, m->GetCountHandPreset()), nullptr);
    EXPECT_EQ(m->GetHandPosePreset(40, 0), nullptr);
    EXPECT_EQ(m->GetHandPosePreset(0, -1), nullptr);

    // The figure is there but no hand is chosen, so both calls answer with text 6 and the picker
    // stays closed.
    m->curSelectedHandSide = -1;
    // Emptied before each call, so that a message left from the previous one cannot satisfy the
    // check.
    clearToast(*m);
    m->SetHandPose(1);
    EXPECT_EQ(toastText(*m), m->GetXmlString(6));
    clearToast(*m);
    m->OnClickOpenHandPosePopup();
    EXPECT_EQ(toastText(*m), m->GetXmlString(6));
    EXPECT_FALSE(m->handPoseAndPropPopupManager->isShown());
    m->DeselectAllObjects();
    clearToast(*m);
    // The same call without a selected figure gives text 5 instead of 6.
    m->SetHandPose(1);
    EXPECT_EQ(toastText(*m), m->GetXmlString(5));
    clearToast(*m);
    m->OnClickShoulder();
    EXPECT_EQ(toastText(*m), m->GetXmlString(1));
    EXPECT_FALSE(m->shoulderPresetPopupManager->isShown());
}

TEST_F(SmallPickersTest, ShoulderPresetsApplyToTheArmsSideAndRecordOnClose) {
    openWithFigure();
    // Starts from no selection, so the joint and its panel must come from the click that follows.
    m->DeselectAllObjects();
    clickJoint("Rot_LeftArm");
    const GestoJointSliderController& panel = *m->mainJointController.get();
    ASSERT_TRUE(panel.buttonShoulderPreset->node().activeInTree());
    const Vec3 rightBefore = figure->GetJointAtName("Rot_RightArm")->localEuler();
    ASSERT_TRUE(clickWidget(panel.buttonShoulderPreset.get()));
    GestoShoulderPresetPopupManager& p = *m->shoulderPresetPopupManager.get();
    ASSERT_TRUE(p.isShown());
    EXPECT_EQ(p.curSelectedSide, 0);
    ASSERT_EQ(p.myPropList.size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        const ui::Sprite& icon = *p.myPropList[i]->spriteIcon.get();
        // Shoulder icons count from 00, unlike the portraits: slot 0 shows Shoulder00 and slot 14
        // shows Shoulder14.
        EXPECT_EQ(icon.spriteName(), format("Img_GestoUI_Icon_Posepreset_Shoulder{0:00}", static_cast<int>(i)));
        EXPECT_TRUE(icon.atlas()->contains(icon.spriteName())) << icon.spriteName();
    }
    // Both values are taken with the picker open and before any preset is chosen, the state that
    // one undo has to bring back.
    const std::size_t steps = m->myWorkHitoryList.size();
    const Quat leftBefore = figure->GetJointAtName("Rot_LeftArm")->localRotation();
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 3)));
    // A second preset in the same visit replaces the first without a step of its own. Closing
    // records one step for both, so a single undo returns to the pose before slot 3.
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 5)));
    EXPECT_FALSE(sameRotation(figure->GetJointAtName("Rot_LeftArm")->localRotation(), leftBefore));
    EXPECT_TRUE(sameVector(figure->GetJointAtName("Rot_RightArm")->localEuler(), rightBefore)) << "one side only";
    ASSERT_TRUE(clickNamed(p, "Close"));
    ASSERT_EQ(m->myWorkHitoryList.size(), steps + 1) << kinds(*m);
    EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::setPresetModel);
    m->UndoWork();
    EXPECT_TRUE(sameRotation(figure->GetJointAtName("Rot_LeftArm")->localRotation(), leftBefore));

    // The right side next: the earlier mark stays; a click changes only the right arm; closing
    // without a click records nothing.
    m->mainJointController->curSelectedHandSide = 1;  // the panel's side of a right arm
    m->OnClickShoulder();
    EXPECT_EQ(p.curSelectedSide, 1);
    EXPECT_TRUE(p.myPropList[5]->spriteSelector->enabled());
    // Counted again after the undo, so the comparison covers only the visit that follows.
    const std::size_t now = m->myWorkHitoryList.size();
    ASSERT_TRUE(clickNamed(p, "Close"));
    EXPECT_EQ(m->myWorkHitoryList.size(), now);
    m->OnClickShoulder();
    ASSERT_TRUE(clickWidget(picker_road::slotAt(p.myPropList, 2)));
    // leftBefore is still the right value to compare with, because the undo above restored the
    // left arm.
    EXPECT_TRUE(sameRotation(figure->GetJointAtName("Rot_LeftArm")->localRotation(), leftBefore));
    EXPECT_FALSE(sameVector(figure->GetJointAtName("Rot_RightArm")->localEuler(), rightBefore));
}

}  // namespace
