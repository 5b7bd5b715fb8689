// Copy, delete and mirror of every kind, each undone and redone back to the same scene; limits
// with their messages; no reference left on a removed object; find ground; hand mirror; keys.
#include "objects_fixture.h"

using namespace plat;

namespace {

// Drives the editing commands through the manager's menu calls and keys, then judges them by scene
// snapshots, the newest history record and the message shown. A table of kinds lets the same copy
// and delete checks run for figures, props, animals and vehicles; it works from ids, since undo
// and redo replace the objects. Commands act on the current selection, so a select comes before
// each command under test. The later tests cover moves to the floor, the hand mirror and the
// shortcuts, where details of one kind matter more.
class CommandsTest : public ObjectsTest {
protected:
    // One row for each kind of object, with the calls that select and copy it and the results
    // expected from the history and the popup.
    struct Kind {
        const char* name;
        // Forms the snapshot key together with the id.
        ModelCategory category;
        std::function<Component*()> object;  // the source, looked up again after every undo
        std::function<void()> select;
        std::function<void()> copy;
        HistoryType copyKind;
        // The popup index under which the question about deleting this kind appears.
        int deleteCode;
        HistoryType deleteKind;
        // Points the joint panel at the object, so the delete test can see the panel let go of it.
        std::function<void()> aimPanel;
    };

    std::vector<Kind> kinds() {
        // The ids are copied into the lambdas as plain numbers. A captured object pointer would
        // dangle after the first delete, even when undo brings the object back under the same id.
        const int f = figure->uniqueID, p = prop->uniqueID, h = horse->uniqueID, d = dragon->uniqueID,
                  n = dino->uniqueID, v = vehicle->uniqueID;
        GestoJointSliderController* jp = panel.get();
        // Horses, dragons and dinosaurs share one copy command, so only the selection made
        // beforehand decides which of them is copied.
        return {
            {"figure", ModelCategory::eHuman, [=, this] { return m->GetModelController(f).get(); },
             [=, this] { m->SetSelectModel(f, false, false); }, [this] { m->OnClickModelMenu_CopyPaste(); },
             HistoryType::copyModel, 2, HistoryType::deleteModel,
             [=, this] { jp->SetDataForModel(*m->GetModelController(f).get(), ""); }},
            {"prop", ModelCategory::eProps, [=, this] { return m->GetPropController(p).get(); },
             [=, this] { m->SetSelectProp(p, false, false); }, [this] { m->OnClickPropMenu_CopyPaste(); },
             HistoryType::copyProp, 9, HistoryType::deleteGlobalProp,
             [=, this] { jp->SetDataForGlobalProps(p, m->GetPropController(p)->nodeRef()); }},
            {"horse", ModelCategory::eHorse, [=, this] { return m->GetHorseController(h).get(); },
             [=, this] { m->SetSelectHorse(h, false, false); }, [this] { m->OnClickAnimalMenu_CopyPaste(); },
             HistoryType::copyHorse, 10, HistoryType::deleteHorse,
             [=, this] { jp->SetDataForHorse(*m->GetHorseController(h).get()); }},
            {"dragon", ModelCategory::eDragon, [=, this] { return m->GetDragonController(d).get(); },
             [=, this] { m->SetSelectDragon(d, false, false); }, [this] { m->OnClickAnimalMenu_CopyPaste(); },
             HistoryType::copyDragon, 11, HistoryType::deleteDragon,
             [=, this] { jp->SetDataForDragon(*m->GetDragonController(d).get()); }},
            {"vehicle", ModelCategory::eVehicle, [=, this] { return m->GetVehicleController(v).get(); },
             [=, this] { m->SetSelectVehicle(v, false, false); }, [this] { m->OnClickVehicleMenu_CopyPaste(); },
             HistoryType::copyVehicle, 12, HistoryType::deleteVehicle,
             [=, this] { jp->SetDataForVehicle(*m->GetVehicleController(v).get()); }},
            {"dinosaur", ModelCategory::eDino, [=, this] { return m->GetDinoController(n).get(); },
             [=, this] { m->SetSelectDino(n, false, false); }, [this] { m->OnClickAnimalMenu_CopyPaste(); },
             HistoryType::copyDino, 13, HistoryType::deleteDino,
             [=, this] { jp->SetDataForDino(*m->GetDinoController(n).get()); }},
        };
    }

