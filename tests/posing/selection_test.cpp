// The manager's selections set up its joint panel, and its deselections hide it.
#include "editor/tactra_pan_rotate_scale_script.h"
#include "panel_fixture.h"
#include "platform/render.h"

using namespace plat;

namespace {

// Looks at activity through the whole tree, so a panel under an inactive parent counts as hidden.
bool shown(GestoJointSliderController& panel) { return panel.node().activeInTree(); }

// Finds the highlight part that stands for a joint. A part's myPartsIndex is an index into
// myJointsList; parts that are null or whose index lies outside that list are passed over, and
// null means no part carries the joint.
const GestoHighlightController* partOfJoint(const gestoModelController& figure, const std::string& joint) {
    for (const Ref<GestoHighlightController>& part : figure.HighlightArrys) {
        const GestoHighlightController* p = part.get();
        if (!p || p->myPartsIndex < 0 || p->myPartsIndex >= static_cast<int>(figure.myJointsList.size())) continue;
        if (figure.myJointsList[p->myPartsIndex]->name() == joint) return p;
    }
    return nullptr;
}

// One row of the parameterised test: the joint to select and the sub joint, share and axis the
// panel must receive with it.
struct JointCase {
    const char* joint;
    const char* sub;  // "" for none
    float share;
    Vec3 axis;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside
// JointCase. Failures then print the joint name instead of raw bytes.
void PrintTo(const JointCase& c, std::ostream* os) { *os << c.joint; }

// Adds the parameter to the existing fixture. WithParamInterface is used because PanelTest already
// brings in the test base class.
class PanelSelection : public PanelTest, public ::testing::WithParamInterface<JointCase> {};

}  // namespace

TEST_F(PanelTest, ClickingAJointShowsItOnThePanelAndATapOnEmptySpaceHidesIt) {
    gestoModelController& figure = addFigure();
    EXPECT_FALSE(shown(panel())) << "hidden until something is selected";
    // The head's world position is projected to a pixel, and the click uses x and y of the result.
    const Vec3 at = render::mainCamera()->worldToPixel(figure.GetJointAtName("Rot_Head")->worldPosition());
    harness.click({at.x, at.y});
    ASSERT_EQ(figure.GetSelectedJointName(), "Rot_Head");
    EXPECT_TRUE(shown(panel()));
    EXPECT_EQ(panel().targetJoint.get(), figure.GetSelectedJoint().get());
    EXPECT_EQ(panel().curSelectedModelID, figure.uniqueID);
    EXPECT_TRUE(panel().isModelJoint);

    // A point away from the figure. The tap drops the joint selection but not the model selection.
    harness.click({20.0f, 700.0f});
    EXPECT_FALSE(shown(panel()));
    EXPECT_EQ(manager->curSelectedModel.get(), &figure) << "the figure stays selected";
}

// Fills in the manager's touch state by hand and calls the touch-up handler directly, so the
// result doesn't depend on a click hitting the right part.
TEST_P(PanelSelection, TheSelectedJointComesWithItsSubJointShareAndAxis) {
    gestoModelController& figure = addFigure();
    const GestoHighlightController* part = partOfJoint(figure, GetParam().joint);
    ASSERT_NE(part, nullptr);
    manager->curTouchType = gestoMainManager::TouchedModelType::eHumanModel;
    manager->curTouchModelUniqID = figure.uniqueID;
    // The part's index doubles as the joint id, since both count through myJointsList.
    manager->curTouchJointID = part->myPartsIndex;
    manager->setTouchUP_SelectModel(*part);
    EXPECT_EQ(panel().targetJoint.get(), figure.GetJointAtName(GetParam().joint).get());
    const Node* sub = panel().targetSubJoint.get();
    // A missing sub joint becomes an empty string, which matches the "" that a row uses for none.
    EXPECT_EQ(sub ? sub->name() : std::string(), GetParam().sub);
    EXPECT_FLOAT_EQ(panel().subJointForce, GetParam().share);
    EXPECT_TRUE(sameVector(panel().SubJointAxis, GetParam().axis));
}

// The lambda names each instance after its joint, so the joints must be unique and usable as test
// names. Both feet carry their toes with share 0 and the right axis; the thigh passes 0.66 to its
// twist around the up axis.
INSTANTIATE_TEST_SUITE_P(Joints, PanelSelection,
                         ::testing::Values(JointCase{"Rot_LeftFoot", "Rot_LeftToeBase", 0.0f, kRight},
                                           JointCase{"Rot_RightFoot", "Rot_RightToeBase", 0.0f, kRight},
                                           JointCase{"Rot_LeftUpLeg", "Rot_LeftUpLegTwist", 0.66f, kUp}),
                         [](const auto& info) { return std::string(info.param.joint); });

// Follows the drag lock through two figures: selecting the second unlocks it and locks the first,
// and selecting the first swaps them. Afterwards the panel is hidden by each of two routes,
// deselecting and clearing the scene.
TEST_F(PanelTest, AWholeSelectionMovesTheObjectAndOnlyTheSelectionMayBeDragged) {
    gestoModelController& first = addFigure();
    gestoModelController& second = addFigure();
    auto mover = [](const gestoModelController& f) {
        return f.node().component<TactraPanRotateScaleScript>();
    };
    ASSERT_NE(mover(first), nullptr) << "every figure carries its drag from creation";

    manager->SetSelectModel(second.uniqueID, false, true);
    EXPECT_TRUE(shown(panel()));
    EXPECT_TRUE(panel().isModelMover);
    EXPECT_EQ(panel().targetModel.get(), &second);
    EXPECT_FALSE(mover(second)->isLockMover);
    EXPECT_TRUE(mover(first)->isLockMover);

    manager->SetSelectModel(first.uniqueID, false, false);
    EXPECT_TRUE(mover(second)->isLockMover) << "deselected objects are locked again";
    EXPECT_FALSE(mover(first)->isLockMover);

    manager->DeselectJoint();
    EXPECT_FALSE(shown(panel()));

    // Selects again so that the panel is visible before the scene is cleared; otherwise the last
    // check would pass on a panel that was already hidden.
    manager->SetSelectModel(first.uniqueID, false, true);
    ASSERT_TRUE(shown(panel()));
    manager->ClearProjectScene();
    EXPECT_FALSE(shown(panel())) << "an emptied scene leaves nothing on the panel";
}
