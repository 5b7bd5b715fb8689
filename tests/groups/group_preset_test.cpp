// Group presets: the shipped table, a preset placed from the preset page as one undo step, the
// tab switch clearing the choice, a category's packs fetched before the placement, and every
// shipped preset drawn headless into one sheet kept as an artefact.
#include "group_fixture.h"

#include "online/dlc_asset_index.h"
#include "platform/render.h"
#include "platform/testing/pictures.h"

#include <set>

using namespace plat;

namespace {

// Checks group presets from the parsed table through the popup to the placed folder. The
// interactive tests open the preset page, choose a tab and a slot and accept, then read the result
// from the manager: the new folder, the history, the toast and the download reservation. Tabs and
// slots are addressed by position, which is also the index into dbGroupPresets and into a
// category's children. A separate fixture with a GL context places the shipped presets in turn,
// frames each with the camera and collects the pictures in one sheet.
class GroupPresetTest : public GroupTest {
protected:
    void openPresetPage() {
        openByRoad();
        clickPopup("ButtonLoadPresetMode");
        ASSERT_TRUE(popup().depth2->ownActive());
    }
    void clickTab(int position) { clickNode(popup().myPresetTabs.at(static_cast<std::size_t>(position))->nodeRef().get()); }
    void clickPresetSlot(int position) {
        clickNode(popup().myPresetSlots.at(static_cast<std::size_t>(position))->nodeRef().get());
    }
};

TEST_F(GroupPresetTest, TheShippedTableHasPresetsWorthPlacing) {
    const std::vector<GroupPresetInfo>& categories = groupPresetCategories();
    // Lower bounds, here and for the preset total, let the table grow without changing the test.
    ASSERT_GE(categories.size(), 4u);
    int presets = 0;
    std::set<std::string> icons;
    for (const GroupPresetInfo& c : categories) {
        // "None" stands for an index that has no text, which would leave the tab without a usable
        // title.
        EXPECT_NE(m->GetXmlString(c.name_Index), "None") << c.iconName;
        for (int s = 0; s < c.GetChildCount(); ++s) {
            ++presets;
            // The set spans the categories, so two presets sharing an icon name fail even when
            // they are in different tabs.
            EXPECT_TRUE(icons.insert(groupPresetIconName(c, s)).second);
            const GestoGroupPresetController& p = *c.GetChildData(s);
            EXPECT_GE(p.HumanModels.size(), 2u) << p.name;
        }
    }
    EXPECT_GE(presets, 12);
    // Icon numbers count from one with two digits, so position 0 ends in 01.
    EXPECT_EQ(groupPresetIconName(categories[0], 0), categories[0].iconName + "01");
    // A negative name index is refused even though the text is valid JSON; the next line covers
    // text that is not JSON.
    EXPECT_FALSE(parseGroupPresets("{\"categories\":[{\"name_Index\":-1}]}", "test"));
    EXPECT_FALSE(parseGroupPresets("not json", "test"));
}

TEST_F(GroupPresetTest, APresetIsPlacedFromThePresetPageAsOneStep) {
    openPresetPage();
    ASSERT_EQ(popup().myPresetTabs.size(), m->dbGroupPresets.size());
    EXPECT_EQ(popup().myPresetTabs[0]->labelTitle->text(), m->GetXmlString(m->dbGroupPresets[0].name_Index));
    // The first tab starts as the chosen one, marked by the background ending in 02, while the
    // others have 01.
    EXPECT_EQ(popup().myPresetTabs[0]->sprBackground->spriteName(), "Img_GestoUI_TabBackground_02");
    EXPECT_EQ(popup().myPresetTabs[1]->sprBackground->spriteName(), "Img_GestoUI_TabBackground_01");
    clickTab(1);
    const GroupPresetInfo& category = m->dbGroupPresets[1];
    ASSERT_EQ(static_cast<int>(popup().myPresetSlots.size()), category.GetChildCount());
    EXPECT_EQ(popup().myPresetSlots[0]->SpriteName(), groupPresetIconName(category, 0));
    // A tab alone chooses nothing, so there is no accept button until a slot has been clicked.
    EXPECT_FALSE(offered("ButtonAcceptPreset"));
    clickPresetSlot(1);
    EXPECT_TRUE(offered("ButtonAcceptPreset"));
    EXPECT_TRUE(offered("Preview"));
    EXPECT_EQ(popup().sprSelectedThumbnail->spriteName(), groupPresetIconName(category, 1));

    // The history is cleared and the snapshot taken after the clicks through the pages, so the
    // step and the differences found below belong to the placement alone.
    m->ClearHistoryBuffer();
    const FolderScene before = scene();
    clearToast(*m);
    clickPopup("ButtonAcceptPreset");
    const GestoGroupPresetController& preset = *category.GetChildData(1);
    const GestoFolderController& placed = lastFolder();
    EXPECT_EQ(placed.GetModelCount(), static_cast<int>(preset.HumanModels.size()));
    EXPECT_EQ(placed.GetPropCount(), static_cast<int>(preset.Props.size()));
    // The toast was cleared before the click, so an empty text means the preset was placed without
    // a message.
    EXPECT_EQ(toastText(*m), "");
    ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::copyGroupFull);
    // A figure stands where the preset puts it, in the pose it names.
    const gestoModelController* first = m->GetModelController(placed.myChildrenList.front().uniqueID).get();
    // Relies on the folder's first child being the preset's first figure, which is what the index
    // 0 below stands for.
    ASSERT_NE(first, nullptr);
    // Preset positions are relative to the folder, so the local position is the one to compare.
    EXPECT_TRUE(FolderScene::near(first->node().localPosition(), preset.HumanModels[0].myPosition));
    const PresetJointPose& named = preset.HumanModels[0].myJointList.back();
    Ref<Node> expected = Node::create("expected");
    expected->setLocalEuler(named.euler);
    // The preset names joints without the "Rot_" prefix. Its Euler angles go through a helper node
    // so that rotations are compared, since different angles can describe the same turn.
    EXPECT_TRUE(FolderScene::near(first->GetJointAtName("Rot_" + named.joint)->localRotation(), expected->localRotation()))
        << named.joint;
    destroy(expected);

