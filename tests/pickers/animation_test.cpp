// Animation mode, clicked through from the lower menu's animation button: the refusals, the pack
// question for a dragon, the clip panel's tabs per kind, the pose backup across clips, the lift of
// a figure below the floor, the control panel's speed, steps and scrub, and what leaving keeps.
#include "../editor/editor_fixture.h"
#include "../net/local_server.h"
#include "../support/picker_road.h"

#include "online/dlc_asset_index.h"
#include "pickers/gesto_animation_preset_popup.h"
#include "platform/anim.h"
#include "platform/format.h"
#include "platform/ui_slider.h"

using namespace plat;
using input::Key;

namespace {

// Clicks go to real widgets found by name, while outcomes are read from the managers' fields. The
// ASSERTs in the void helpers end the helper alone, so a test carries on after a failed click and
// reports what follows from it.
class AnimationTest : public EditorTest {
protected:
    // A shipped pack in the manager, as if it had been downloaded and loaded.
    static void loadShippedPack(gestoMainManager& m, int pack) {
        // The file name is the manager's own bundle name plus ".ovb", so pack numbers here have to
        // be ones that GetBundleName knows.
        m.myDownloadedBundle[pack] = ContentBundle::open(std::string(GESTO_BUILD_PACKS_DIR) + "/" + m.GetBundleName(pack) + ".ovb");
        ASSERT_TRUE(m.myDownloadedBundle[pack]) << pack;
    }
    static GestoAnimationManager& animation(gestoMainManager& m) { return *m.myAnimationManager.get(); }
    static GestoAnimationPresetPopup& clips(gestoMainManager& m) {
        return *animation(m).GroupAnimationPopup->component<GestoAnimationPresetPopup>();
    }
    // Both halves are needed: the animation layer must be on and the normal editing layer off, so
    // a half-finished switch counts as not being in the mode.
    static bool inAnimation(const gestoMainManager& m) { return m.groupLayer3->ownActive() && !m.groupLayer1->ownActive(); }
    void clickAnimationButton(gestoMainManager& m) {
        ASSERT_TRUE(clickWidget(picker_road::namedBelow(m.underMainMenu.get(), "ButtonAnimation")));
    }
    void clickSlot(gestoMainManager& m, std::size_t i) {
        // Slots are those of the tab now shown, so the same index means another clip after a tab
        // change.
        const auto& list = clips(m).myAnimationList;
        ASSERT_LT(i, list.size());
        ASSERT_TRUE(clickWidget(picker_road::widgetIn(&list[i]->node()))) << i;
        // Gives the chosen clip a few frames to start before its effects are checked.
        harness.frames(5);
    }
    void clickControl(gestoMainManager& m, const std::string& name) {
        ASSERT_TRUE(clickWidget(picker_road::named(animation(m).GroupControlPanel.get(), name))) << name;
    }
    void clickClipPanel(gestoMainManager& m, const std::string& name) {
        ASSERT_TRUE(clickWidget(picker_road::named(animation(m).GroupAnimationPopup.get(), name))) << name;
    }
    // A figure with one joint turned, selected, in animation mode.
    gestoModelController& posedFigureInAnimation(gestoMainManager& m) {
        gestoModelController& figure = addFigure(m);
        // The turned joint makes the starting pose differ from the default, so a cancel that
        // merely reset the figure would not pass for a restore.
        figure.myJointsList[3]->setLocalEuler({20.0f, 0.0f, 0.0f});
        m.SetSelectModel(figure.uniqueID, false, true);
        clickAnimationButton(m);
        EXPECT_TRUE(inAnimation(m));
        return figure;
    }
    static std::vector<Vec3> joints(const gestoModelController& figure) {
        std::vector<Vec3> out;
        for (const auto& j : figure.myJointsList) out.push_back(j->localEuler());
        return out;
    }
    // Compares rotations and not the raw angles, since different Euler triples can describe one
    // rotation: 10 and 370 degrees about x are equal here. Lists of different length never match.
    static bool samePose(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameRotation(fromEuler(a[i]), fromEuler(b[i]))) return false;
        return true;
    }
};

TEST_F(AnimationTest, TheButtonNeedsAFigureOrAnAnimal) {
    gestoMainManager& m = open();
    // Clears the toast so that the text checked below must come from this click.
    clearToast(m);
    clickAnimationButton(m);
    EXPECT_EQ(toastText(m), m.GetXmlString(1));
    EXPECT_FALSE(inAnimation(m));

    loadShippedPack(m, eVehiclePack1);
    Ref<Node> bike = m.LoadNewVehicle(0, false, 0);
    ASSERT_TRUE(bike);
    // A selected vehicle is refused with the same message as an empty selection.
    m.SetSelectVehicle(bike->component<GestoVehicleController>()->uniqueID, false, true);
    clearToast(m);
    clickAnimationButton(m);
    EXPECT_EQ(toastText(m), m.GetXmlString(1));
    EXPECT_FALSE(inAnimation(m));
}

