// Camera preset slots, clicked through from the top menu: the row's states and the top menu's
// visibility, empty labels on a fresh install, a saved view that survives a restart and comes
// back whole, an empty slot that loads nothing and a slot with only its saved flag.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"

#include "platform/fisheye.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/render_settings.h"
#include "platform/ui_grid.h"
#include "platform/ui_label.h"

using namespace plat;

namespace {

// Drives the slots through the top menu and reads what the user would see, the labels and visible
// buttons, beside the manager's state and the stored keys.
class CameraPresetsTest : public EditorTest {
protected:
    static GestoCameraPresetManager& presets(gestoMainManager& m) { return *m.myCameraPresetManager.get(); }
    // Searched below groupLayer1, so the names used in the clicks need to be unique just within
    // this group.
    static const Node* topButtons(const gestoMainManager& m) { return m.groupLayer1->findChild("GroupTopButtons"); }
    void clickTop(gestoMainManager& m, const std::string& name) {
        ASSERT_TRUE(clickWidget(picker_road::namedBelow(topButtons(m), name))) << name;
    }
    void clickSlot(gestoMainManager& m, int slot) {
        ASSERT_TRUE(clickWidget(picker_road::widgetIn(presets(m).saveSlotList[static_cast<std::size_t>(slot)].get())));
    }
    static std::string label(gestoMainManager& m, int slot) {
        const Node* n = presets(m).saveSlotList[static_cast<std::size_t>(slot)].get();
        // Reads the text on screen and not the stored date, so a label that was not refreshed is
        // noticed.
        return picker_road::widgetIn<ui::Label>(n)->text();
    }
    // True when every slot is visible, and also for an empty list, which is why the first test
    // checks the slot count. False means at least one slot is hidden.
    static bool rowShown(gestoMainManager& m) {
        for (const Ref<Node>& slot : presets(m).saveSlotList)
            if (!slot->activeInTree()) return false;
        return true;
    }
    // The shown buttons of the top menu, those of its button rows one by one.
    static std::vector<std::string> shownTopButtons(const gestoMainManager& m) {
        std::vector<std::string> names;
        const auto add = [&names](const Node& n) {
            if (n.ownActive()) names.push_back(n.name());
        };
        for (const Ref<Node>& child : topButtons(m)->children()) {
            // A child without a grid counts as a button itself. For a grid row its buttons are
            // looked at instead, each by its own active flag, so the row's name never appears in
            // the result.
            if (!child->component<ui::Grid>()) {
                add(*child.get());
                continue;
            }
            for (const Ref<Node>& button : child->children()) add(*button.get());
        }
        return names;
    }
};

TEST_F(CameraPresetsTest, EachTopButtonTogglesItsOwnRowAndHidesTheRestOfTheMenu) {
    gestoMainManager& m = open();
    GestoCameraPresetManager& p = presets(m);
    ASSERT_GE(p.saveSlotList.size(), 3u);
    // The manager finds its own two buttons by position in this list, so reordering the menu would
    // make it keep the wrong one visible.
    EXPECT_EQ(p.TopMenuList[5]->name(), "ButtonSaveCamera");
    EXPECT_EQ(p.TopMenuList[6]->name(), "ButtonLoadCamera");
    // The menu as it stands before any click; closing a row must give back exactly these names in
    // this order.
    const std::vector<std::string> all = shownTopButtons(m);
    EXPECT_FALSE(rowShown(m));

    clickTop(m, "ButtonSaveCamera");
    EXPECT_EQ(p.state, CameraPresetState::eSave);
    EXPECT_TRUE(rowShown(m));
    EXPECT_EQ(shownTopButtons(m), std::vector<std::string>{"ButtonSaveCamera"});
    for (std::size_t n = 0; n < p.saveSlotList.size(); ++n) EXPECT_EQ(label(m, static_cast<int>(n)), "EMPTY") << n;
    // A second click on the same button closes the row and puts the state back to eNone.
    clickTop(m, "ButtonSaveCamera");
    EXPECT_EQ(p.state, CameraPresetState::eNone);
    EXPECT_FALSE(p.saveSlotList[0]->ownActive());
    EXPECT_EQ(shownTopButtons(m), all);

    clickTop(m, "ButtonLoadCamera");
    EXPECT_EQ(p.state, CameraPresetState::eLoad);
    EXPECT_EQ(shownTopButtons(m), std::vector<std::string>{"ButtonLoadCamera"});
    // Slot 1 is empty, so this click loads nothing, and it must not close the row either.
    clickSlot(m, 1);
    EXPECT_EQ(p.state, CameraPresetState::eLoad) << "slot clicks keep the row open";
    clickTop(m, "ButtonLoadCamera");
    EXPECT_EQ(shownTopButtons(m), all);
}

TEST_F(CameraPresetsTest, ASavedViewSurvivesARestartAndComesBackWhole) {
    gestoMainManager& m = open();
    // The values differ from what a slot without data would give: a field of view of 41 and not
    // 45, a lens value of 0.4 and not 1, shadows at 120 and not 40. A key that was not saved
    // therefore shows up after loading.
    m.SetCameraState({1.0f, 2.0f, -7.0f}, {0.5f, 1.5f, 0.0f});
    m.SetFov(41.0f);
    m.SetFishEyeLens(true, 0.4f);
    m.myOptionData.bHasShadow = true;
    m.myOptionData.ShadowDistance = 120.0f;
    clickTop(m, "ButtonSaveCamera");
    clickSlot(m, 2);
    const std::string date = label(m, 2);
    // Two lines of five characters with a line break between them, such as "01/01\n00:00": 5 + 1 +
    // 5 = 11. The separators sit at 2, 5 and 8.
    EXPECT_EQ(date.size(), 11u);
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '\n');
    EXPECT_EQ(date[8], ':');
    // Saving into slot 2 must leave its neighbour untouched.
    EXPECT_EQ(label(m, 1), "EMPTY");