    const FolderScene after = scene();
    m->UndoWork();
    harness.frame();
    EXPECT_EQ(scene().differenceTo(before), "");
    m->RedoWork();
    harness.frame();
    EXPECT_EQ(scene().differenceTo(after), "");

    // Another tab clears the choice.
    clickTab(0);
    // The accept button, the preview and the stored position must go together; a position left
    // from tab 1 would point into another category's presets.
    EXPECT_FALSE(offered("ButtonAcceptPreset"));
    EXPECT_FALSE(offered("Preview"));
    EXPECT_EQ(popup().curSelectedPresetSlot, -1);
    EXPECT_EQ(popup().myPresetTabs[0]->sprBackground->spriteName(), "Img_GestoUI_TabBackground_02");
}

TEST_F(GroupPresetTest, TheShortcutOpensThePresetPageAndBackCloses) {
    m->OnClickOpenPresetGroup();
    ASSERT_TRUE(popup().isShown());
    EXPECT_TRUE(popup().depth2->ownActive());
    EXPECT_TRUE(popup().isShortCutMode);
    // Opened by the shortcut, the page has no first page to go back to, so Back closes the popup.
    clickPopup("ButtonBackPreset");
    EXPECT_FALSE(popup().isShown());
}

TEST_F(GroupPresetTest, ACategorysMissingPacksAreFetchedAndThenThePresetIsPlaced) {
    GroupPresetInfo riders;
    riders.name_Index = 678;
    riders.iconName = "Img_GroupPreset_Test_";
    // Two packs are asked for, so that the queue has a step in the middle where nothing may be
    // placed yet.
    riders.needHorsePack = true;
    riders.needVehiclePack = true;
    GestoGroupPresetController& preset = riders.myPresetChildren.emplace_back();
    GroupPresetHuman& h = preset.HumanModels.emplace_back();
    h.modelType = 1;
    GroupPresetVehicle& v = preset.Vehicles.emplace_back();
    v.vehicleType = kVehicleType;
    v.Position = {1.5f, 0.0f, 0.0f};
    // The category is copied into the table, so it has to be filled in before this line, and it
    // has to be there before the page is opened to get a tab.
    m->dbGroupPresets.push_back(riders);
    const int category = static_cast<int>(m->dbGroupPresets.size()) - 1;
    std::optional<ContentBundle> horses = std::move(m->myDownloadedBundle[eHorsePack]);
    std::optional<ContentBundle> bicycles = std::move(m->myDownloadedBundle[eVehiclePack1]);
    // An optional that was moved from still counts as holding a value; without the reset the pack
    // would look present.
    m->myDownloadedBundle[eHorsePack].reset();
    m->myDownloadedBundle[eVehiclePack1].reset();

    openPresetPage();
    clickTab(category);
    clickPresetSlot(0);
    const std::size_t folders = m->myLoadedFolderList.size();
    clickPopup("ButtonAcceptPreset");
    EXPECT_EQ(m->myLoadedFolderList.size(), folders);
    // The queue holds the horse pack first and the vehicle pack second, and the successes below
    // arrive in that order.
    EXPECT_EQ(m->reservedDownloadQueue, (std::vector<int>{eHorsePack, eVehiclePack1}));
    EXPECT_EQ(m->reservedAction_Sub, ReserveAfterDownloadState::eContinueDownloadGroupPreset);
    // Category and slot position are kept so that the placement can go on after the downloads
    // without the popup's choice.
    EXPECT_EQ(m->reservedAction_SlotNum, category);
    EXPECT_EQ(m->reservedAction_SlotNum2, 0);
    // Each download's success moves the queue on; after the last the preset is placed.
    m->myDownloadedBundle[eHorsePack] = std::move(horses);
    m->ExcuteReservedAction();
    // One pack is there and the cursor points at the second, so the folder count must not have
    // changed.
    EXPECT_EQ(m->reservedDownloadCursor, 1);
    EXPECT_EQ(m->myLoadedFolderList.size(), folders);
    m->myDownloadedBundle[eVehiclePack1] = std::move(bicycles);
    m->ExcuteReservedAction();
    ASSERT_EQ(m->myLoadedFolderList.size(), folders + 1);
    EXPECT_EQ(lastFolder().GetVehicleCount(), 1);
    EXPECT_EQ(lastFolder().GetModelCount(), 1);
    // With the packs there the check is true at once and changes no reservation.
    EXPECT_TRUE(m->CheckDLCForGroupPreset(category, 0));
    // The category has a single preset, so position 5 is out of range; a category of -1 is refused
    // in the same way.
    EXPECT_FALSE(m->LoadGroupPresetData(category, 5));
    EXPECT_FALSE(m->LoadGroupPresetData(-1, 0));
}

