// The ground mark under the selection: it follows the selected object and lets go of anything
// that leaves the scene.
#include "editor_fixture.h"

using namespace plat;

namespace {

// Reaches the mark through the manager's cursor controller. `shown` reads the mark's own active
// flag, not that of its ancestors, and `mark` needs both the controller and its cursor to exist.
class CursorTest : public EditorTest {
protected:
    static const Node& mark(const gestoMainManager& m) { return *m.cursorController->myCursor.get(); }
    static bool shown(const gestoMainManager& m) { return mark(m).ownActive(); }
};

TEST_F(CursorTest, FollowsTheSelectionOnTheGroundWithItsFacingAndScale) {
    gestoMainManager& m = open();
    ASSERT_TRUE(m.cursorController && m.cursorController->myCursor);
    gestoModelController& figure = addFigure(m);  // the first figure is selected at once
    ASSERT_TRUE(shown(m));

    Node& n = figure.node();
    // The height of 0.7 and the 20 degree pitch are there to be ignored: the mark has to stay at y
    // = 0 and take over only the turn about the vertical.
    n.setLocalPosition({2.0f, 0.7f, -1.0f});
    n.setLocalEuler({20.0f, 90.0f, 0.0f});
    n.setLocalScale(Vec3(1.5f));
    harness.frame();
    EXPECT_TRUE(sameVector(mark(m).worldPosition(), {2.0f, 0.0f, -1.0f})) << "on the ground under it";
    // Flattening the pitched forward vector shortens it to about 0.94 (cos 20°), so it is
    // normalized before the dot product, which is 1 only when both directions agree.
    Vec3 facing = n.forward();
    facing.y = 0.0f;
    EXPECT_NEAR(glm::dot(mark(m).forward(), glm::normalize(facing)), 1.0f, 1e-4f) << "its horizontal facing";
    EXPECT_TRUE(sameVector(mark(m).localScale(), Vec3(1.5f)));

    const Ref<Node> prop = m.LoadNewProp(1, 3, false, 0);
    ASSERT_TRUE(prop);
    prop->setLocalPosition({-3.0f, 0.0f, 0.5f});
    m.SetSelectProp(prop->component<gestoPropController>()->uniqueID, false, true);
    harness.frame();
    EXPECT_TRUE(sameVector(mark(m).worldPosition(), {-3.0f, 0.0f, 0.5f})) << "the next selection takes it";

    m.cursorController->SetHideCursor();
    EXPECT_FALSE(shown(m));
    m.cursorController->SetShowCursor();
    EXPECT_TRUE(shown(m)) << "a screenshot puts it back as it was";
}

TEST_F(CursorTest, ARemovedObjectTakesTheMarkAwayAndOthersLeaveIt) {
    gestoMainManager& m = open();
    gestoModelController& first = addFigure(m);
    gestoModelController& second = addFigure(m);
    // Selected explicitly, so the test does not rest on which figure is selected after two were
    // added.
    m.SetSelectModel(first.uniqueID, false, true);
    m.RemoveSceneObject(m.GetModelController(second.uniqueID));
    harness.frame();
    EXPECT_TRUE(shown(m)) << "removing another object leaves the mark";
    m.RemoveSceneObject(m.GetModelController(first.uniqueID));
    harness.frame();
    EXPECT_FALSE(shown(m));
    // The controller must also let go of the removed figure, not merely hide the mark.
    EXPECT_FALSE(m.cursorController->myParent);
}

}  // namespace