    // The store was committed: a new run (closing the store without a commit) still has the keys.
    gestoMainManager& again = restart();
    SecurePrefs& store = prefs();
    // The key names are spelled out because saved views depend on them: renaming one in the
    // manager would lose that value for slots already stored.
    EXPECT_TRUE(store.readBool("customCam_Slot_2_isSavedFile", false));
    EXPECT_TRUE(sameVector(store.readVec3("customCam_Slot_2_pos", Vec3(0.0f)), {1.0f, 2.0f, -7.0f}));
    EXPECT_TRUE(sameVector(store.readVec3("customCam_Slot_2_targetPos", Vec3(0.0f)), {0.5f, 1.5f, 0.0f}));
    EXPECT_FLOAT_EQ(store.readFloat("customCam_Slot_2_fov", 0.0f), 41.0f);
    EXPECT_TRUE(store.readBool("customCam_Slot_2_isFishLens", false));
    EXPECT_FLOAT_EQ(store.readFloat("customCam_Slot_2_FishValue", 0.0f), 0.4f);
    EXPECT_TRUE(store.readBool("customCam_Slot_2_bHasShadow", false));
    EXPECT_FLOAT_EQ(store.readFloat("customCam_Slot_2_ShadowDist", 0.0f), 120.0f);
    EXPECT_EQ(store.readString("customCam_Slot_2_SaveDate", ""), date);

    // Moves the camera and the field of view away first, so that the loaded values cannot be left
    // over from the state before.
    again.SetCameraState({0.0f, 3.0f, 9.0f}, {0.0f, 1.0f, 0.0f});
    again.SetFov(30.0f);
    clickTop(again, "ButtonLoadCamera");
    EXPECT_EQ(label(again, 2), date);
    clickSlot(again, 2);
    EXPECT_TRUE(sameVector(again.GetCameraPos(), {1.0f, 2.0f, -7.0f}));
    EXPECT_TRUE(sameVector(again.GetCameraPivotPos(), {0.5f, 1.5f, 0.0f}));
    EXPECT_FLOAT_EQ(again.myOptionData.FOV, 41.0f);
    // The option and the real camera are checked separately, since storing the number alone would
    // not change the picture.
    EXPECT_FLOAT_EQ(render::mainCamera()->verticalFov(), 41.0f);
    EXPECT_TRUE(again.isEnableFishEYEMode());
    EXPECT_FLOAT_EQ(again.GetFishEyeLensValue(), 0.4f);
    EXPECT_TRUE(again.FishEyeController->enabled());
    EXPECT_TRUE(render::settings().shadows());
    EXPECT_FLOAT_EQ(render::settings().shadowDistance(), 120.0f);
}

TEST_F(CameraPresetsTest, AnEmptySlotLoadsNothingAndAFlagOnlySlotAppliesTheDefaults) {
    gestoMainManager& m = open();
    m.SetCameraState({1.0f, 2.0f, -7.0f}, {0.5f, 1.5f, 0.0f});
    m.SetFov(35.0f);
    clickTop(m, "ButtonLoadCamera");
    // An empty slot must not apply defaults: the camera and the field of view set above have to
    // stay.
    clickSlot(m, 0);
    EXPECT_TRUE(sameVector(m.GetCameraPos(), {1.0f, 2.0f, -7.0f}));
    EXPECT_FLOAT_EQ(m.myOptionData.FOV, 35.0f);
    EXPECT_EQ(label(m, 0), "EMPTY");

    // Writes the flag alone, so loading slot 1 has to fall back to a default for every other key.
    prefs().writeBool("customCam_Slot_1_isSavedFile", true);
    // Switched on beforehand, because the default is off: loading has to turn the lens off
    // actively and put its value back to 1.
    m.SetFishEyeLens(true, 0.5f);
    clickSlot(m, 1);
    // Without a stored date the label shows "00:00" and not "EMPTY", since the flag marks the slot
    // as used.
    EXPECT_EQ(label(m, 1), "00:00");
    EXPECT_TRUE(sameVector(m.GetCameraPos(), Vec3(0.0f)));
    EXPECT_TRUE(sameVector(m.GetCameraPivotPos(), Vec3(0.0f)));
    // The fallbacks are 45 for the field of view, the origin for both camera points, and no
    // shadows with a distance of 40.
    EXPECT_FLOAT_EQ(m.myOptionData.FOV, 45.0f);
    EXPECT_FALSE(m.isEnableFishEYEMode());
    EXPECT_FLOAT_EQ(m.GetFishEyeLensValue(), 1.0f);
    EXPECT_FALSE(render::settings().shadows());
    EXPECT_FLOAT_EQ(render::settings().shadowDistance(), 40.0f);
}

TEST_F(CameraPresetsTest, SavingOverAUsedSlotReplacesItsDate) {
    gestoMainManager& m = open();
    // Prepares a used slot directly in the store, with a fixed date that can be told apart from
    // the one written by the click.
    prefs().writeBool("customCam_Slot_0_isSavedFile", true);
    prefs().writeString("customCam_Slot_0_SaveDate", "01/01\n00:00");
    clickTop(m, "ButtonSaveCamera");
    EXPECT_EQ(label(m, 0), "01/01\n00:00");
    clickSlot(m, 0);
    // The label must change at once, while the row is still open, and the new date has to keep the
    // form of eleven characters.
    EXPECT_NE(label(m, 0), "01/01\n00:00");
    EXPECT_EQ(label(m, 0).size(), 11u);
}

}  // namespace
