// Every folder operation records one step; undo gives back the objects and folders as they were
// before it, redo as they were after it. Folders are scaled and turned, so a child that leaves or
// re-enters one must keep its size in the world.
#include "folder_fixture.h"

#include <functional>

using namespace plat;

namespace {

// Runs folder operations through the manager and checks that each one records a single step that
// undo and redo can replay. The table-driven tests pass a Step to expectRoundTrip, which compares
// pictures of the whole scene taken before and after the edit, and then rebuild the scene with
// reset(). The remaining tests look at what such a comparison does not cover: the folder choice,
// ids and the id seed, list entries without an object, and a figure changed to another type.
class FolderHistoryTest : public FolderTest {
protected:
    // The kind is the history type the edit must record. Setup may be null when the fixture's
    // scene will do as it is.
    struct Step {
        const char* name;
        HistoryType kind;
        std::function<void()> setup;  // not recorded
        std::function<void()> edit;   // one recorded step
    };

    // Setup, edit, then two rounds of undo and redo, each compared with the pictures taken around
    // the edit. The edit has to record exactly one step; an edit that needs a confirmation must
    // therefore give it itself.
    void expectRoundTrip(const Step& s) {
        SCOPED_TRACE(s.name);
        if (s.setup) s.setup();
        harness.frame();
        // Clearing comes after the setup, so that steps it recorded, or a selection it made, do
        // not count towards the one expected below.
        m->ClearHistoryBuffer();
        const FolderScene before = scene();
        s.edit();
        harness.frame();
        ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
        EXPECT_EQ(m->myWorkHitoryList.back().workType, s.kind);
        const FolderScene after = scene();
        // Without this check an edit that did nothing would pass, since undo and redo would then
        // match trivially.
        ASSERT_FALSE(before.differenceTo(after).empty()) << "the edit changed nothing";

        // The second round undoes and redoes objects that the first redo may have made anew, which
        // catches steps that still hold on to the old ones.
        for (int round = 0; round < 2; ++round) {
            m->UndoWork();
            harness.frame();
            EXPECT_EQ(scene().differenceTo(before), "") << "undo " << round;
            m->RedoWork();
            harness.frame();
            EXPECT_EQ(scene().differenceTo(after), "") << "redo " << round;
        }
        EXPECT_EQ(m->myWorkHitoryList.size(), 1u) << "undo and redo record nothing";
    }