TEST_F(AnimationTest, ADragonWithoutItsPackReservesTheModeAndAsks) {
    gestoMainManager& m = open();
    // The pack is needed to create the dragon at all; it is dropped again below, once the dragon
    // exists and is selected.
    loadShippedPack(m, eDragonPack);
    Ref<Node> made = m.LoadNewDragon(1, false, 0);
    ASSERT_TRUE(made);
    m.SetSelectDragon(made->component<GestoDragonController>()->uniqueID, false, true);
    m.myDownloadedBundle[eDragonPack].reset();  // the pack is not on the device

    // Instead of entering the mode, the click opens the pack question and notes two things to
    // resume later: which pack is wanted and that animation was the aim.
    clickAnimationButton(m);
    EXPECT_FALSE(inAnimation(m));
    ASSERT_TRUE(m.popupManager->node().activeInTree());
    EXPECT_EQ(m.popupManager->curIndex, eDragonPack);
    EXPECT_EQ(m.reservedAction, eDragonPack);
    EXPECT_EQ(m.reservedAction_Sub, ReserveAfterDownloadState::eAnimation);

    m.popupManager->OnClickYes();
    // The pack arrives over several frames, so the test waits until the reserved action has opened
    // the mode by itself; the reservation must then be cleared to -1.
    ASSERT_TRUE(nettest::framesUntil(harness, [&] { return inAnimation(m); }));
    EXPECT_EQ(m.reservedAction, -1);
    GestoAnimationPresetPopup& p = clips(m);
    ASSERT_EQ(p.myTapList.size(), 1u);
    EXPECT_EQ(p.myTapList[0]->_index, 4);
    EXPECT_GE(p.myAnimationList.size(), 3u) << "walk, roar and fly at least";
}

TEST_F(AnimationTest, TheClipPanelOffersTheCategoriesOfTheKind) {
    gestoMainManager& m = open();
    // Kind 1 is the human figure with three categories; the other kinds have one each, so a dragon
    // (3) gets the tab with index 4.
    const struct {
        int kind;
        std::vector<int> categories;
    } cases[] = {{1, {0, 1, 2}}, {2, {3}}, {3, {4}}, {4, {5}}, {9, {10}}};
    posedFigureInAnimation(m);
    GestoAnimationPresetPopup& p = clips(m);
    for (const auto& c : cases) {
        // The panel is reopened for one kind after another without being closed, so tabs left over
        // from the kind before would show up in the list.
        p.OpenPopup(c.kind);
        std::vector<int> shown;
        for (const auto& tab : p.myTapList) shown.push_back(tab->_index);
        EXPECT_EQ(shown, c.categories) << "kind " << c.kind;
        EXPECT_EQ(p.curSelectedTap, c.categories.front());
        EXPECT_TRUE(p.myTapList.front()->selectedSprite->ownActive());
        // Opening selects the first tab but no clip, which -1 stands for.
        EXPECT_EQ(p.curSelectedIndex, -1);
    }
    // Every human category holds at least six clips, each slot showing its clip's icon.
    p.OpenPopup(1);
    // The tabs are clicked for real from here on, so the newly opened panel gets a frame first.
    harness.frame();
    for (int tab = 0; tab < 3; ++tab) {
        ASSERT_TRUE(clickWidget(picker_road::widgetIn(&p.myTapList[static_cast<std::size_t>(tab)]->node())));
        EXPECT_EQ(p.curSelectedTap, tab);
        EXPECT_GE(p.myAnimationList.size(), 6u) << "category " << tab;
        const GestoAnimationGroupController& group = *m.animPresetCategory[static_cast<std::size_t>(tab)].get();
        const ui::Sprite& icon = *p.myAnimationList[0]->spriteIcon.get();
        // The icon name is the clip's animName put into the group's pattern; the atlas check
        // catches a well-formed name that has no picture.
        EXPECT_EQ(icon.spriteName(), format(group.iconName, group.myChildrenPose[0]->animName));
        EXPECT_TRUE(icon.atlas() && icon.atlas()->contains(icon.spriteName()));
    }
}

