// What the recorders write: nothing when an edit left every value equal, the fields of the kinds
// whose layout is easy to get wrong, the reset of the selected object and the commands that act
// on the selection.
#include "history_fixture.h"

#include <functional>

using namespace plat;

namespace {

// Calls each recorder on the fixture's scene and reads the newest entry of `m->myWorkHitoryList`
// or the list's length. The scene objects and the manager `m` come from `HistoryTest`. Recorders
// that take an object's id can be called directly, while the end-of-drag, mirror and reset calls
// without one work on the current selection, so their cases select or deselect first. An edit is
// made on the node before the recorder runs, and the recorder is handed the values from before it.
// Undo and redo are not run here.
class HistoryRecorderTest : public HistoryTest {
protected:
    // Needs a non-empty list, since back() on an empty one is undefined. Read it after a call that
    // is expected to record.
    const gestoWorkHistoryData& last() const { return m->myWorkHitoryList.back(); }
};

// Pins the defaults that a recorder leaves in the fields it does not fill, and the numbers of
// three kinds.
TEST_F(HistoryRecorderTest, FreshRecordHoldsTheConstructorValues) {
    const gestoWorkHistoryData w;
    EXPECT_EQ(w.workType, HistoryType::rotateJoint);
    EXPECT_TRUE(w.targetMainString.empty() && w.targetSubString.empty());
    // The unset integer is -1, not 0, because 0 is a real value elsewhere, such as the left side
    // of a stirrup record.
    for (int v : {w.prevIntValue, w.changedIntValue, w.prevIntValue2, w.changedIntValue2, w.prevIntValue3, w.changedIntValue3})
        EXPECT_EQ(v, -1);
    // The unset rotation is four zeros, which is not the identity (that has w = 1), so an unfilled
    // rotation differs from a joint at rest.
    for (const Quat& q : {w.prevRotationMain, w.prevRotationSub, w.changedRotationMain, w.changedRotationSub})
        EXPECT_EQ(q, quatXYZW(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(w.prevModelData || w.GroupData);
    // The last kind sits at count - 1, so a kind added after it or a count left unadjusted fails
    // here. The two numbers below catch a kind inserted or removed earlier in the enum.
    EXPECT_EQ(static_cast<int>(HistoryType::mirrorPoseDino), kHistoryTypeCount - 1);
    EXPECT_EQ(static_cast<int>(HistoryType::AdjustHorstStirrup), 29);
    EXPECT_EQ(static_cast<int>(HistoryType::DinoJointMirror), 76);
}

// The list is not cleared between cases, so it has to stay empty through the whole table. A case
// that records something also fails the cases after it; look at the first failing name.
TEST_F(HistoryRecorderTest, NothingRecordedWhenNothingChanged) {
    const int fig = figure->uniqueID;
    Node& arm = *figure->GetJointAtName("Rot_LeftArm").get();
    Node& twist = *figure->GetSubJointAtName("Rot_LeftArmTwist").get();
    Node& dragonHead = jointOf(*dragon, "Head");
    Node& stirrup = *horse->GetStirrupJoint(1).get();
    Node& bar = jointOf(*vehicle, "HandleBar");
    Node& body = figure->node();
    // Rotations are copied before any case runs and serve as the "previous" values. No case moves
    // a node, so they stay equal to the current ones.
    const Quat armNow = arm.localRotation();
    const Quat twistNow = twist.localRotation();
    const Vec3 p = body.localPosition();
    const Vec3 s = body.localScale();
    struct Case {
        const char* name;
        std::function<void()> record;
    };
    // The cases run in order and share one selection. The joint cases cover exact equality, a turn
    // of 0.05 that is too small to count, and a negated quaternion: q and -q describe the same
    // rotation, so a plain comparison of components would wrongly record it.
    const Case cases[] = {
        {"joint released unmoved", [&] { m->AddWork_RotateJoint(fig, armNow, twistNow, arm, &twist); }},
        {"joint turned below the threshold",
         [&] { m->AddWork_RotateJoint(fig, armNow * angleAxis(0.05f, kRight), twistNow, arm, &twist); }},
        {"the same rotation with the other sign", [&] { m->AddWork_RotateJoint(fig, -armNow, twistNow, arm, nullptr); }},
        {"rig joints unmoved",
         [&] {
             m->AddWork_RotateJointDragon(dragon->uniqueID, dragonHead.localRotation(), identityQuat(), dragonHead, nullptr);
             m->AddWork_RotateJointVehicle(vehicle->uniqueID, bar.localRotation(), identityQuat(), bar, nullptr);
             m->AddWork_RotateAndScaleJoint(fig, armNow, arm.localScale(), arm, twistNow, &twist);
             m->AddWork_RotateAndScaleJointHorse(horse->uniqueID, stirrup.localRotation(), stirrup.localScale(), stirrup);
         }},
        {"joint positions unmoved, or no joint",
         [&] {
             // The third call passes a position of 9 that matches nothing, yet a null joint still
             // has to record nothing.
             m->AddWork_MoveJointPosHorse(horse->uniqueID, stirrup.localPosition(), stirrup);
             m->AddWork_MoveJointPosVehicle(vehicle->uniqueID, bar.localPosition(), &bar, false);
             m->AddWork_MoveJointPosVehicle(vehicle->uniqueID, Vec3(9.0f), nullptr, true);
         }},
        {"stirrup unmoved",
         [&] {
             // Angles, scale and position are all unchanged here; the recorder compares three
             // values and a difference in one of them would be enough for a step.
             m->AddWork_AdjustHorseStirrup(horse->uniqueID, stirrup.localEuler(), stirrup.localScale(), stirrup.localPosition(),
                                           stirrup);
         }},
        {"figure placed where it was, angles written another way",
         [&] { m->AddWork_MoveModel(fig, p, p, {-10.0f, 0.0f, 0.0f}, {350.0f, 0.0f, 0.0f}, s, s); }},
        {"dragon drag ending where it began",
         [&] {
             // The selection comes first because the two end calls take no id. They receive the
             // values from the start of the drag, which here equal the current ones.
             m->SetSelectDragon(dragon->uniqueID, false, false);
             m->endMoveDragon(dragon->node().localPosition(), dragon->node().localEuler());
             m->endScaleDragon(dragon->node().localScale());
         }},
        {"props and hand props unchanged",
         [&] {
             m->endMoveProp(prop->uniqueID, Vec3(1.0f), Vec3(1.0f));
             // 2.000001 is a different float from 2.0, so this passes only if scales are compared
             // with a tolerance.
             m->endScaleProp(prop->uniqueID, Vec3(2.0f), Vec3(2.0f) + Vec3(1e-6f));
             m->endRotProp(prop->uniqueID, Vec3(3.0f), Vec3(3.0f));
             m->endMoveHandProp(fig, 1, Vec3(0.5f), Vec3(0.5f));
         }},
        {"end of a drag with nothing selected",
         [&] {
             // An earlier case left the dragon selected, so the selection is dropped first. The
             // values of 5 would differ from an object's own and show up as a step if one were
             // still selected.
             m->DeselectAllObjects();
             m->endMoveHorse(Vec3(5.0f), Vec3(5.0f));
             m->endScaleVehicle(Vec3(5.0f));
             m->endMoveModel(Vec3(5.0f), Vec3(5.0f), Vec3(5.0f));
             m->endMoveModel();
             m->OnClickAnimalMenu_Symm();
         }},
        {"mirror command with a vehicle selected",
         [&] {
             // A vehicle is a selection too, but the mirror command has to leave the history alone
             // for it.
             m->SetSelectVehicle(vehicle->uniqueID, false, false);
             m->OnClickAnimalMenu_Symm();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.record();
        EXPECT_TRUE(m->myWorkHitoryList.empty());
    }
}

// Each block makes one record and reads it through last() before the next call replaces it as the
// newest.
TEST_F(HistoryRecorderTest, FieldsOfTheKinds) {
    const int fig = figure->uniqueID;
    Node& arm = *figure->GetJointAtName("Rot_LeftArm").get();
    Node& twist = *figure->GetSubJointAtName("Rot_LeftArmTwist").get();
    const Quat twistNow = twist.localRotation();
    // Copied before the turn below, since the recorder reads the new rotation from the joint
    // itself. Only the arm turns, so the sub joint is stored with equal rotations before and
    // after.
    const Quat armBefore = arm.localRotation();
    arm.rotateLocal(kUp, 10.0f);
    m->AddWork_RotateJoint(fig, armBefore, twistNow, arm, &twist);
    EXPECT_TRUE(last().bHasSubJoint);
    EXPECT_EQ(last().targetMainString, "Rot_LeftArm");
    EXPECT_EQ(last().targetSubString, "Rot_LeftArmTwist");
    EXPECT_EQ(last().prevRotationSub, last().changedRotationSub);

    m->AddWork_ChangeModel(fig, 1, 2, 3, -1, 12);
    // The last three arguments (3, -1, 12) travel in the float vector prevVectorPos as x, y and z.
    // The casts bring them back to integers, and -1 has to survive the trip.
    const Vec3 indices = last().prevVectorPos;
    EXPECT_EQ(static_cast<int>(indices.x), 3);
    EXPECT_EQ(static_cast<int>(indices.y), -1);
    EXPECT_EQ(static_cast<int>(indices.z), 12);

    m->endScaleProp(prop->uniqueID, Vec3(1.0f), Vec3(2.0f));
    EXPECT_EQ(last().workType, HistoryType::scaleGlobalProp);
    // The new scale of a prop goes into changedVectorPos, not changedVectorScale, which stays
    // zero. Code that applies this kind has to read the same field.
    EXPECT_EQ(last().changedVectorPos, Vec3(2.0f));
    EXPECT_EQ(last().changedVectorScale, Vec3(0.0f));

    // Both angles are equal and a step is still recorded, unlike the joint and prop recorders,
    // which drop an unchanged value.
    m->AddWork_ChangeLight(1, Vec3(4.0f), Vec3(4.0f));
    EXPECT_EQ(last().workType, HistoryType::changeLight);

    // The two fresh nodes differ only in name and are not taken from the horse, so the side stored
    // in changedIntValue, 0 for left and 1 for right, has to come from the name.
    Ref<Node> left = Node::create("horse_Stirrup_Left");
    Ref<Node> right = Node::create("horse_Stirrup_Right");
    for (const auto& [stirrup, side] : {std::pair{left, 0}, std::pair{right, 1}}) {
        // The previous position passed below is zero, so a height of 1 makes this a real change;
        // without it the recorder would skip the step.
        stirrup->setLocalPosition({0.0f, 1.0f, 0.0f});
        m->AddWork_AdjustHorseStirrup(horse->uniqueID, Vec3(0.0f), Vec3(1.0f), Vec3(0.0f), *stirrup.get());
        EXPECT_EQ(last().changedIntValue, side) << stirrup->name();
    }

    m->AddWork_ChangeHand(fig, 0, 1, 2);
    EXPECT_EQ(last().workType, HistoryType::setLeftHand);
    // Side 2 stands for the right hand in this call, while 0 is the left one.
    m->AddWork_ChangeHand(fig, 2, 1, 2);
    EXPECT_EQ(last().workType, HistoryType::setRightHand);
    m->AddWork_ChangeColor_Eye(fig, 1, 4, 5);
    EXPECT_EQ(last().prevIntValue2, 1);
    EXPECT_EQ(last().changedIntValue, 5);

    m->AddWork_CopyPasteAndAddGroup_Dino(*dino);
    EXPECT_EQ(last().workType, HistoryType::copyDino);
    EXPECT_EQ(last().uniqueID, dino->uniqueID);
    EXPECT_EQ(last().prevIntValue, 5);
    EXPECT_TRUE(last().prevDinoData);

    // A dragon drag that only turns is one move step.
    m->SetSelectDragon(dragon->uniqueID, false, false);
    // Despite the name, these are the angles from before the turn; they are passed as the previous
    // ones. The position passed is the current one, so only the rotation differs.
    const Vec3 turned = dragon->node().localEuler();
    dragon->node().setLocalEuler(turned + Vec3(0.0f, 10.0f, 0.0f));
    m->endMoveDragon(dragon->node().localPosition(), turned);
    EXPECT_EQ(last().workType, HistoryType::moveDragon);
}

TEST_F(HistoryRecorderTest, ResetOfTheSelectedObject) {
    // A prop whose lowest point lies at 0.5 once its scale and rotation are back to rest.
    Node& n = prop->node();
    // With its lowest point at 0.5 the prop has to drop by 0.5, from y = 0.5 to y = 0, which is
    // what the check on the height expects.
    n.setLocalPosition({1.0f, 0.5f, 2.0f});
    n.setLocalScale(Vec3(2.0f));
    n.setLocalEuler({30.0f, 0.0f, 0.0f});
    m->SetSelectProp(prop->uniqueID, false, false);
    m->ResetAllWork();
    EXPECT_EQ(n.localScale(), Vec3(1.0f));
    EXPECT_TRUE(sameRotation(n.localRotation(), identityQuat()));
    EXPECT_NEAR(n.localPosition().y, 0.0f, 1e-5f);
    EXPECT_EQ(last().workType, HistoryType::resetGlobalPropAll);
    // The record keeps the position from before the drop, which undo needs to put the prop back at
    // y = 0.5.
    EXPECT_EQ(last().prevVectorPos, Vec3(1.0f, 0.5f, 2.0f));

    struct Case {
        const char* name;
        std::function<void()> select;
        HistoryType kind;
        // Each animal or vehicle stores its poses in fields of its own type, so the check that
        // both the previous and the changed pose are present differs per case.
        std::function<bool(const gestoWorkHistoryData&)> bothPoses;
    };
    const Case cases[] = {
        {"horse", [&] { m->SetSelectHorse(horse->uniqueID, false, false); }, HistoryType::setPresetHorse,
         [](const gestoWorkHistoryData& w) { return w.prevHorseData && w.changedHorseData; }},
        {"dragon", [&] { m->SetSelectDragon(dragon->uniqueID, false, false); }, HistoryType::setPresetDragon,
         [](const gestoWorkHistoryData& w) { return w.prevDragonData && w.changedDragonData; }},
        {"dinosaur", [&] { m->SetSelectDino(dino->uniqueID, false, false); }, HistoryType::setPresetDino,
         [](const gestoWorkHistoryData& w) { return w.prevDinoData && w.changedDinoData; }},
        {"vehicle", [&] { m->SetSelectVehicle(vehicle->uniqueID, false, false); }, HistoryType::setPresetVehicle,
         [](const gestoWorkHistoryData& w) { return w.prevVehicleData && w.changedVehicleData; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        const std::size_t count = m->myWorkHitoryList.size();
        m->ResetAllWork();
        // A fatal check, because last() would otherwise return an older record and the checks
        // below would judge the wrong step.
        ASSERT_EQ(m->myWorkHitoryList.size(), count + 1);
        EXPECT_EQ(last().workType, c.kind);
        EXPECT_TRUE(c.bothPoses(last()));
    }

    // A figure's reset waits for its confirmation; nothing selected resets nothing.
    const std::size_t count = m->myWorkHitoryList.size();
    // One count covers both calls: the reset with a figure selected and the reset with nothing
    // selected must each add no record.
    m->SetSelectModel(figure->uniqueID, false, false);
    m->ResetAllWork();
    m->DeselectAllObjects();
    m->ResetAllWork();
    EXPECT_EQ(m->myWorkHitoryList.size(), count);
}

// Covers endMoveModel() without arguments, which picks the kind of move from the selection and
// takes the start of the drag from `prevMoveModelPos`.
TEST_F(HistoryRecorderTest, OneFingerDragEndsWithTheSelectedObjectsMoveStep) {
    struct Case {
        const char* name;
        std::function<void()> select;
        Node* node;
        HistoryType kind;
    };
    const Case cases[] = {
        {"figure", [&] { m->SetSelectModel(figure->uniqueID, false, false); }, &figure->node(), HistoryType::moveModel},
        {"prop", [&] { m->SetSelectProp(prop->uniqueID, false, false); }, &prop->node(), HistoryType::moveGlobalProp},
        {"horse", [&] { m->SetSelectHorse(horse->uniqueID, false, false); }, &horse->node(), HistoryType::moveHorse},
        {"dinosaur", [&] { m->SetSelectDino(dino->uniqueID, false, false); }, &dino->node(), HistoryType::moveDino},
        {"vehicle", [&] { m->SetSelectVehicle(vehicle->uniqueID, false, false); }, &vehicle->node(), HistoryType::moveVehicle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        // Has to be set before the node moves, as it stands in for the start of the drag. The call
        // below gets no position of its own.
        m->prevMoveModelPos = c.node->localPosition();
        c.node->setLocalPosition(m->prevMoveModelPos + Vec3(0.0f, 0.0f, 1.0f));
        m->endMoveModel();
        // The kinds differ from case to case, so a record left by the case before would fail here.
        EXPECT_EQ(last().workType, c.kind);
        EXPECT_EQ(last().prevVectorPos, m->prevMoveModelPos);
        EXPECT_EQ(last().changedVectorPos, c.node->localPosition());
    }
}

}  // namespace
