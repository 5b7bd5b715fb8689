// Group slots driven through the group popup: a folder of every kind saved and placed again with
// the same local places under a scaled and turned folder, one undo step with exact undo and redo,
// the thumbnail frame, the overwrite question, the limits, a damaged slot, the pack check and the
// load at the end of its queue, the popup's pages and the folder choice.
#include "group_fixture.h"

#include "online/dlc_asset_index.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/prefs.h"

#include <set>

using namespace plat;

namespace {

// Drives group slots through the popup's own buttons and then compares folders, scene snapshots
// and stored keys. A save writes the slot's values at once but takes its thumbnail at the end of
// the frame, so a frame has to run before the picture is read or another save is started. A load
// adds a new folder with new members under new ids, and the helpers here match those members to
// the saved ones by kind and local place. Tests that need a damaged slot save a good one first and
// then overwrite single keys.
struct Local {
    Vec3 position, scale;
    Quat rotation;
};

Local localOf(const Node& n) { return {n.localPosition(), n.localScale(), n.localRotation()}; }

// Compared within the tolerance of near(), since the values have been through storage.
bool same(const Local& a, const Local& b) {
    return FolderScene::near(a.position, b.position) && FolderScene::near(a.scale, b.scale) &&
           FolderScene::near(a.rotation, b.rotation);
}

class GroupSceneTest : public GroupTest {
protected:
    // The node of a folder's child.
    Node* child(const GestoGroupItem& item) {
        // Ids are looked up per kind, so the category has to choose the list before the id means
        // anything.
        switch (item.category) {
            case ModelCategory::eHuman: return &m->GetModelController(item.uniqueID)->node();
            case ModelCategory::eProps: return &m->GetPropController(item.uniqueID)->node();
            case ModelCategory::eHorse: return &m->GetHorseController(item.uniqueID)->node();
            case ModelCategory::eDragon: return &m->GetDragonController(item.uniqueID)->node();
            case ModelCategory::eVehicle: return &m->GetVehicleController(item.uniqueID)->node();
            case ModelCategory::eDino: return &m->GetDinoController(item.uniqueID)->node();
            default: return nullptr;
        }
    }
    // Each child's local place by kind, in the folder's order.
    std::vector<std::pair<ModelCategory, Local>> membersOf(const GestoFolderController& f) {
        std::vector<std::pair<ModelCategory, Local>> out;
        for (const GestoGroupItem& item : f.myChildrenList)
            if (Node* n = child(item)) out.push_back({item.category, localOf(*n)});
        // Sorting by kind removes differences in the order of kinds between the source and the
        // loaded folder. The sort is stable, so members of one kind stay in folder order and can
        // be paired by index.
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    }
    std::set<std::string> ids() const {
        std::set<std::string> out;
        // The check is the insert itself, which fails on a key seen before; the callers below
        // ignore the returned set.
        for (const FolderScene::Object& o : scene().objects) EXPECT_TRUE(out.insert(o.key).second) << "twice: " << o.key;
        return out;
    }
};

TEST_F(GroupSceneTest, AFolderOfEveryKindComesBackWithItsLocalPlaces) {
    GestoFolderController& source = folderWithEverything();
    // An uneven folder scale shows whether places are stored relative to the folder: members saved
    // with world values would come back displaced and resized.
    source.node().setLocalScale({2.0f, 1.5f, 2.0f});
    // A figure joint and a horse joint are turned away from rest, so that a load that drops the
    // pose is noticed.
    figure->myJointsList[3]->setLocalEuler({10.0f, 20.0f, 30.0f});
    horse->myJointList[2]->setLocalEuler({0.0f, 15.0f, 0.0f});
    const auto saved = membersOf(source);
    ASSERT_EQ(saved.size(), 6u);
    saveByRoad(source, 2);
    SecurePrefs& p = prefs();
    // The keys are read directly, so a fault in the save shows up here and not as a failed load
    // further down.
    EXPECT_TRUE(p.readBool(storage::groupKey(2, "isSavedData"), false));
    EXPECT_EQ(p.readInt(storage::groupKey(2, "cntObjects"), 0), 6);
    EXPECT_EQ(p.readInt(storage::groupKey(2, "cntHorse"), 0), 1);
    EXPECT_NE(p.readString(storage::groupKey(2, "SaveSlotDescription"), "").find(" Objects : 6"), std::string::npos);
    EXPECT_FALSE(p.readBytes(storage::groupThumbnailKey(2)).empty());
    // The slot shows the new description and its thumbnail at once.
    EXPECT_TRUE(popup().mySlots[2]->texThumbnail->node().activeInTree());
    EXPECT_NE(popup().labelSelectedDesc->text().find(" Objects : 6"), std::string::npos);
    // The popup has to be closed because loadByRoad starts from the lower menu, which is hidden
    // while the popup is open.
    popup().Close();

    const std::size_t folders = m->myLoadedFolderList.size();
    loadByRoad(2);
    ASSERT_EQ(m->myLoadedFolderList.size(), folders + 1);
    GestoFolderController& placed = lastFolder();
    EXPECT_NE(placed.UniqueID, source.UniqueID);
    // The folder's scale and turn have to match as well, since equal local places under a
    // different folder would look different in the world.
    EXPECT_TRUE(FolderScene::near(placed.node().localScale(), source.node().localScale()));
    EXPECT_TRUE(FolderScene::near(placed.node().worldRotation(), source.node().worldRotation()));
    const auto loaded = membersOf(placed);
    ASSERT_EQ(loaded.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(loaded[i].first, saved[i].first);
        EXPECT_TRUE(same(loaded[i].second, saved[i].second)) << "member " << i;
    }
    // New objects are appended to the loaded lists, so the last figure and the last horse are the
    // copies.
    const gestoModelController* figureCopy = m->myLoadedModelList.back().get();
    EXPECT_LT(distance(figureCopy->myJointsList[3]->localEuler(), figure->myJointsList[3]->localEuler()), 1e-3f);
    const gestoHorseController* horseCopy = m->myLoadedHorseList.back().get();
    EXPECT_LT(distance(horseCopy->myJointList[2]->localEuler(), horse->myJointList[2]->localEuler()), 1e-3f);
    EXPECT_EQ(m->myLoadedDinoList.back()->dinoTypeID, kDinoType);
    EXPECT_EQ(m->myLoadedVehicleList.back()->bikeID, kVehicleType);
    EXPECT_TRUE(popup().isShown()) << "the popup stays open after a load";
}

TEST_F(GroupSceneTest, APlacedGroupIsOneStepWithExactUndoAndRedo) {
    saveByRoad(folderWithEverything(), 0);
    popup().Close();
    // Clearing here keeps the steps of the setup out of the count, so the single step below is the
    // load.
    m->ClearHistoryBuffer();
    const FolderScene before = scene();
    clearToast(*m);
    loadByRoad(0);
    EXPECT_EQ(toastText(*m), "") << "members are placed without toasts of their own";
    ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::copyGroupFull);
    const FolderScene after = scene();
    // The saved folder has six members, one of each kind, and the originals stay in the scene.
    EXPECT_EQ(after.objects.size(), before.objects.size() + 6);
    ids();

