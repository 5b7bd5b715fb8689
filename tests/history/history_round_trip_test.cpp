// Every family of recorded edits: the edit is made and recorded, undo gives back the whole scene
// as it was before, redo gives back the scene as it was after.
#include "history_fixture.h"

#include <functional>

using namespace plat;

namespace {

// Runs real edits through the recorders and checks that the history can take each one back and
// apply it again. A `Step` pairs an optional setup with an edit that must add exactly one record,
// and `expectRoundTrip` compares snapshots of the whole scene around undo and redo. The template
// helpers make a typical change to a node and pass its old values to the recorder. Steps of one
// test share the scene and run in order, each starting from the edited state that the redo before
// it left.
class HistoryRoundTripTest : public HistoryTest {
protected:
    struct Step {
        const char* name;
        HistoryType kind;
        std::function<void()> setup;  // not recorded
        std::function<void()> edit;   // the edit and its recorder
    };

    // Ends with the edit applied and the cursor on the newest record, so the next step appends its
    // record at the end of the history.
    void expectRoundTrip(const Step& s) {
        SCOPED_TRACE(s.name);
        // Runs before the first snapshot, so what it changes belongs to the state that undo must
        // return to. A change made here is not in the history and would otherwise look like a
        // failed undo.
        if (s.setup) s.setup();
        const SceneSnapshot before = SceneSnapshot::take();
        const std::size_t count = m->myWorkHitoryList.size();
        s.edit();
        // On failure this leaves only this function; the caller's loop goes on with the next step.
        ASSERT_EQ(m->myWorkHitoryList.size(), count + 1);
        EXPECT_EQ(m->myWorkHitoryList.back().workType, s.kind);
        const SceneSnapshot after = SceneSnapshot::take();
        // Without this, an edit that does nothing would pass, since undo and redo would be
        // compared with identical snapshots.
        ASSERT_FALSE(before.firstDifference(after).empty()) << "the edit changed nothing";

        m->UndoWork();
        EXPECT_EQ(SceneSnapshot::take().firstDifference(before), "") << "undo";
        // The cursor is the index of the last applied record. With an empty list before the edit,
        // count is 0, so it is -1 after undo and 0 after redo.
        EXPECT_EQ(m->curHistoryCursor, static_cast<int>(count) - 1);
        m->RedoWork();
        EXPECT_EQ(SceneSnapshot::take().firstDifference(after), "") << "redo";
        EXPECT_EQ(m->curHistoryCursor, static_cast<int>(count));
    }

    // Rotates a joint and records it through `record` with its sub joint (or none).
    template <class Record>
    void rotateAndRecord(Node& main, Node* sub, Record record) {
        // Old rotations are copied before the turn because the recorder takes the new ones from
        // the nodes. Without a sub joint the identity fills the slot and a null pointer tells the
        // recorder to ignore it.
        const Quat prevMain = main.localRotation();
        const Quat prevSub = sub ? sub->localRotation() : identityQuat();
        main.rotateLocal(kRight, 25.0f);
        // Another axis and angle than the main joint, so a mix-up of the two rotations shows in
        // the snapshots.
        if (sub) sub->rotateLocal(kForward, -12.0f);
        record(prevMain, prevSub, main, sub);
    }

    // Moves, scales and turns a joint and records it through `record` (previous Euler, scale, position).
    template <class Record>
    void transformAndRecord(Node& joint, Record record) {
        // All three are read before the first change. They are handed on as Euler angles, scale,
        // position, which is the order the stirrup and joint mirror recorders expect and not the
        // order of the changes below.
        const Vec3 euler = joint.localEuler();
        const Vec3 scale = joint.localScale();
        const Vec3 position = joint.localPosition();
        joint.setLocalPosition(position + Vec3(0.0f, 0.05f, 0.02f));
        joint.setLocalScale(scale * 1.2f);
        joint.setLocalEuler(euler + Vec3(10.0f, -20.0f, 5.0f));
        record(euler, scale, position, joint);
    }