class GroupPresetPictureTest : public EditorTest {
protected:
    // This fixture asks the harness for a GL context, which the picture test needs in order to
    // draw.
    GroupPresetPictureTest() : EditorTest(plat::testing::Harness::Render::Gl) {}
};

// The whole preset as the icon step frames it: from the front, a little to the side and above.
void frameOn(const Node& folder) {
    // Stays empty until a mesh has been found, which lets the function leave the camera alone for
    // a folder with nothing to draw.
    std::optional<Aabb> bounds;
    for (RendererBase* r : const_cast<Node&>(folder).componentsInSubtree<RendererBase>(Include::ActiveOnly)) {
        const Asset<Mesh> mesh = r->mesh();
        if (!r->enabled() || !mesh || mesh->positions.empty()) continue;
        const Aabb local = mesh->bounds();
        // The bits of the index choose min or max for x, y and z: corner 5 is binary 101, so
        // max.x, min.y, max.z. A turned box can have its outermost world point at any of its eight
        // corners.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                         (corner & 4) ? local.max.z : local.min.z);
            const Vec3 w = r->node().localToWorldPoint(p);
            bounds = bounds ? Aabb{glm::min(bounds->min, w), glm::max(bounds->max, w)} : Aabb{w, w};
        }
    }
    Camera* camera = render::mainCamera();
    if (!bounds || !camera) return;
    // A sphere of radius r fits a cone of half angle 15 degrees at distance r / sin(15), so radius
    // 1 gives about 3.86. The 15 is half the field of view set below, so the two must change
    // together. The 0.01 floor keeps the camera off the centre when the bounds have no size.
    const float distance = std::max(glm::length(bounds->extents()), 0.01f) / std::sin(glm::radians(15.0f));
    camera->setVerticalFov(30.0f);
    camera->node().setWorldPosition(bounds->center() + glm::normalize(Vec3(0.45f, 0.3f, 1.0f)) * distance);
    camera->node().lookAt(bounds->center());
}