    gestoPopupController& popup() { return *m->popupManager.get(); }

    // With the category in the key, a horse and a dragon that have the same number remain two
    // entries.
    static SceneState::key_type keyOf(const Kind& k, int id) { return {static_cast<int>(k.category), id}; }
};

// Figures and props are recognised by their own types, the animals and vehicles by the rig type
// they share. A null pointer or any other component gives -1.
int idOf(Component* c) {
    if (auto* f = dynamic_cast<gestoModelController*>(c)) return f->uniqueID;
    if (auto* p = dynamic_cast<gestoPropController*>(c)) return p->uniqueID;
    if (auto* r = dynamic_cast<GestoRigController*>(c)) return r->uniqueID;
    return -1;
}

TEST_F(CommandsTest, CopyOfEveryKindLandsOnItsSourceAndUndoesAndRedoes) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        k.select();
        const int source = idOf(k.object());
        const SceneState before = captureScene(*m);
        // The history is not cleared between kinds, so the count is compared with its value before
        // the copy: the first kind goes from 0 to 1, the second from 1 to 2.
        const std::size_t steps = m->myWorkHitoryList.size();
        // The success message is the same for all kinds; without this the text left by the
        // previous kind would satisfy the check.
        clearToast(*m);
        k.copy();
        ASSERT_EQ(m->myWorkHitoryList.size(), steps + 1);
        EXPECT_EQ(last().workType, k.copyKind);
        EXPECT_EQ(toastText(*m), m->GetXmlString(188));
        const int copyId = last().uniqueID;
        EXPECT_NE(copyId, source);
        const SceneState after = captureScene(*m);
        ASSERT_EQ(after.size(), before.size() + 1);
        ASSERT_TRUE(after.count(keyOf(k, copyId)));
        // Same place, pose and colours as the source: only the id differs.
        EXPECT_TRUE(sameState(after.at(keyOf(k, copyId)), after.at(keyOf(k, source))));

        // The first snapshot was taken in this round, so it already contains the copies that
        // earlier kinds left behind after their redo. Undo has to remove this round's copy and
        // nothing else.
        m->UndoWork();
        harness.frame();
        EXPECT_EQ(differences(before, captureScene(*m)), "") << "undo";
        m->RedoWork();
        EXPECT_EQ(differences(after, captureScene(*m)), "") << "redo";
        // Undo and redo move through the list without adding to it, and the undone record stays
        // there for the redo.
        EXPECT_EQ(m->myWorkHitoryList.size(), steps + 1) << "applying records records nothing";
    }
}

TEST_F(CommandsTest, CopiedIdsFollowTheKindsRules) {
    // Read before the copy, because the copy itself advances the seed.
    const int seed = m->UniqueSeed;
    m->SetSelectModel(figure->uniqueID, false, false);
    m->OnClickModelMenu_CopyPaste();
    EXPECT_EQ(last().uniqueID, seed + 1) << "figures take the incremented seed";

    // Dragon 0 copied gives dragon 1; the next new dragon is 2.
    m->SetSelectDragon(dragon->uniqueID, false, false);
    m->OnClickAnimalMenu_CopyPaste();
    // The copy is the one that gets a new number; the source keeps its own.
    EXPECT_EQ(dragon->uniqueID, 0);
    EXPECT_EQ(last().uniqueID, 1);
    EXPECT_EQ(m->LoadNewDragon(1, false, 0)->component<GestoDragonController>()->uniqueID, 2);
}