TEST_F(AnimationTest, ThreeClipsThenCancelGiveBackThePoseFromBeforeTheFirst) {
    gestoMainManager& m = open();
    gestoModelController& figure = posedFigureInAnimation(m);
    const std::vector<Vec3> before = joints(figure);
    // Taken after entering the mode, so the later comparison covers just the clips and the cancel.
    const std::size_t steps = m.myWorkHitoryList.size();

    // Three clips in a row matter: if the backup were taken anew at each clip, cancelling would
    // give back a frame of the second clip and not the pose from before the first.
    for (std::size_t clip : {0u, 1u, 3u}) {
        clickSlot(m, clip);
        EXPECT_TRUE(clips(m).node().activeInTree()) << "a slot click leaves the panel open";
        EXPECT_EQ(animation(m).currentStateName, m.animPresetCategory[0]->myChildrenPose[clip]->animName);
    }
    EXPECT_TRUE(figure.node().component<AnimPlayer>()->enabled());
    // Lets the clip carry the joints away from the starting pose, so that the cancel has something
    // to restore.
    harness.frames(10);
    clickClipPanel(m, "ButtonShowControls");
    ASSERT_TRUE(animation(m).GroupControlPanel->activeInTree());
    clickControl(m, "ButtonCancel");
    EXPECT_FALSE(inAnimation(m));
    EXPECT_TRUE(samePose(joints(figure), before));
    EXPECT_FALSE(figure.node().component<AnimPlayer>()->enabled());
    EXPECT_EQ(m.myWorkHitoryList.size(), steps) << "cancelling records nothing";
    EXPECT_TRUE(m.underMainMenu->ownActive());
}

TEST_F(AnimationTest, AFigureBelowTheFloorIsLiftedAndReturnedOnCancel) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    // Only the height lies below the floor. The lift should turn -0.3 into 0 and leave x at 0.4
    // and z at 0.2.
    figure.node().setLocalPosition({0.4f, -0.3f, 0.2f});
    gestoModelController& other = addFigure(m);
    m.SetSelectModel(figure.uniqueID, false, true);
    clickAnimationButton(m);
    EXPECT_FALSE(other.node().ownActive()) << "the other figure leaves the stage";
    clickSlot(m, 2);
    EXPECT_TRUE(sameVector(figure.node().localPosition(), {0.4f, 0.0f, 0.2f}));
    // A second clip must not lift again: adding the same 0.3 once more would put the figure at
    // height 0.3.
    clickSlot(m, 0);
    EXPECT_TRUE(sameVector(figure.node().localPosition(), {0.4f, 0.0f, 0.2f}));
    // Closing undoes the lift exactly and brings the hidden figure back.
    animation(m).Close();
    EXPECT_TRUE(sameVector(figure.node().localPosition(), {0.4f, -0.3f, 0.2f}));
    EXPECT_TRUE(other.node().ownActive());
}

TEST_F(AnimationTest, SpeedStepsAndScrub) {
    gestoMainManager& m = open();
    posedFigureInAnimation(m);
    clickSlot(m, 0);
    clickClipPanel(m, "ButtonShowControls");
    GestoAnimationManager& a = animation(m);
    AnimPlayer& player = *a.targetModelAnimator.get();

    // The slider does not go down to zero: a request of 0 becomes 0.1, and the label and the
    // player follow that value.
    a.speedSlider->setValue(0.0f);
    EXPECT_FLOAT_EQ(a.speedSlider->value(), 0.1f);
    EXPECT_EQ(a.speedLabel->text(), "0.10X");
    EXPECT_FLOAT_EQ(player.speed(), 0.1f);
    clickControl(m, "ButtonResetSpeed");
    EXPECT_EQ(a.speedLabel->text(), "1.00X");
    EXPECT_FLOAT_EQ(player.speed(), 1.0f);

    // Steps of a tenth of a second stop at the ends and pause.
    ASSERT_GT(a.maxAnimLength, 0.0f);
    // The slider runs from 0 to 1 over the clip, so a step of 0.1 s is worth 0.1 / length. Under
    // 3.3 s that is more than 0.03, enough to pass the end from 0.97 and the start from 0.02.
    ASSERT_LT(a.maxAnimLength, 3.3f);
    // The clip is already playing, so this first press pauses it.
    clickControl(m, "ButtonPlay");
    EXPECT_TRUE(a.isStop);
    a.slider->setValue(0.97f);
    // 0.97 plus a step goes beyond the end; the slider must stop at 1 and not wrap round to the
    // start.
    clickControl(m, "ButtonNext");
    EXPECT_FLOAT_EQ(a.slider->value(), 1.0f);
    EXPECT_TRUE(a.isStop);
    EXPECT_FLOAT_EQ(player.speed(), 0.0f);
    EXPECT_EQ(a.frameLabel->text(), "100%");
    a.slider->setValue(0.02f);
    // The same at the other end: 0.02 minus a step would be negative and is held at 0.
    clickControl(m, "ButtonPrev");
    EXPECT_FLOAT_EQ(a.slider->value(), 0.0f);
    a.slider->setValue(0.999f);
    a.NextPlay();
    a.slider->setValue(0.999f);
    // 0.999 is 99.9 percent. The label cuts the fraction off, since rounding would already show
    // 100% before the end.
    a.OnDragChangeOn();
    EXPECT_EQ(a.frameLabel->text(), "99%");
    a.OnDragChangeOff();

    // Play again, then a scrub pauses and shows the frame asked for.
    clickControl(m, "ButtonPlay");
    EXPECT_FALSE(a.isStop);
    EXPECT_FLOAT_EQ(player.speed(), 1.0f);
    harness.frames(3);
    const Vec2 track = picker_road::centreOf(*a.slider.get());
    // Drags from the middle of the track 60 pixels to the right over several frames, which is why
    // the slider must end above 0.5.
    harness.mouseDrag(track, track + Vec2(60.0f, 0.0f), 4);
    EXPECT_TRUE(a.isStop);
    EXPECT_FLOAT_EQ(player.speed(), 0.0f);
    // The whole part of normalizedTime counts finished loops, so the remainder is compared with
    // the slider: 2.6 stands for 0.6 of the clip.
    EXPECT_NEAR(std::fmod(player.status(0).normalizedTime, 1.0f), a.slider->value(), 1e-4f);
    EXPECT_GT(a.slider->value(), 0.5f);
}