    m->UndoWork();
    harness.frame();
    EXPECT_EQ(scene().differenceTo(before), "");
    m->RedoWork();
    harness.frame();
    // The comparison with the first result means that redo has to bring the members back with the
    // ids they had, not just with the same places.
    EXPECT_EQ(scene().differenceTo(after), "");
    ids();
    // Loaded twice: two folders, every member under a new id.
    popup().Close();
    loadByRoad(0);
    // Another six come from the second load, so a load does not use up or replace an earlier one.
    EXPECT_EQ(scene().objects.size(), after.objects.size() + 6);
    ids();
}

TEST_F(GroupSceneTest, TheThumbnailShowsTheMembersAloneAndPutsBackWhatWasShown) {
    GestoFolderController& f = makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(1.0f));
    m->AddChild_Folder(static_cast<int>(ModelCategory::eHuman), f.UniqueID, figure->uniqueID, false, true);
    prop->node().setActive(false);  // hidden by the user before the save
    m->SetSelectFolder(f.UniqueID, false, true);
    harness.frame();
    clickIn(m->groupLayer1, "ButtonSaveGroup");
    clickSaveSlot(1);
    // Saved by a direct call because the Save helper would also run the frame, and the state in
    // between could not be seen.
    m->SaveGroupData(1, f.UniqueID);
    // Until the end of the frame only the folder's figure shows, without the interface.
    EXPECT_TRUE(m->isGroupThumbnailPending);
    EXPECT_TRUE(figure->node().activeInTree());
    EXPECT_FALSE(horse->node().activeInTree());
    EXPECT_FALSE(vehicle->node().activeInTree());
    EXPECT_FALSE(ui::cameraEnabled());
    // A second save meanwhile is refused.
    prefs().writeBool(storage::groupKey(4, "isSavedData"), false);
    // While the first picture is pending the second save is dropped as a whole: the flag of slot
    // 4, just set to false, stays false.
    m->SaveGroupData(4, f.UniqueID);
    EXPECT_FALSE(prefs().readBool(storage::groupKey(4, "isSavedData"), false));
    // The end of this frame takes the picture, shows the hidden objects again and clears the
    // pending flag.
    harness.frame();
    EXPECT_FALSE(m->isGroupThumbnailPending);
    EXPECT_TRUE(ui::cameraEnabled());
    EXPECT_TRUE(horse->node().activeInTree());
    EXPECT_TRUE(vehicle->node().activeInTree());
    // The prop was hidden before the save, so showing everything again after the picture would be
    // wrong; the earlier state has to be remembered.
    EXPECT_FALSE(prop->node().ownActive()) << "an object hidden before stays hidden";
    const std::optional<Image> picture = Image::decode(prefs().readBytes(storage::groupThumbnailKey(1)));
    ASSERT_TRUE(picture);
    // The thumbnail has a fixed size of 170 by 170, whatever the size of the screen.
    EXPECT_EQ(picture->width(), 170);
    EXPECT_EQ(picture->height(), 170);
}