TEST_F(CommandsTest, DeleteOfEveryKindAsksFirstThenUndoesAndRedoes) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        // Starts the kind with an empty history, so no step from the previous round can be undone
        // by mistake.
        m->ClearHistoryBuffer();
        k.select();
        k.aimPanel();
        ASSERT_TRUE(panel->node().activeInTree());
        const int id = idOf(k.object());
        // Refers to the node that is about to be removed. It is handed to danglingRefs straight
        // after the answer, before the test runs another frame, so the deletion itself has to
        // clear the references.
        const Node& removed = k.object()->node();
        const SceneState before = captureScene(*m);
        const std::size_t steps = m->myWorkHitoryList.size();

        m->OnClickDeleteModel();
        ASSERT_TRUE(popup().node().activeInTree());
        // Shows that the selection led to the question for the right kind, for example 9 for a
        // prop and 12 for a vehicle.
        EXPECT_EQ(popup().curIndex, k.deleteCode);
        EXPECT_EQ(m->myWorkHitoryList.size(), steps) << "nothing happens before the answer";
        popup().OnClickYes();
        ASSERT_EQ(m->myWorkHitoryList.size(), steps + 1);
        EXPECT_EQ(last().workType, k.deleteKind);
        EXPECT_EQ(last().uniqueID, id);
        EXPECT_EQ(danglingRefs(removed), "");
        EXPECT_FALSE(panel->node().activeInTree()) << "the joint panel hides";
        harness.frame();
        const SceneState deleted = captureScene(*m);
        EXPECT_EQ(deleted.size(), before.size() - 1);
        EXPECT_FALSE(deleted.count(keyOf(k, id)));

        m->UndoWork();
        EXPECT_EQ(differences(before, captureScene(*m)), "") << "undo brings it back under its id";
        m->RedoWork();
        harness.frame();
        EXPECT_EQ(differences(deleted, captureScene(*m)), "") << "redo";
        // The redo has just deleted the object again. This last undo puts it back, so the next
        // kind starts from the full scene.
        m->UndoWork();
    }
}

TEST_F(CommandsTest, ACopyOfAFolderChildStaysInThatFolder) {
    // The folder is moved, turned by 30 degrees and scaled by 2, so its children do not share the
    // world's axes or units.
    const int folder = m->OnCreateFolder(-1, {1, 0, 0}, {0, 30, 0}, Vec3(2.0f), false);
    m->AddChild_Folder(static_cast<int>(ModelCategory::eHorse), folder, horse->uniqueID, false, true);
    m->AddChild_Folder(static_cast<int>(ModelCategory::eDragon), folder, dragon->uniqueID, false, true);
    m->SetSelectHorse(horse->uniqueID, false, false);
    m->OnClickAnimalMenu_CopyPaste();
    // The copy is the first record in the history: creating the folder and adding the two
    // children, called with these flags, recorded nothing.
    ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(last().workType, HistoryType::copyHorse);
    // A copy made inside a folder uses the same record type as one made outside it; the child's
    // category in this field and the folder id in the saved data tell the two apart.
    EXPECT_EQ(last().prevIntValue, static_cast<int>(ModelCategory::eHorse)) << "the copy-into-folder step";
    EXPECT_EQ(last().prevHorseData->groupParentID, folder);
    const int horseCopy = last().uniqueID;
    EXPECT_EQ(m->GetHorseController(horseCopy)->ParentFolderIndex, folder);

    // Undoing it takes the copy out as a folder child: the joint panel stays; a dragon's hides it.
    panel->SetDataForHorse(*horse);
    m->UndoWork();
    EXPECT_FALSE(m->GetHorseController(horseCopy));
    EXPECT_TRUE(panel->node().activeInTree());

    m->SetSelectDragon(dragon->uniqueID, false, false);
    m->OnClickAnimalMenu_CopyPaste();
    // The panel is aimed at the source dragon and not at the copy, and still the undo hides it.
    panel->SetDataForDragon(*dragon);
    m->UndoWork();
    EXPECT_EQ(m->myLoadedDragonList.size(), 1u);
    EXPECT_FALSE(panel->node().activeInTree());
}