TEST_F(AnimationTest, KeepingARecordsOneStepForAFigureAndNoneForAnAnimal) {
    gestoMainManager& m = open();
    gestoModelController& figure = posedFigureInAnimation(m);
    const std::vector<Vec3> before = joints(figure);
    clickSlot(m, 0);
    // Plays far enough into the clip for the kept pose to differ from the starting one.
    harness.frames(12);
    clickClipPanel(m, "ButtonShowControls");
    const std::size_t steps = m.myWorkHitoryList.size();
    clickControl(m, "ButtonKeep");
    EXPECT_FALSE(inAnimation(m));
    // Keeping adds exactly one step however many frames were played, so a single undo returns to
    // the pose from before the clip.
    ASSERT_EQ(m.myWorkHitoryList.size(), steps + 1);
    EXPECT_EQ(m.myWorkHitoryList.back().workType, HistoryType::setPresetModel);
    const std::vector<Vec3> kept = joints(figure);
    EXPECT_FALSE(samePose(kept, before)) << "the walking pose stays";
    m.UndoWork();
    EXPECT_TRUE(samePose(joints(figure), before));
    // Redo must bring back the captured pose itself, not restart the clip.
    m.RedoWork();
    EXPECT_TRUE(samePose(joints(figure), kept));

    loadShippedPack(m, eHorsePack);
    Ref<Node> made = m.LoadNewHorse(1, false, false, 0);
    ASSERT_TRUE(made);
    m.SetSelectHorse(made->component<gestoHorseController>()->uniqueID, false, true);
    // Counted after the horse has been made and selected, so steps recorded by those actions do
    // not disturb the comparison.
    const std::size_t animalSteps = m.myWorkHitoryList.size();
    clickAnimationButton(m);
    ASSERT_TRUE(inAnimation(m));
    ASSERT_EQ(clips(m).myTapList.size(), 1u);
    EXPECT_EQ(clips(m).myTapList[0]->_index, 3);
    clickSlot(m, 0);
    harness.frames(10);
    // Capturing leaves the mode for an animal too, but the history stays the same length, so there
    // is no undo step for it.
    animation(m).PoseCapture();
    EXPECT_FALSE(inAnimation(m));
    EXPECT_EQ(m.myWorkHitoryList.size(), animalSteps);
}

TEST_F(AnimationTest, EscapeInTheClipPanelShowsTheControlsAndStaysInTheMode) {
    gestoMainManager& m = open();
    posedFigureInAnimation(m);
    harness.frame();
    // Escape swaps the clip panel for the control panel instead of leaving the mode; ButtonClips
    // swaps them back, so one of the two is shown at either point.
    harness.pressKey(Key::Escape);
    harness.frames(2);
    EXPECT_TRUE(inAnimation(m));
    EXPECT_FALSE(clips(m).node().activeInTree());
    EXPECT_TRUE(animation(m).GroupControlPanel->activeInTree());
    clickControl(m, "ButtonClips");
    EXPECT_TRUE(clips(m).node().activeInTree());
    EXPECT_FALSE(animation(m).GroupControlPanel->activeInTree());
}

}  // namespace