TEST_F(GroupSceneTest, SavingOverAGroupAsksFirstAndAFolderGoneKeepsNoPicture) {
    GestoFolderController& f = folderWithEverything();
    saveByRoad(f, 3);
    const std::string first = prefs().readString(storage::groupKey(3, "SaveSlotDescription"), "");
    // Fewer members now: the question first, then the save after Yes.
    m->RemoveChild_Folder(static_cast<int>(ModelCategory::eProps), f.UniqueID, prop->uniqueID, false);
    clickSaveSlot(3);
    clickPopup("ButtonAcceptSave");
    ASSERT_TRUE(m->popupManager->node().activeInTree());
    // The slot still counts six members while the folder has five, so nothing was written before
    // the answer.
    EXPECT_EQ(prefs().readInt(storage::groupKey(3, "cntObjects"), 0), 6);
    clickIn(m->popupManager->nodeRef(), "Yes");
    // This frame finishes the thumbnail; without it the next save would meet a pending picture and
    // be refused.
    harness.frame();
    EXPECT_EQ(prefs().readInt(storage::groupKey(3, "cntObjects"), 0), 5);
    EXPECT_EQ(prefs().readInt(storage::groupKey(3, "cntProp"), 0), 0);

    // The folder deleted between the save and its thumbnail: the old picture is not replaced.
    prefs().writeBytes(storage::groupThumbnailKey(3), Bytes{1, 2, 3});
    // The three marker bytes are no picture, so finding them unchanged later proves that no
    // thumbnail was written over them.
    m->SaveGroupData(3, f.UniqueID);
    // The folder goes before the frame ends, so the pending thumbnail finds nothing to show.
    m->DeleteGroup(m->GetFolderController(f.UniqueID), false);
    harness.frame();
    EXPECT_EQ(prefs().readBytes(storage::groupThumbnailKey(3)), (Bytes{1, 2, 3}));
    // The flag has to be cleared even though no picture was taken, or later saves would be
    // refused.
    EXPECT_FALSE(m->isGroupThumbnailPending);
}