    // An empty folder, turned about two axes and scaled by 2, so that an object entering or
    // leaving it needs its local pose and size worked out again.
    GestoFolderController& scaledFolder() { return makeFolder({0, 1, 2}, {10, 40, 0}, Vec3(2.0f)); }
};

TEST_F(FolderHistoryTest, EveryFolderOperationRoundTrips) {
    // Shared by the steps through capture by reference: a setup stores the id of the folder it
    // makes, and the edit reads it later. An id is kept instead of a reference because each reset
    // destroys the folder.
    int folderID = -1;
    auto select = [&] { m->SetSelectFolder(folderID, false, true); };
    const Step steps[] = {
        {"create an empty folder", HistoryType::createGroup, nullptr, [&] { m->CreateFolder(); }},
        {"Group button without a folder", HistoryType::createGroupAndAddChild,
         [&] { m->SetSelectProp(prop->uniqueID, false, true); }, [&] { m->OnClickGroup_Props(); }},
        {"Group button with one scaled folder", HistoryType::addChild_Group,
         [&] {
             // With exactly one folder in the scene the button adds the selection to it straight
             // away; the step with two folders further down has to choose first.
             scaledFolder();
             m->SetSelectDragon(dragon->uniqueID, false, true);
         },
         [&] { m->OnClickGroup_Animals(); }},
        {"Group button on a child", HistoryType::releaseChild_Group,
         [&] {
             // The vehicle is put in without a record, so the click on the same button has a child
             // to release.
             folderID = scaledFolder().UniqueID;
             m->AddChild_Folder(static_cast<int>(ModelCategory::eVehicle), folderID, vehicle->uniqueID, false, true);
             m->SetSelectVehicle(vehicle->uniqueID, false, true);
         },
         [&] { m->OnClickGroup_Vehicle(); }},
        {"release", HistoryType::releaseGroup, [&] { folderID = folderWithEverything().UniqueID; },
         [&] { m->ReleaseGroup(m->GetFolderController(folderID), true); }},
        {"delete an empty folder", HistoryType::deleteGroup,
         [&] {
             // An empty folder is deleted by the click alone, unlike the full one in the next
             // step.
             folderID = scaledFolder().UniqueID;
             select();
         },
         [&] { m->OnClickGroupDelete(); }},
        {"delete a folder with children", HistoryType::deleteGroupFull,
         [&] {
             folderID = folderWithEverything().UniqueID;
             select();
         },
         [&] {
             // The click on a folder with children does not complete the deletion; the answer Yes
             // is given by calling the popup's handler directly.
             m->OnClickGroupDelete();
             m->OnPopupMessageYes(15);
         }},
        {"ungroup", HistoryType::releaseGroup,
         [&] {
             folderID = folderWithEverything().UniqueID;
             select();
         },
         [&] {
             // Ungrouping also waits for a Yes, and it records the same kind of step as the direct
             // release above.
             m->OnClickGroupRealse();
             m->OnPopupMessageYes(14);
         }},
        {"copy", HistoryType::copyGroupFull,
         [&] {
             folderID = folderWithEverything().UniqueID;
             select();
         },
         [&] { m->OnClickGroupCopyPaste(); }},
        {"move", HistoryType::moveGroup,
         [&] {
             folderID = folderWithEverything().UniqueID;
             select();
         },
         [&] {
             Node& n = m->curSelectedFolder->node();
             // The old pose is read before the node is changed and is handed to endMoveFolder,
             // which has no other way here to learn where the move began. All three are local
             // values.
             const Vec3 p = n.localPosition(), e = n.localEuler(), s = n.localScale();
             n.setLocalPosition(p + Vec3(1, 0, -2));
             n.setLocalEuler(e + Vec3(0, 25, 0));
             // The folder had a scale of 2, so 1.5 is a real change and the children shrink along
             // with it.
             n.setLocalScale(Vec3(1.5f));
             m->endMoveFolder(p, e, s);
         }},
        {"drag", HistoryType::moveGroup,
         [&] {
             folderID = folderWithEverything().UniqueID;
             select();
         },
         [&] {
             // startMoveModel has to come before the node moves and endMoveModel after it, so that
             // the step spans the whole drag. The fatal check leaves only this lambda.
             ASSERT_TRUE(m->startMoveModel());
             m->curSelectedFolder->node().translate({0, 0, 3});
             m->endMoveModel();
         }},
        {"delete a figure through its menu while it sits in a folder", HistoryType::deleteModel,
         [&] {
             folderWithEverything();
             m->SetSelectModel(figure->uniqueID, false, true);
         },
         [&] {
             // The figure is deleted through its own menu, so the step has the figure's ordinary
             // kind, not one of the deleteGroupChild kinds, and undo must still bring it back into
             // the folder.
             m->OnClickDeleteModel();
             m->OnPopupMessageYes(2);
         }},
        {"copy a prop through its menu while it sits in a folder", HistoryType::copyProp,
         [&] {
             folderWithEverything();
             m->SetSelectProp(prop->uniqueID, false, true);
         },
         [&] { m->OnClickPropMenu_CopyPaste(); }},
        {"choose between folders", HistoryType::addChild_Group,
         [&] {
             // Two folders are needed here, because with a single one the button would not ask.
             scaledFolder();
             folderID = scaledFolder().UniqueID;
             m->SetSelectHorse(horse->uniqueID, false, true);
         },
         [&] {
             // The click only opens the choice and records nothing; the step comes from
             // AddChildConfirm with the id of the chosen folder.
             m->OnClickGroup_Animals();
             ASSERT_TRUE(m->myWorkHitoryList.empty()) << "the choice comes first";
             m->AddChildConfirm(folderID);
         }},
        {"move the pivot", HistoryType::moveGroupCentral,
         [&] {
             folderID = folderWithEverything().UniqueID;
             select();
         },
         [&] {
             // The world position from before the shift is passed to endAdjustCenter, so it must
             // be read first.
             const Vec3 before = m->curSelectedFolder->node().worldPosition();
             m->AdjustFolderCenter(folderID, {1, 0, 0});
             m->endAdjustCenter(before);
         }},
    };
    for (const Step& s : steps) {
        expectRoundTrip(s);
        // Each step needs a fresh scene: the Group button, for instance, behaves differently with
        // no folder, one or two, and folders left by an earlier step would change the case under
        // test.
        reset();
    }
}

TEST_F(FolderHistoryTest, DeletingEachKindOfChildRoundTrips) {
    const struct {
        ModelCategory category;
        HistoryType kind;
    } kinds[] = {{ModelCategory::eHuman, HistoryType::deleteGroupChild_Human},
                 {ModelCategory::eProps, HistoryType::deleteGroupChild_Props},
                 {ModelCategory::eHorse, HistoryType::deleteGroupChild_Horse},
                 {ModelCategory::eDragon, HistoryType::deleteGroupChild_Dragon},
                 {ModelCategory::eVehicle, HistoryType::deleteGroupChild_Vehicle},
                 {ModelCategory::eDino, HistoryType::deleteGroupChild_Dino}};
    for (const auto& k : kinds) {
        // Folder and child ids are looked up for each kind anew, as reset() has rebuilt the scene
        // since the last round.
        int folderID = -1;
        int childID = -1;
        for (const auto& [category, id] : everyObject())
            if (category == k.category) childID = id;
        // The lambdas hold references to this round's locals, which is fine because
        // expectRoundTrip runs them before it returns.
        expectRoundTrip({"delete a child", k.kind, [&] { folderID = folderWithEverything().UniqueID; },
                         [&] { m->DeleteChild_Folder(static_cast<int>(k.category), folderID, childID, true); }});
        reset();
    }
}

TEST_F(FolderHistoryTest, ClosingTheFolderChoiceOnlyHidesTheBackground) {
    scaledFolder();
    scaledFolder();
    m->SetSelectProp(prop->uniqueID, false, true);
    m->OnClickGroup_Props();
    EXPECT_TRUE(m->popupsBG->ownActive());
    EXPECT_TRUE(m->popupsBG2->ownActive());
    // The object waiting for a folder is remembered by category and id until the choice is made.
    EXPECT_EQ(m->reservedSelectGroup_Category, ModelCategory::eProps);
    EXPECT_EQ(m->reservedSelectGroup_UniqueID, prop->uniqueID);
    // -1 closes the choice without a folder: the prop stays outside and no step is recorded.
    m->AddChildConfirm(-1);
    EXPECT_FALSE(m->popupsBG->ownActive());
    EXPECT_FALSE(m->popupsBG2->ownActive());
    EXPECT_EQ(prop->ParentFolderIndex, -1);
    EXPECT_TRUE(m->myWorkHitoryList.empty());
}

TEST_F(FolderHistoryTest, AFolderMadeAgainKeepsItsIdAndLeavesTheSeed) {
    m->CreateFolder();
    ASSERT_EQ(m->myLoadedFolderList.size(), 1u);
    const GestoFolderController& f = *m->myLoadedFolderList.front().get();
    EXPECT_EQ(f.UniqueID, 0);
    EXPECT_EQ(f.node().name(), "Group 0");
    EXPECT_EQ(f.node().parent(), m->folderManager.get());
    // The seed is the next id to hand out, so it stands at 1 once the first folder has taken 0.
    EXPECT_EQ(m->curUniqueSeed_Folder, 1);

    m->UndoWork();
    harness.frame();
    EXPECT_TRUE(m->myLoadedFolderList.empty());
    // Redo has to reuse the recorded id 0. Taking a new one would name the folder "Group 1" and
    // move the seed to 2, and later steps in the history that refer to folder 0 would miss it.
    m->RedoWork();
    ASSERT_TRUE(m->GetFolderController(0));
    EXPECT_EQ(m->GetFolderController(0)->node().name(), "Group 0");
    EXPECT_EQ(m->curUniqueSeed_Folder, 1);
}

TEST_F(FolderHistoryTest, DeleteAndReleaseDropEntriesWhoseObjectIsGone) {
    for (bool release : {false, true}) {
        GestoFolderController& f = folderWithEverything();
        // Two entries that match no object: a horse id that was never created and a category
        // number outside the kinds used here. Both operations have to get past them and still
        // handle the real children.
        f.AddChildren(ModelCategory::eHorse, 1, 999);
        f.AddChildren(static_cast<ModelCategory>(42), 0, 1);
        // The id is copied because the folder behind f is gone after the deletion.
        const int id = f.UniqueID;
        if (release) {
            m->ReleaseGroup(m->GetFolderController(id), true);
            // A release keeps the folder itself and empties it, setting its children free; a
            // deletion takes the children with it.
            ASSERT_TRUE(m->GetFolderController(id));
            EXPECT_TRUE(m->GetFolderController(id)->myChildrenList.empty());
            EXPECT_EQ(horse->ParentFolderIndex, -1);
        } else {
            m->DeleteGroup(m->GetFolderController(id), true);
            harness.frame();
            EXPECT_FALSE(m->GetFolderController(id));
            EXPECT_TRUE(m->myLoadedHorseList.empty());
        }
        reset();
    }
}

TEST_F(FolderHistoryTest, AReplacedFigureKeepsItsEntryWithTheNewType) {
    GestoFolderController& f = folderWithEverything();
    m->SetSelectModel(figure->uniqueID, false, true);
    ASSERT_TRUE(m->ChangeNewModel(2));
    // The fixture has one figure, so the first human entry is the one that was replaced.
    const auto entry = std::find_if(f.myChildrenList.begin(), f.myChildrenList.end(),
                                    [](const GestoGroupItem& i) { return i.category == ModelCategory::eHuman; });
    ASSERT_NE(entry, f.myChildrenList.end());
    // The entry must follow the new type, and the new figure must hang under the same folder node.
    EXPECT_EQ(entry->modelType, 2);
    EXPECT_EQ(m->curSelectedModel->node().parent(), &f.node());
}

}  // namespace