    // Moves and turns the selected object and ends its drag through `end` (previous position, Euler).
    template <class End>
    void moveSelected(Node& n, End end) {
        // The object has to be selected already, because `end` gets only the old values and no id.
        // Both position and angles change, and they must come back as one step.
        const Vec3 position = n.localPosition();
        const Vec3 euler = n.localEuler();
        n.setLocalPosition(position + Vec3(0.5f, 0.0f, -0.25f));
        n.setLocalEuler(euler + Vec3(0.0f, 35.0f, 0.0f));
        end(position, euler);
    }
};

TEST_F(HistoryRoundTripTest, FigureJointsMovesAndHandProps) {
    const int id = figure->uniqueID;
    Node& arm = *figure->GetJointAtName("Rot_LeftArm").get();
    Node& twist = *figure->GetSubJointAtName("Rot_LeftArmTwist").get();
    Node& hand = *figure->GetJointAtName("Rot_RightHand").get();
    Node& body = figure->node();
    // Binds the figure's id, so the helper can pass just rotations and nodes.
    auto recordRotation = [&](const Quat& pm, const Quat& ps, const Node& main, const Node* sub) {
        m->AddWork_RotateJoint(id, pm, ps, main, sub);
    };
    // Side 0 is the left hand and any other value the right. The call that creates the prop must
    // come from a setup: made inside an edit, the new prop would be missing from the first
    // snapshot.
    auto handProp = [&](int side) -> Node& {
        GestoModelHandController& h = *(side == 0 ? figure->myLeftHandController : figure->myRightHandController).get();
        return h.myProp ? *h.myProp.get() : holdProp(h);  // the first call, from a setup, gives the hand a prop
    };
    // Order matters in this table. The rotation of the right hand prop has no setup and relies on
    // the prop that the scale step before it created.
    const Step steps[] = {
        {"joint with its twist joint", HistoryType::rotateJoint, nullptr, [&] { rotateAndRecord(arm, &twist, recordRotation); }},
        {"joint alone", HistoryType::rotateJoint, nullptr, [&] { rotateAndRecord(hand, nullptr, recordRotation); }},
        {"joint rotation and scale", HistoryType::rotateAndScaleJoint, nullptr,
         [&] {
             // Rotation and scale go into one record, so a single undo has to restore both.
             const Quat r = hand.localRotation();
             const Vec3 s = hand.localScale();
             hand.rotateLocal(kUp, 40.0f);
             hand.setLocalScale(s * 1.5f);
             m->AddWork_RotateAndScaleJoint(id, r, s, hand, identityQuat(), nullptr);
         }},
        {"whole figure", HistoryType::moveModel, [&] { m->SetSelectModel(id, false, false); },
         [&] {
             // endMoveModel with three arguments takes the old placement and finds the figure
             // through the selection made in the setup.
             const Vec3 p = body.localPosition(), e = body.localEuler(), s = body.localScale();
             body.setLocalPosition(p + Vec3(1.0f, 0.2f, 0.0f));
             body.setLocalEuler(e + Vec3(0.0f, 90.0f, 0.0f));
             body.setLocalScale(s * 0.8f);
             m->endMoveModel(p, e, s);
         }},
        {"left hand prop position", HistoryType::moveHandProp, [&] { handProp(0); },
         [&] {
             Node& held = handProp(0);
             const Vec3 p = held.localPosition();
             held.setLocalPosition(p + Vec3(0.1f, 0.0f, 0.0f));
             // Hand props are addressed by figure and side, so no selection is needed, and both
             // the old and the new value are passed.
             m->endMoveHandProp(id, 0, p, held.localPosition());
         }},
        {"right hand prop scale", HistoryType::scaleHandProp, [&] { handProp(1); },
         [&] {
             Node& held = handProp(1);
             const Vec3 s = held.localScale();
             held.setLocalScale(s * 2.0f);
             m->endScaleHandProp(id, 1, s, held.localScale());
         }},
        {"right hand prop rotation", HistoryType::rotHandProp, nullptr,
         [&] {
             Node& held = handProp(1);
             const Vec3 e = held.localEuler();
             held.setLocalEuler(e + Vec3(30.0f, 0.0f, 0.0f));
             m->endRotHandProp(id, 1, e, held.localEuler());
         }},
        {"mirrored pose", HistoryType::mirrorPose, [&] { arm.rotateLocal(kForward, 50.0f); },
         [&] {
             // The pose is mirrored first and recorded afterwards, with nothing but the id. The
             // setup turns one arm so that the pose is lopsided; a symmetric pose could mirror
             // onto itself and the edit would count as no change.
             figure->SetMirrorPose();
             m->AddWork_ModelMirror(id);
         }},
    };
    for (const Step& s : steps) expectRoundTrip(s);
}

TEST_F(HistoryRoundTripTest, HorseJointsStirrupsAndPlacement) {
    const int id = horse->uniqueID;
    Node& head = jointOf(*horse, "horse_Head");
    Node& neck = jointOf(*horse, "horse_Neck");
    Node& stirrup = *horse->GetStirrupJoint(0).get();
    // Used as the setup of the steps whose recorder takes no id.
    auto select = [&] { m->SetSelectHorse(id, false, false); };
    const Step steps[] = {
        {"head with the jaw", HistoryType::rotateJointHorse, nullptr,
         [&] {
             // The jaw is passed as the sub joint, so both turns have to be undone by the same
             // step.
             rotateAndRecord(head, horse->GetMouseJoint().get(), [&](const Quat& pm, const Quat& ps, const Node& a, const Node* b) {
                 m->AddWork_RotateJointHorse(id, pm, ps, a, b);
             });
         }},
        {"joint rotation and scale", HistoryType::rotateAndScaleJointHorse, nullptr,
         [&] {
             const Quat r = neck.localRotation();
             const Vec3 s = neck.localScale();
             neck.rotateLocal(kUp, 15.0f);
             neck.setLocalScale(s * 1.1f);
             m->AddWork_RotateAndScaleJointHorse(id, r, s, neck);
         }},
        {"joint position", HistoryType::moveJointHorse, nullptr,
         [&] {
             // Only the position changes here. The stirrup step further down changes the same
             // joint's angles, scale and position and is a kind of its own.
             const Vec3 p = stirrup.localPosition();
             stirrup.setLocalPosition(p + Vec3(0.0f, -0.1f, 0.0f));
             m->AddWork_MoveJointPosHorse(id, p, stirrup);
         }},
        {"stirrup", HistoryType::AdjustHorstStirrup, nullptr,
         [&] {
             transformAndRecord(stirrup, [&](const Vec3& e, const Vec3& s, const Vec3& p, const Node& j) {
                 m->AddWork_AdjustHorseStirrup(id, e, s, p, j);
             });
         }},
        {"joint mirror", HistoryType::horseJointMirror, nullptr,
         [&] {
             // The helper edits just this one joint, and the record is of the joint mirror kind.
             // The mirror of the whole pose is the last step of the table.
             transformAndRecord(neck, [&](const Vec3& e, const Vec3& s, const Vec3& p, const Node& j) {
                 m->AddWork_HorseJointMirror(id, e, s, p, j, false);
             });
         }},
        {"scale", HistoryType::scaleHorse, select,
         [&] {
             const Vec3 s = horse->node().localScale();
             horse->node().setLocalScale(s * 1.3f);
             m->endScaleHorse(s);
         }},
        {"placement", HistoryType::moveHorse, select,
         [&] { moveSelected(horse->node(), [&](const Vec3& p, const Vec3& e) { m->endMoveHorse(p, e); }); }},
        {"whole-pose mirror", HistoryType::mirrorPoseHorse,
         [&] {
             // Selects the horse for the command and turns one front leg, so that the two sides
             // differ before the mirror. The command both changes the pose and records it, which
             // is why the edit is a single call.
             select();
             jointOf(*horse, "horse_FrontArm_left").rotateLocal(kForward, 30.0f);
         },
         [&] { m->OnClickAnimalMenu_Symm(); }},
    };
    for (const Step& s : steps) expectRoundTrip(s);
}

// Both animals go through the same five steps. The table holds what differs between them:
// selection, recorders and the kinds expected.
TEST_F(HistoryRoundTripTest, DragonAndDinosaurJointsMirrorsAndPlacement) {
    struct Animal {
        // Joints and the root node are reached through the common base, so the steps need not know
        // which animal they handle.
        GestoRigController* rig;
        std::function<void()> select;
        std::function<void(const Quat&, const Quat&, const Node&, const Node*)> rotate;
        std::function<void(const Vec3&, const Vec3&, const Vec3&, const Node&)> mirrorJoint;
        std::function<void(const Vec3&)> endScale;
        std::function<void(const Vec3&, const Vec3&)> endMove;
        // Listed in the order of the steps below. The initialisers are positional, so a swapped
        // pair still compiles and shows up only as a wrong kind.
        HistoryType rotateKind, mirrorJointKind, scaleKind, moveKind, mirrorKind;
    };
    const Animal animals[] = {
        {dragon, [&] { m->SetSelectDragon(dragon->uniqueID, false, false); },
         [&](const Quat& pm, const Quat& ps, const Node& a, const Node* b) { m->AddWork_RotateJointDragon(dragon->uniqueID, pm, ps, a, b); },
         [&](const Vec3& e, const Vec3& s, const Vec3& p, const Node& j) { m->AddWork_DragonJointMirror(dragon->uniqueID, e, s, p, j); },
         [&](const Vec3& s) { m->endScaleDragon(s); }, [&](const Vec3& p, const Vec3& e) { m->endMoveDragon(p, e); },
         HistoryType::rotateJointDragon, HistoryType::dragonJointMirror, HistoryType::scaleDragon, HistoryType::moveDragon,
         HistoryType::mirrorPoseDragon},
        {dino, [&] { m->SetSelectDino(dino->uniqueID, false, false); },
         [&](const Quat& pm, const Quat& ps, const Node& a, const Node* b) { m->AddWork_RotateJointDino(dino->uniqueID, pm, ps, a, b); },
         [&](const Vec3& e, const Vec3& s, const Vec3& p, const Node& j) { m->AddWork_DinoJointMirror(dino->uniqueID, e, s, p, j); },
         [&](const Vec3& s) { m->endScaleDino(s); }, [&](const Vec3& p, const Vec3& e) { m->endMoveDino(p, e); },
         HistoryType::rotateJointDino, HistoryType::DinoJointMirror, HistoryType::scaleDino, HistoryType::moveDino,
         HistoryType::mirrorPoseDino},
    };
    for (const Animal& a : animals) {
        // The steps capture these references and the current table entry by reference, so they
        // must run within the same pass of the loop, as they do below.
        Node& head = jointOf(*a.rig, "Head");
        Node& jaw = *a.rig->GetMouseJoint().get();
        Node& neck = *a.rig->GetJointAtName("Neck1").get();
        const Step steps[] = {
            {"head with the jaw", a.rotateKind, nullptr, [&] { rotateAndRecord(head, &jaw, a.rotate); }},
            {"joint mirror", a.mirrorJointKind, nullptr, [&] { transformAndRecord(neck, a.mirrorJoint); }},
            {"scale", a.scaleKind, a.select,
             [&] {
                 // Only the old scale is passed; the new one is read from the selected animal, so
                 // the node has to be scaled before the call.
                 const Vec3 s = a.rig->node().localScale();
                 a.rig->node().setLocalScale(s * 0.7f);
                 a.endScale(s);
             }},
            {"placement", a.moveKind, a.select, [&] { moveSelected(a.rig->node(), a.endMove); }},
            {"whole-pose mirror", a.mirrorKind, [&] { a.select(); neck.rotateLocal(kUp, 30.0f); }, [&] { m->OnClickAnimalMenu_Symm(); }},
        };
        for (const Step& s : steps) expectRoundTrip(s);
    }
}

// The last step resets a pose that it does not prepare itself. It needs the joint changes the
// earlier steps left in place, or the reset would have nothing to change.
TEST_F(HistoryRoundTripTest, VehicleJointsPlacementAndReset) {
    const int id = vehicle->uniqueID;
    Node& handleBar = jointOf(*vehicle, "HandleBar");
    Node& leftLever = jointOf(*vehicle, "LeftBreak");
    Node& seat = *vehicle->GetPositionJointAtName("Seat").get();
    auto select = [&] { m->SetSelectVehicle(id, false, false); };
    const Step steps[] = {
        {"handle bar with a lever", HistoryType::rotateJointVehicle, nullptr,
         [&] {
             // The lever is recorded as the sub joint of the handle bar, in the way a jaw goes
             // with a head.
             rotateAndRecord(handleBar, &leftLever, [&](const Quat& pm, const Quat& ps, const Node& a, const Node* b) {
                 m->AddWork_RotateJointVehicle(id, pm, ps, a, b);
             });
         }},
        {"turning joint position", HistoryType::moveJointVehicle, nullptr,
         [&] {
             const Vec3 p = handleBar.localPosition();
             handleBar.setLocalPosition(p + Vec3(0.0f, 0.1f, 0.0f));
             // The last argument picks the kind: false gives moveJointVehicle, and true, used for
             // the seat below, gives moveJointVehicleSub.
             m->AddWork_MoveJointPosVehicle(id, p, &handleBar, false);
         }},
        {"seat height", HistoryType::moveJointVehicleSub, nullptr,
         [&] {
             // The seat comes from the position joints, a lookup separate from that of the turning
             // joints, and undo has to find it there again.
             const Vec3 p = seat.localPosition();
             seat.setLocalPosition(p + Vec3(0.0f, 0.15f, 0.0f));
             m->AddWork_MoveJointPosVehicle(id, p, &seat, true);
         }},
        {"scale", HistoryType::scaleVehicle, select,
         [&] {
             const Vec3 s = vehicle->node().localScale();
             vehicle->node().setLocalScale(s * 1.25f);
             m->endScaleVehicle(s);
         }},
        {"placement", HistoryType::moveVehicle, select,
         [&] { moveSelected(vehicle->node(), [&](const Vec3& p, const Vec3& e) { m->endMoveVehicle(p, e); }); }},
        {"reset of the whole pose", HistoryType::setPresetVehicle, select, [&] { m->ResetAllWork(); }},
    };
    for (const Step& s : steps) expectRoundTrip(s);
}

// The prop recorders take an id and both values, so they work without a selection. Only the reset
// selects the prop, because ResetAllWork acts on what is selected.
TEST_F(HistoryRoundTripTest, PropsAndLights) {
    const int id = prop->uniqueID;
    Node& n = prop->node();
    Node& key = *m->lightDirection.get();
    Node& back = *m->lightBack.get();
    // The recorder gets only the number, not the node, so the two must belong together: 0 goes
    // with lightDirection and 3 with lightBack. A wrong pair would make undo turn another light.
    auto turnLight = [&](int number, Node& light) {
        const Vec3 e = light.localEuler();
        light.setLocalEuler(e + Vec3(-15.0f, 40.0f, 0.0f));
        m->AddWork_ChangeLight(number, e, light.localEuler());
    };
    // The reset comes after the moves, the tripled scale and the turn of 45 on purpose of order:
    // those changes are what it clears, and its undo has to bring all of them back.
    const Step steps[] = {
        {"position", HistoryType::moveGlobalProp, nullptr,
         [&] {
             const Vec3 p = n.localPosition();
             n.setLocalPosition(p + Vec3(0.0f, 0.0f, 2.0f));
             m->endMoveProp(id, p, n.localPosition());
         }},
        {"scale", HistoryType::scaleGlobalProp, nullptr,
         [&] {
             const Vec3 s = n.localScale();
             n.setLocalScale(s * 3.0f);
             m->endScaleProp(id, s, n.localScale());
         }},
        {"rotation", HistoryType::rotateGlobalProp, nullptr,
         [&] {
             const Vec3 e = n.localEuler();
             n.setLocalEuler(e + Vec3(0.0f, 0.0f, 45.0f));
             m->endRotProp(id, e, n.localEuler());
         }},
        {"reset", HistoryType::resetGlobalPropAll, [&] { m->SetSelectProp(id, false, false); }, [&] { m->ResetAllWork(); }},
        {"key light", HistoryType::changeLight, nullptr, [&] { turnLight(0, key); }},
        {"back light", HistoryType::changeLight, nullptr, [&] { turnLight(3, back); }},
    };
    for (const Step& s : steps) expectRoundTrip(s);
}

}  // namespace