TEST_F(GroupSceneTest, LimitsRefuseTheWholeGroupWithAToast) {
    // The slot is filled while there is still room; empty folders then bring the scene to the
    // folder limit.
    saveByRoad(folderWithEverything(), 0);
    popup().Close();
    while (m->myLoadedFolderList.size() < gestoMainManager::limitCountFolder) makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(1.0f));
    m->ClearHistoryBuffer();
    const FolderScene before = scene();
    clearToast(*m);
    loadByRoad(0);
    EXPECT_EQ(toastText(*m), m->GetXmlString(164));
    // The limit is checked before anything is placed, so a refused load leaves no half group
    // behind.
    EXPECT_EQ(scene().differenceTo(before), "");
    EXPECT_TRUE(m->myWorkHitoryList.empty());

    // Room for a folder but not for the figures.
    m->DeleteGroup_GroupOnly(m->myLoadedFolderList.back()->UniqueID, false);
    // The slot now claims as many figures as the limit allows, and the scene already has one, so
    // the sum is over the limit. The check goes by the stored count, not by the figures the slot
    // could really supply.
    prefs().writeInt(storage::groupKey(0, "cntModel"), gestoMainManager::limitCountHuman);
    clearToast(*m);
    EXPECT_FALSE(m->LoadGroupData(0));
    EXPECT_EQ(toastText(*m), m->GetXmlString(164));
}

TEST_F(GroupSceneTest, ADamagedSlotPlacesWhatItCanAndSaysSo) {
    saveByRoad(folderWithEverything(), 5);
    popup().Close();
    SecurePrefs& p = prefs();
    // Three figures are claimed: entry 0 is the saved one, entry 1 gets a model that does not
    // exist and entry 2 gets a valid model but few other keys. Two of the three can be placed.
    p.writeInt(storage::groupKey(5, "cntModel"), 3);
    p.writeInt(storage::groupMemberKey(5, 1, "model_ModelID"), 999);  // no such figure
    p.writeInt(storage::groupMemberKey(5, 2, "model_ModelID"), 1);
    // The joint count has to be bounded on reading, or this entry would ask for about a billion
    // joints.
    p.writeInt(storage::groupMemberKey(5, 2, "model_mainJoint_count"), 1 << 30);
    p.writeInt(storage::groupMemberKey(5, 0, "globalProp_propID"), -1);  // no prop
    // A value of the wrong type reads as no count, so the slot's good horse entry is not placed
    // either.
    p.writeVec3(storage::groupKey(5, "cntHorse"), Vec3(4.0f));          // a count of the wrong type
    p.writeInt(storage::groupKey(5, "cntDragon"), -3);
    // The count is cut to a limit, and past entry 0 there is no vehicle data, so one vehicle comes
    // out.
    p.writeInt(storage::groupKey(5, "cntVehicle"), 1 << 30);
    const std::size_t figures = m->myLoadedModelList.size();
    clearToast(*m);
    loadByRoad(5);
    const GestoFolderController& placed = lastFolder();
    EXPECT_EQ(placed.GetModelCount(), 2);
    EXPECT_EQ(placed.GetPropCount(), 0);
    EXPECT_EQ(placed.GetHorseCount(), 0);
    EXPECT_EQ(placed.GetDragonCount(), 0);
    EXPECT_EQ(placed.GetDinoCount(), 1);
    EXPECT_EQ(placed.GetVehicleCount(), 1);
    // Counted in the scene as well as in the folder, so a figure made for the bad entry and left
    // outside the folder would be found.
    EXPECT_EQ(m->myLoadedModelList.size(), figures + 2);
    EXPECT_EQ(toastText(*m), m->GetXmlString(gestoMainManager::kTextGroupIncomplete));
    // A partly placed group is still recorded as a whole, so one undo can take it away.
    EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::copyGroupFull);
}

