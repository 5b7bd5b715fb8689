// Copies and deletions of objects that sit in a scaled and turned folder, made with the keys as a
// user makes them (Ctrl+D, Delete and Yes, Ctrl+Z, Ctrl+Y): after each edit, undo and redo the
// object is (or is not) a scene child of the folder, in the folder's list, at its size in the world.
#include "folder_fixture.h"
#include "platform/input.h"

using namespace plat;

namespace {

// Sends keyboard shortcuts to the editing scene and checks that a folder keeps its children
// through copy, delete, undo and redo. Each test builds one scaled and turned folder holding every
// object of the fixture, then takes the objects in turn: select, press the keys, check. The checks
// look at the scene parent, the folder's own list and the world size, because an object could be
// right in one and wrong in another. Objects are named by category and id and looked up again at
// each check, since deletion and undo can replace the node behind an id.
class FolderChildEditsTest : public FolderTest {
protected:
    // One frame runs while Ctrl is still down, so the key is handled as a shortcut, and another
    // after it is released, so the next input starts without Ctrl held.
    void ctrl(input::Key key) {
        harness.keyDown(input::Key::LeftControl);
        harness.pressKey(key);
        harness.frame();
        harness.keyUp(input::Key::LeftControl);
        harness.frame();
    }

    // Returns null both for a category without a case and for an id whose controller is not found;
    // expectGone relies on the second. The pointer is good only until the object is deleted, so
    // callers ask again after each edit.
    Node* nodeOf(ModelCategory category, int id) const {
        switch (category) {
            case ModelCategory::eHuman: return m->GetModelController(id) ? &m->GetModelController(id)->node() : nullptr;
            case ModelCategory::eProps: return m->GetPropController(id) ? &m->GetPropController(id)->node() : nullptr;
            case ModelCategory::eHorse: return m->GetHorseController(id) ? &m->GetHorseController(id)->node() : nullptr;
            case ModelCategory::eDragon: return m->GetDragonController(id) ? &m->GetDragonController(id)->node() : nullptr;
            case ModelCategory::eVehicle:
                return m->GetVehicleController(id) ? &m->GetVehicleController(id)->node() : nullptr;
            case ModelCategory::eDino: return m->GetDinoController(id) ? &m->GetDinoController(id)->node() : nullptr;
            default: return nullptr;
        }
    }

    // Everything is deselected first so that the shortcut that follows acts on this one object. A
    // category without a case leaves nothing selected.
    void select(ModelCategory category, int id) {
        m->DeselectAllObjects();
        switch (category) {
            case ModelCategory::eHuman: m->SetSelectModel(id, false, false); break;
            case ModelCategory::eProps: m->SetSelectProp(id, false, false); break;
            case ModelCategory::eHorse: m->SetSelectHorse(id, false, false); break;
            case ModelCategory::eDragon: m->SetSelectDragon(id, false, false); break;
            case ModelCategory::eVehicle: m->SetSelectVehicle(id, false, false); break;
            case ModelCategory::eDino: m->SetSelectDino(id, false, false); break;
            default: break;
        }
    }

    // Category and id must both match, because each kind has its own lookup and an id alone does
    // not say which kind is meant.
    static bool listed(const GestoFolderController& f, ModelCategory category, int id) {
        for (const GestoGroupItem& c : f.myChildrenList) {
            if (c.category == category && c.uniqueID == id) return true;
        }
        return false;
    }

    // The object is the folder's scene child and list entry, with the world size it should have.
    void expectInFolder(const GestoFolderController& f, ModelCategory category, int id, const Vec3& worldScale,
                        const char* when) {
        SCOPED_TRACE(when);
        const Node* n = nodeOf(category, id);
        // The fatal check leaves only this helper, before n is dereferenced; the calling test goes
        // on.
        ASSERT_NE(n, nullptr) << "the object exists";
        EXPECT_EQ(n->parent(), &f.node()) << "a scene child of the folder";
        EXPECT_TRUE(listed(f, category, id)) << "in the folder's list";
        EXPECT_TRUE(FolderScene::near(n->worldScale(), worldScale)) << "its size in the world";
    }
    void expectGone(const GestoFolderController& f, ModelCategory category, int id, const char* when) {
        EXPECT_EQ(nodeOf(category, id), nullptr) << when;
        EXPECT_FALSE(listed(f, category, id)) << when;
    }
};

TEST_F(FolderChildEditsTest, ACopyOfEachKindJoinsTheFolderAndUndoAndRedoKeepIt) {
    GestoFolderController& f = folderWithEverything();
    for (const auto& [category, id] : everyObject()) {
        SCOPED_TRACE(static_cast<int>(category));
        const Node& source = *nodeOf(category, id);
        // The size is copied before the shortcut and serves as the expected size for the new
        // object, both after the copy and after its redo.
        const Vec3 size = source.worldScale();
        select(category, id);
        // The history is not cleared between kinds, so the check is for one step more than before,
        // not for a total of one.
        const std::size_t steps = m->myWorkHitoryList.size();
        ctrl(input::Key::D);
        ASSERT_EQ(m->myWorkHitoryList.size(), steps + 1);
        // The step carries the id of the new object, not of the source. The same id is used after
        // the redo, so redo has to make the copy again under its old id.
        const int copy = m->myWorkHitoryList.back().uniqueID;
        expectInFolder(f, category, copy, size, "copied");
        EXPECT_TRUE(FolderScene::near(nodeOf(category, copy)->worldPosition(), source.worldPosition()));
        ctrl(input::Key::Z);
        expectGone(f, category, copy, "copy undone");
        ctrl(input::Key::Y);
        expectInFolder(f, category, copy, size, "copy redone");
    }
}

TEST_F(FolderChildEditsTest, AnUndoneDeletionOfEachKindComesBackIntoTheFolder) {
    GestoFolderController& f = folderWithEverything();
    for (const auto& [category, id] : everyObject()) {
        SCOPED_TRACE(static_cast<int>(category));
        // Size and position are taken by value, because the node they come from goes away with the
        // deletion.
        const Vec3 size = nodeOf(category, id)->worldScale();
        const Vec3 at = nodeOf(category, id)->worldPosition();
        select(category, id);
        harness.pressKey(input::Key::Delete);
        harness.frame();
        // Delete only opens the question; the object is removed after Yes is clicked.
        ASSERT_TRUE(m->popupManager->node().activeInTree());
        m->popupManager->OnClickYes();
        harness.frame();
        expectGone(f, category, id, "deleted");
        ctrl(input::Key::Z);
        expectInFolder(f, category, id, size, "deletion undone");
        EXPECT_TRUE(FolderScene::near(nodeOf(category, id)->worldPosition(), at));
        ctrl(input::Key::Y);
        expectGone(f, category, id, "deletion redone");
        // The second undo acts on what the redo left behind, and it puts the object back so that
        // the folder is full again for the next kind.
        ctrl(input::Key::Z);
        expectInFolder(f, category, id, size, "deletion undone again");
    }
}

}  // namespace