TEST_F(GroupPresetPictureTest, EveryShippedPresetPlacesAllItsMembers) {
    if (!harness.rendering()) GTEST_SKIP() << "no GL context";
    gestoMainManager& m = open();
    // The interface is kept out of the pictures, and the orbit script is disabled so that it does
    // not drive the camera that frameOn places.
    ui::setCameraEnabled(false);
    if (TactraOrbitScript* orbit = m.gestureCameraConroller.get()) orbit->setEnabled(false);
    constexpr int kCell = 320, kColumns = 4;
    std::vector<Image> shots;
    for (int c = 0; c < static_cast<int>(m.dbGroupPresets.size()); ++c) {
        const GroupPresetInfo& category = m.dbGroupPresets[static_cast<std::size_t>(c)];
        for (int s = 0; s < category.GetChildCount(); ++s) {
            const GestoGroupPresetController& preset = *category.GetChildData(s);
            SCOPED_TRACE(preset.name);
            // A new project for each preset keeps the members of the one before out of the picture
            // and out of the object limits.
            m.onProcessNewProject();
            harness.frame();
            ASSERT_TRUE(m.LoadGroupPresetData(c, s));
            harness.frame();
            m.DeselectAllObjects();
            const GestoFolderController& f = *m.myLoadedFolderList.back().get();
            EXPECT_EQ(f.GetModelCount(), static_cast<int>(preset.HumanModels.size()));
            EXPECT_EQ(f.GetPropCount(), static_cast<int>(preset.Props.size()));
            frameOn(f.node());
            shots.push_back(plat::testing::drawFrame(harness).resized(kCell, kCell));
        }
    }
    // Division rounded up: 13 pictures give (13 + 3) / 4 = 4 rows, and 12 give 15 / 4 = 3.
    const int rows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
    // At least one row is kept, so the image has a height even without pictures.
    Image sheet(kColumns * kCell, std::max(rows, 1) * kCell, PixelFormat::Rgb24);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // Picture 5 goes to column 5 % 4 = 1 and row 5 / 4 = 1, so x and top are both 320. The
        // copy below subtracts top from the sheet's height, which gives the first row the highest
        // y values.
        const int x = static_cast<int>(i % kColumns) * kCell, top = static_cast<int>(i / kColumns) * kCell;
        for (int py = 0; py < kCell; ++py)
            for (int px = 0; px < kCell; ++px) sheet.setPixel(x + px, sheet.height() - top - kCell + py, shots[i].pixel(px, py));
    }
    plat::testing::keepArtifact(sheet, "group_presets.png");
    ui::setCameraEnabled(true);
}

}  // namespace