TEST_F(GroupSceneTest, AnEmptyOrUnwrittenSlotOffersNoLoad) {
    openByRoad();
    clickPopup("ButtonLoadGroupMode");
    clickSaveSlot(7);
    // Neither button is offered: the slot has nothing to load, and the popup is in load mode, not
    // save mode.
    EXPECT_FALSE(offered("ButtonAcceptLoad"));
    EXPECT_FALSE(offered("ButtonAcceptSave"));
    EXPECT_FALSE(m->LoadGroupData(7));
    // An empty folder saves and loads as an empty folder.
    GestoFolderController& f = makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(1.0f));
    // Saving starts from the folder's own button, so the popup opened for loading has to be closed
    // first.
    popup().Close();
    saveByRoad(f, 7);
    EXPECT_NE(prefs().readString(storage::groupKey(7, "SaveSlotDescription"), "").find(" Objects : 0"), std::string::npos);
    const std::size_t folders = m->myLoadedFolderList.size();
    // A slot with no members is still a written slot; the flag for saved data decides, not the
    // number of objects.
    EXPECT_TRUE(m->LoadGroupData(7));
    EXPECT_EQ(m->myLoadedFolderList.size(), folders + 1);
    EXPECT_TRUE(lastFolder().myChildrenList.empty());
}

TEST_F(GroupSceneTest, MissingPacksAreFetchedFirstAndTheLoadRunsAtTheEndOfTheQueue) {
    GestoFolderController& f = makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(1.0f));
    // With a horse as the only member, the queue must name the horse pack and nothing else.
    m->AddChild_Folder(static_cast<int>(ModelCategory::eHorse), f.UniqueID, horse->uniqueID, false, true);
    saveByRoad(f, 6);
    popup().Close();
    // The horse pack is not on the device now.
    std::optional<ContentBundle> pack = std::move(m->myDownloadedBundle[eHorsePack]);
    // The moved-from optional would still report a value, so it is reset to make the pack count as
    // missing.
    m->myDownloadedBundle[eHorsePack].reset();
    const std::size_t folders = m->myLoadedFolderList.size();
    loadByRoad(6);
    EXPECT_EQ(m->myLoadedFolderList.size(), folders) << "nothing is placed before the pack is there";
    EXPECT_EQ(m->reservedDownloadQueue, (std::vector<int>{eHorsePack}));
    EXPECT_EQ(m->reservedAction_Sub, ReserveAfterDownloadState::eContinueDownloadGroup);
    // The slot number is kept with the reservation, because the load runs later without the
    // popup's choice.
    EXPECT_EQ(m->reservedAction_SlotNum, 6);
    EXPECT_TRUE(m->popupManager->node().activeInTree()) << "the download question";
    // The download arrives: the popup reports success and the reserved load runs.
    m->popupManager->node().setActive(false);
    m->myDownloadedBundle[eHorsePack] = std::move(pack);
    m->ExcuteReservedAction();
    ASSERT_EQ(m->myLoadedFolderList.size(), folders + 1);
    EXPECT_EQ(lastFolder().GetHorseCount(), 1);
    // The reservation is cleared once the load has run, so a later download does not load the
    // group again.
    EXPECT_EQ(m->reservedAction_Sub, ReserveAfterDownloadState::eNone);
}