TEST_F(CommandsTest, AnsweringNoKeepsTheObjectAndNothingSelectedNamesTheFigures) {
    m->SetSelectHorse(horse->uniqueID, false, false);
    m->OnClickDeleteModel();
    // Answering no closes the matter without a record, so there is nothing to undo afterwards.
    popup().OnClickNo();
    EXPECT_EQ(m->myLoadedHorseList.size(), 1u);
    EXPECT_TRUE(m->myWorkHitoryList.empty());

    // With no selection there is no question to ask: the command shows a message and the popup
    // stays shut.
    m->DeselectAllObjects();
    clearToast(*m);
    m->OnClickDeleteModel();
    EXPECT_EQ(toastText(*m), m->GetXmlString(2));
    EXPECT_FALSE(popup().node().activeInTree());
}

TEST_F(CommandsTest, RemovalsLeaveNoReferenceToTheObject) {
    // The undo of a copy and of a load take objects out too: the panel aimed at them lets go.
    struct Case {
        const char* name;
        // The step it records must be the newest one, since the loop undoes exactly one step to
        // take the object out again.
        std::function<Component*()> make;  // records one step and returns the new object
        std::function<void(Component&)> aim;
    };
    const Case cases[] = {
        {"copied figure",
         [&]() -> Component* {
             // The source has to be selected for the copy, but afterwards the selection moves to
             // the copy. The undo then removes an object that both the selection and the panel
             // refer to.
             m->SetSelectModel(figure->uniqueID, false, false);
             m->OnClickModelMenu_CopyPaste();
             Component* c = m->GetModelController(last().uniqueID).get();
             m->SetSelectModel(last().uniqueID, false, false);
             return c;
         },
         [&](Component& c) { panel->SetDataForModel(static_cast<gestoModelController&>(c), ""); }},
        {"loaded horse",
         [&]() -> Component* {
             Component* c = m->LoadNewHorse(1, false, false, 0)->component<gestoHorseController>();
             m->SetSelectHorse(last().uniqueID, false, false);
             return c;
         },
         [&](Component& c) { panel->SetDataForHorse(static_cast<gestoHorseController&>(c)); }},
        {"loaded prop",
         [&]() -> Component* {
             // Fetches the controller from what the load returns; the id for the selection comes
             // from the newest record.
             Component* c = m->LoadNewProp(1, 3, false, 0)->component<gestoPropController>();
             m->SetSelectProp(last().uniqueID, false, false);
             return c;
         },
         [&](Component& c) { panel->SetDataForGlobalProps(last().uniqueID, c.nodeRef()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Component* made = c.make();
        ASSERT_NE(made, nullptr);
        c.aim(*made);
        // Taken while the object still exists. After the undo the pointer in made must not be
        // used, and the reference serves just to search for what still points at the node.
        const Node& removed = made->node();
        m->UndoWork();
        // Checked before the next frame runs, so the undo itself must have cleared the references
        // and not some later update.
        EXPECT_EQ(danglingRefs(removed), "");
        harness.frame();
    }
}

TEST_F(CommandsTest, MirrorOfFiguresAndAnimalsUndoesAndRedoes) {
    struct Case {
        const char* name;
        std::function<void()> select;
        HistoryType kind;
    };
    const Case cases[] = {
        {"figure", [&] { m->SetSelectModel(figure->uniqueID, false, false); }, HistoryType::mirrorPose},
        {"horse", [&] { m->SetSelectHorse(horse->uniqueID, false, false); }, HistoryType::mirrorPoseHorse},
        {"dragon", [&] { m->SetSelectDragon(dragon->uniqueID, false, false); }, HistoryType::mirrorPoseDragon},
        {"dinosaur", [&] { m->SetSelectDino(dino->uniqueID, false, false); }, HistoryType::mirrorPoseDino},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        const SceneState before = captureScene(*m);
        // One key mirrors all four kinds; the selection decides which, and the record type shows
        // that the right one was chosen.
        harness.pressKey(input::Key::M);
        harness.frame();
        ASSERT_FALSE(m->myWorkHitoryList.empty());
        EXPECT_EQ(last().workType, c.kind);
        expectUndoAndRedoBetween(before, captureScene(*m));
    }
}

TEST_F(CommandsTest, CopiesStopAtTheKindsLimitWithItsMessage) {
    // The lists are filled with repeats of their one object: the limit counts entries.
    struct Case {
        const char* name;
        // Growing the list adds more references to its first entry and creates no objects.
        // Shrinking it cuts from the end, so the real object in front remains.
        std::function<void(std::size_t)> fill;
        std::size_t limit;
        std::function<void()> select;
        std::function<void()> copy;
        int text;
    };
    const Case cases[] = {
        {"figure", [&](std::size_t n) { m->myLoadedModelList.resize(n, m->myLoadedModelList.front()); }, 100,
         [&] { m->SetSelectModel(figure->uniqueID, false, false); }, [&] { m->OnClickModelMenu_CopyPaste(); }, 116},
        {"prop", [&](std::size_t n) { m->myLoadedPropList.resize(n, m->myLoadedPropList.front()); }, 1500,
         [&] { m->SetSelectProp(prop->uniqueID, false, false); }, [&] { m->OnClickPropMenu_CopyPaste(); }, 164},
        {"horse", [&](std::size_t n) { m->myLoadedHorseList.resize(n, m->myLoadedHorseList.front()); }, 32,
         [&] { m->SetSelectHorse(horse->uniqueID, false, false); }, [&] { m->OnClickAnimalMenu_CopyPaste(); }, 116},
        {"dragon", [&](std::size_t n) { m->myLoadedDragonList.resize(n, m->myLoadedDragonList.front()); }, 32,
         [&] { m->SetSelectDragon(dragon->uniqueID, false, false); }, [&] { m->OnClickAnimalMenu_CopyPaste(); }, 116},
        {"vehicle", [&](std::size_t n) { m->myLoadedVehicleList.resize(n, m->myLoadedVehicleList.front()); }, 32,
         [&] { m->SetSelectVehicle(vehicle->uniqueID, false, false); }, [&] { m->OnClickVehicleMenu_CopyPaste(); }, 116},
        {"dinosaur", [&](std::size_t n) { m->myLoadedDinoList.resize(n, m->myLoadedDinoList.front()); }, 32,
         [&] { m->SetSelectDino(dino->uniqueID, false, false); }, [&] { m->OnClickAnimalMenu_CopyPaste(); }, 116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is made while the list still holds its real entries, before the repeats
        // are added.
        c.select();
        c.fill(c.limit);
        clearToast(*m);
        c.copy();
        EXPECT_EQ(toastText(*m), m->GetXmlString(c.text));
        // At the limit the command is refused as a whole: a message appears and no step is
        // recorded.
        EXPECT_TRUE(m->myWorkHitoryList.empty());

        // One entry fewer leaves room for exactly one copy: with 31 horses in the list the copy
        // becomes the 32nd, with 99 figures the 100th.
        c.fill(c.limit - 1);
        c.copy();
        EXPECT_EQ(m->myWorkHitoryList.size(), 1u) << "one below the limit the copy is made";
        // The next kind again expects an empty history when its copy is refused.
        m->ClearHistoryBuffer();
    }
}

// Smallest world height among the colliders of the given parts. Empty references and parts without
// a collider are skipped; if nothing is left the result is 1e9, which fails a comparison with the
// floor instead of passing unnoticed.
float lowestBound(const std::vector<Ref<GestoHighlightController>>& parts) {
    float lowest = 1e9f;
    for (const auto& part : parts) {
        const HitShape* shape = part ? part->node().component<HitShape>() : nullptr;
        if (shape) lowest = std::min(lowest, shape->worldBounds().min.y);
    }
    return lowest;
}

// Takes the first collider found in the prop's subtree, inactive nodes included, and gives 1e9
// when there is none.
float propLowest(const gestoPropController& p) {
    const HitShape* shape = p.node().componentInSubtree<HitShape>(Include::All);
    return shape ? shape->worldBounds().min.y : 1e9f;
}

TEST_F(CommandsTest, FindGroundLowersEveryKindAndUndoes) {
    struct Case {
        const char* name;
        std::function<void()> select;
        // A plain pointer is enough here, because undoing a move changes the node in place and
        // does not create a new object.
        Node* node;
        std::function<float()> lowest;
        float expected;  // the lowest point afterwards
        HistoryType kind;
    };
    const Case cases[] = {
        {"figure", [&] { m->SetSelectModel(figure->uniqueID, false, false); }, &figure->node(),
         [&] { return lowestBound(figure->HighlightArrys); }, 0.0f, HistoryType::moveModel},
        {"horse", [&] { m->SetSelectHorse(horse->uniqueID, false, false); }, &horse->node(),
         [&] { return lowestBound(horse->HighlightArrys); }, 0.0f, HistoryType::moveHorse},
        {"dragon", [&] { m->SetSelectDragon(dragon->uniqueID, false, false); }, &dragon->node(),
         [&] { return lowestBound(dragon->HighlightArrys); }, 0.0f, HistoryType::moveDragon},
        {"vehicle", [&] { m->SetSelectVehicle(vehicle->uniqueID, false, false); }, &vehicle->node(),
         [&] { return lowestBound(vehicle->HighlightArrys); }, 0.0f, HistoryType::moveVehicle},
        {"dinosaur", [&] { m->SetSelectDino(dino->uniqueID, false, false); }, &dino->node(),
         [&] { return lowestBound(dino->HighlightArrys); }, 0.0f, HistoryType::moveDino},
        {"prop", [&] { m->SetSelectProp(prop->uniqueID, false, false); }, &prop->node(), [&] { return propLowest(*prop); },
         0.0f, HistoryType::moveGlobalProp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Raises the object by 1.7 in world space, so the command has a distance to cover and
        // cannot pass by leaving it alone.
        c.node->setWorldPosition(c.node->worldPosition() + Vec3(0.0f, 1.7f, 0.0f));
        c.select();
        // Read after the lift: the undo must return the object to its raised place, not to where
        // the fixture put it.
        const Vec3 position = c.node->localPosition();
        const Quat rotation = c.node->localRotation();
        const Vec3 scale = c.node->localScale();
        m->OnClickFindGround();
        EXPECT_NEAR(c.lowest(), c.expected, 1e-3f);
        ASSERT_FALSE(m->myWorkHitoryList.empty());
        EXPECT_EQ(last().workType, c.kind);
        m->UndoWork();
        EXPECT_LT(distance(c.node->localPosition(), position), 1e-5f);
        // A rotation and its negated quaternion mean the same turn, so the absolute value of the
        // dot product is used; it is 1 when the two rotations agree.
        EXPECT_GT(std::abs(dot(c.node->localRotation(), rotation)), 0.99999f);
        EXPECT_EQ(c.node->localScale(), scale);
    }
}

// The lowest point of what the user sees of a figure: its skinned body and parts, not the picking.
float lowestVisible(const gestoModelController& f) {
    float lowest = 1e9f;
    for (SkinnedRenderer* r : f.node().componentsInSubtree<SkinnedRenderer>(Include::ActiveOnly)) {
        // A search from the end limited to position 0 matches only at the start, so this skips the
        // renderers whose node name begins with highlight_.
        if (r->node().name().rfind("highlight_", 0) == 0) continue;
        Mesh baked;
        // Bakes the skin in its current pose. The baked points are local to the renderer's node,
        // so each is taken to world space before its height is compared; without that the figure's
        // lift and scale would be missed.
        r->bakePose(baked);
        for (const Vec3& p : baked.positions) lowest = std::min(lowest, r->node().localToWorldPoint(p).y);
    }
    return lowest;
}

TEST_F(CommandsTest, FindGroundPutsAFiguresFeetOnTheFloor) {
    // One leg kicked forward, the figure lifted, turned and scaled: the standing foot is the lowest.
    figure->GetJointAtName("Rot_LeftUpLeg")->rotateLocal(kRight, -50.0f);
    // The joint was turned directly and not through an editing command, so the highlight meshes
    // are brought up to date by hand before the ground is searched.
    figure->RefreshHighlightMesh();
    // The second round starts with the feet already on the floor from the first. Lowering the
    // figure by 0.4 puts them below it, so the command must also be able to raise a figure.
    for (float lift : {1.2f, -0.4f}) {
        SCOPED_TRACE(lift);
        figure->node().setWorldPosition(figure->node().worldPosition() + Vec3(0.0f, lift, 0.0f));
        m->SetSelectModel(figure->uniqueID, false, false);
        m->OnClickFindGround();
        // Measured on the visible skin and not on the colliders, hence a wider tolerance than the
        // 0.001 used for the collider heights.
        EXPECT_NEAR(lowestVisible(*figure), 0.0f, 0.02f) << "the feet stand on the floor";
    }
}

TEST_F(CommandsTest, FindGroundWorksInWorldSpaceAndNeedsACollider) {
    // A prop under a lifted, turned and scaled parent still ends with its lowest point at 0.
    Ref<Node> parent = Node::create("transformed_parent");
    parent->setLocalPosition({0.0f, 2.0f, 0.0f});
    parent->setLocalEuler({0.0f, 40.0f, 0.0f});
    parent->setLocalScale(Vec3(2.0f));
    // Keeps the prop where it is in the world while its local transform is worked out anew. Under
    // a parent scaled by 2, a drop of 1 in the world is only 0.5 in local units, so a distance
    // applied locally would miss the floor.
    prop->node().setParent(parent, Keep::World);
    m->SetSelectProp(prop->uniqueID, false, false);
    m->OnClickFindGround();
    EXPECT_NEAR(propLowest(*prop), 0.0f, 1e-4f);

    // A rig without highlight colliders stays where it is and records nothing.
    m->ClearHistoryBuffer();
    // Takes away the parts from which the lowest point is found, leaving the command nothing to
    // measure.
    vehicle->HighlightArrys.clear();
    const Vec3 at = vehicle->node().worldPosition();
    m->SetSelectVehicle(vehicle->uniqueID, false, false);
    m->OnClickFindGround();
    // Compared exactly, since the position must not be written at all.
    EXPECT_EQ(vehicle->node().worldPosition(), at);
    EXPECT_TRUE(m->myWorkHitoryList.empty());
}

TEST_F(CommandsTest, HandMirrorCopiesOneHandToTheOther) {
    m->SetSelectModel(figure->uniqueID, false, false);
    figure->SetHandPresetLeft(3);
    figure->SetHandPresetRight(3);
    // Both hands are in pose 3, so the mirror would change nothing and must not leave an empty
    // step in the history.
    m->SetHandPoseMirror(1);
    EXPECT_TRUE(m->myWorkHitoryList.empty()) << "equal hands: nothing to copy";

    figure->SetHandPresetRight(0);
    // The argument names the hand copied from: 0 takes the left pose to the right hand, 1 the
    // right pose to the left. Here the left hand's 3 replaces the right hand's 0.
    m->SetHandPoseMirror(0);
    EXPECT_EQ(figure->curRightHandPose, 3);
    ASSERT_EQ(m->myWorkHitoryList.size(), 1u);
    EXPECT_EQ(last().workType, HistoryType::setRightHand);
    EXPECT_EQ(last().prevIntValue, 0);
    EXPECT_EQ(last().changedIntValue, 3);

    // Set directly on the figure, so this change is not part of the history.
    figure->SetHandPresetRight(5);
    m->SetHandPoseMirror(1);
    EXPECT_EQ(figure->curLeftHandPose, 5);
    EXPECT_EQ(last().workType, HistoryType::setLeftHand);
    m->UndoWork();
    EXPECT_EQ(figure->curLeftHandPose, 3);
    // The second undo writes the recorded old value, 0. The 5 that was set directly in between is
    // overwritten and does not come back.
    m->UndoWork();
    EXPECT_EQ(figure->curRightHandPose, 0);
}

// Presses a key together with left control. The first frame handles the pair while control is
// still held; the second lets the release take effect, so a following plain key is not read as a
// shortcut.
void ctrlKey(plat::testing::Harness& harness, input::Key key) {
    harness.keyDown(input::Key::LeftControl);
    harness.pressKey(key);
    harness.frame();
    harness.keyUp(input::Key::LeftControl);
    harness.frame();
}

TEST_F(CommandsTest, HeadColoursLastThroughACopyOfACopy) {
    figure->SetHairProp(2);
    figure->SetGlassesProp(1);
    figure->SetHairAcceProp(1);
    figure->ChangeMaterialHair(3);
    figure->ChangeMaterialGlasses(2);
    figure->ChangeMaterialHairAcce(4);
    // Moves on to the newest copy at the end of each round, so the second round copies a copy and
    // a colour kept only on the original would show up as lost.
    gestoModelController* source = figure;
    for (const char* generation : {"copy", "copy of the copy"}) {
        SCOPED_TRACE(generation);
        m->SetSelectModel(source->uniqueID, false, false);
        ctrlKey(harness, input::Key::D);
        gestoModelController* copy = m->myLoadedModelList.back().get();
        // New figures are added at the end of the list. If the shortcut did nothing, the last
        // entry would still be the source and the colour checks would pass against itself.
        ASSERT_NE(copy, source);
        EXPECT_EQ(copy->materialIndex_Hair, 3);
        EXPECT_EQ(copy->materialIndex_Glasses, 2);
        // The hair accessory's colour is read from a field named unlike the other two.
        EXPECT_EQ(copy->EquipHairAcceMaterial, 4);
        source = copy;
    }
}

TEST_F(CommandsTest, AMirroredHandPropTakesItsColourToTheOtherHand) {
    // Hand 0 is the left and hand 1 the right, as the checks on the two hand controllers below
    // show.
    figure->SetEquipProp(0, 2, 2);
    figure->ChangeMaterialHandProp(0, 5);
    ASSERT_TRUE(figure->myLeftHandController->myProp);
    ASSERT_EQ(figure->curMaterialHandProp(1), 0);
    m->SetSelectModel(figure->uniqueID, false, false);
    harness.pressKey(input::Key::M);
    harness.frame();
    ASSERT_TRUE(figure->myRightHandController->myProp) << "the prop changed hands";
    // The colour moves along with the prop: the right hand goes from 0 to 5 and the left, now
    // empty, from 5 to 0. The undo reverses this on the same figure.
    EXPECT_EQ(figure->curMaterialHandProp(1), 5);
    EXPECT_EQ(figure->curMaterialHandProp(0), 0);
    ctrlKey(harness, input::Key::Z);
    ASSERT_TRUE(figure->myLeftHandController->myProp);
    EXPECT_EQ(figure->curMaterialHandProp(0), 5);
}

TEST_F(CommandsTest, KeysCopyAndDeleteTheSelection) {
    m->SetSelectHorse(horse->uniqueID, false, false);
    // Control is held while D is handled and released before Delete is pressed, so the second key
    // arrives alone.
    harness.keyDown(input::Key::LeftControl);
    harness.pressKey(input::Key::D);
    harness.frame();
    harness.keyUp(input::Key::LeftControl);
    harness.frame();
    EXPECT_EQ(m->myLoadedHorseList.size(), 2u);
    ASSERT_FALSE(m->myWorkHitoryList.empty());
    EXPECT_EQ(last().workType, HistoryType::copyHorse);

    harness.pressKey(input::Key::Delete);
    harness.frame();
    EXPECT_TRUE(popup().node().activeInTree());
    // Index 10 is the question for horses, as in the table of kinds. The key opens the question
    // and does not answer it, so both horses are still there at the end.
    EXPECT_EQ(popup().curIndex, 10);
}

}  // namespace