TEST_F(GroupSceneTest, ThePagesAndTheirBackAndEscape) {
    openByRoad();
    // The lower menu is hidden while the popup is open and has to be back after it closes, as
    // checked further down.
    EXPECT_FALSE(m->underMainMenu->ownActive());
    EXPECT_TRUE(popup().depth0->ownActive());
    EXPECT_EQ(popup().labelTitle_Main->text(), m->GetXmlString(425));
    clickPopup("ButtonLoadGroupMode");
    EXPECT_TRUE(popup().depth1->ownActive());
    EXPECT_EQ(popup().curState, GroupWorkMode::eLoad);
    clickPopup("ButtonBack");
    EXPECT_TRUE(popup().depth0->ownActive());
    clickPopup("ButtonLoadPresetMode");
    EXPECT_TRUE(popup().depth2->ownActive());
    harness.pressKey(input::Key::Escape);
    harness.frame();
    EXPECT_TRUE(popup().depth0->ownActive()) << "Escape is the preset page's Back";
    // On the first page there is nothing to go back to, so the same key now closes the popup.
    harness.pressKey(input::Key::Escape);
    harness.frame();
    EXPECT_FALSE(popup().isShown());
    EXPECT_TRUE(m->underMainMenu->ownActive());
    EXPECT_FALSE(m->popupsBG->ownActive());

    // Empty group: the popup closes and one new folder is one step.
    openByRoad();
    // Cleared after the popup is open, so the one step counted below is the new folder.
    m->ClearHistoryBuffer();
    const std::size_t folders = m->myLoadedFolderList.size();
    clickPopup("ButtonEmptyGroup");
    EXPECT_FALSE(popup().isShown());
    EXPECT_EQ(m->myLoadedFolderList.size(), folders + 1);
    EXPECT_EQ(m->myWorkHitoryList.size(), 1u);

    // Save mode: its title, Back closes, and the popup table closes it too.
    m->SetSelectFolder(lastFolder().UniqueID, false, true);
    harness.frame();
    clickIn(m->groupLayer1, "ButtonSaveGroup");
    EXPECT_EQ(popup().labelTitle_Depth1->text(), m->GetXmlString(423));
    // With the popup open the editor's own keys must not act on the scene behind it.
    EXPECT_TRUE(m->isKeyboardBlocked());
    m->ClosePopups();
    EXPECT_FALSE(popup().isShown());
    m->DeselectFolder();
    // Without a selected folder there is nothing to save, so the button goes away.
    EXPECT_FALSE(m->buttonSaveGroup->ownActive());
}

TEST_F(GroupSceneTest, TheFolderChoiceListsEveryFolderAndPutsTheObjectIntoTheChosenOne) {
    GestoFolderController& a = makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(1.0f));
    GestoFolderController& b = makeFolder({2, 0, 0}, {0, 0, 0}, Vec3(1.0f));
    // The first folder gets two members and the second stays empty, so the entries can be told
    // apart by their counts.
    m->AddChild_Folder(static_cast<int>(ModelCategory::eHorse), a.UniqueID, horse->uniqueID, false, true);
    m->AddChild_Folder(static_cast<int>(ModelCategory::eProps), a.UniqueID, prop->uniqueID, false, true);
    // The choice popup works on the selected object, which is still at the top level here.
    m->SetSelectModel(figure->uniqueID, false, true);
    m->ClearHistoryBuffer();
    m->OnClickGroup_Model();
    GestoGroupSelectPopup& choice = *m->popupFolderSelect.get();
    ASSERT_TRUE(choice.isShown());
    harness.frame();
    // The entries are expected in the order in which the folders were made, which the indices
    // below depend on.
    const auto entries = choice.gridMyChildren->node().componentsInSubtree<GestoGroupElementController>(Include::All);
    ASSERT_EQ(entries.size(), 2u);
    // Text 408 is a pattern with a place for the number of members, here 2.
    EXPECT_EQ(entries[0]->labelElementsCount->text(), format(m->GetXmlString(408), 2));
    EXPECT_EQ(entries[0]->labelInsertGroup->text(), m->GetXmlString(402));
    // The entry's grid has one cell for each member of the folder.
    EXPECT_EQ(entries[0]->myGrid->node().children().size(), 2u);
    EXPECT_EQ(entries[1]->labelGroupName->text(), b.node().name());
    clickIn(entries[1]->nodeRef(), "ButtonInsert");
    EXPECT_FALSE(choice.isShown());
    EXPECT_EQ(figure->ParentFolderIndex, b.UniqueID);
    ASSERT_EQ(m->myWorkHitoryList.size(), 1u) << "the join alone is a step";
    EXPECT_EQ(m->myWorkHitoryList.front().workType, HistoryType::addChild_Group);
    EXPECT_FALSE(m->popupsBG2->ownActive());
    // Include::All also finds inactive nodes, so the entries have to be removed on closing and not
    // just hidden; leftovers would appear again at the next opening.
    EXPECT_TRUE(choice.gridMyChildren->node().componentsInSubtree<GestoGroupElementController>(Include::All).empty());
}

}  // namespace
