// panel_fixture.h: the editing scene on the headless harness with the manager's joint panel, a
// recorder standing in for the history, and small hand-made rigs.
#pragma once

#include "editor/gesto_main_manager.h"
#include "editor/main_scene.h"
#include "../support/picker_road.h"
#include "../support/start_road.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"
#include "platform/ui_canvas.h"
#include "posing/gesto_joint_slider_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One recorder call. Like the history's recorders, joint and object recorders drop a call that
// changes nothing, so `calls` holds exactly the undo steps a release would add.
struct RecordedCall {
    // A fixed tag for the kind of step, such as "rotateJoint". It also tells how `before` and
    // `after` are to be read.
    std::string name;
    int id = 0;
    // Empty for steps that concern no joint, such as props, whole objects, the light and the eyes.
    plat::Ref<plat::Node> joint;
    plat::Ref<plat::Node> sub;
    plat::Quat prev = plat::identityQuat();
    plat::Quat prevSub = plat::identityQuat();
    // A position, a scale or Euler angles, depending on the call. Pure joint rotations leave both
    // at zero and use prev and prevSub instead.
    plat::Vec3 before{0.0f};
    plat::Vec3 after{0.0f};
};

// One object plays both roles, so a single member of the fixture catches everything the panel
// sends out. Undo steps go to `calls`, other orders to `commands` as text, and camera motion to
// `cameraMoves`.
class RecordingServices : public JointPanelRecorders, public JointPanelCommands {
public:
    std::vector<RecordedCall> calls;
    std::vector<std::string> commands;
    std::vector<plat::Vec3> cameraMoves;
    // Indexed by side, so a side must be 0 or 1.
    int eyeDir[2] = {4, 4};

    static bool same(const plat::Quat& q, const plat::Ref<plat::Node>& n) {
        // An empty node counts as unchanged. A joint without a sub joint is therefore judged by
        // its own rotation alone.
        return !n || plat::sameRotation(q, n->localRotation());
    }
    void rotation(const char* name, int id, plat::Quat prev, plat::Quat prevSub, plat::Ref<plat::Node> joint,
                  plat::Ref<plat::Node> sub) {
        // Dropped only when both are unchanged: a twist that turned under a still joint is a step.
        // The nodes are read as they are now, so the call has to come after the edit.
        if (same(prev, joint) && same(prevSub, sub)) return;
        calls.push_back({name, id, joint, sub, prev, prevSub});
    }
    void vector(const char* name, int id, plat::Vec3 before, plat::Vec3 after, plat::Ref<plat::Node> joint = {}) {
        if (plat::sameVector(before, after)) return;
        // The rotations keep their identity defaults, since this kind of step is described by the
        // two vectors.
        RecordedCall c{name, id, joint};
        c.before = before;
        c.after = after;
        calls.push_back(c);
    }

    // The rotation recorders for the different kinds of target differ only in their tag, which
    // lets a test see which one the panel chose.
    void AddWork_RotateJoint(int id, plat::Quat p, plat::Quat ps, plat::Ref<plat::Node> j, plat::Ref<plat::Node> s) override {
        rotation("rotateJoint", id, p, ps, j, s);
    }
    void AddWork_RotateAndScaleJoint(int id, plat::Quat p, plat::Vec3 scale, plat::Ref<plat::Node> j, plat::Quat ps,
                                     plat::Ref<plat::Node> s) override {
        // The step is dropped only if rotation, scale and sub joint rotation all stand as before.
        // The joint must not be empty here, because its scale is read directly.
        if (same(p, j) && plat::sameVector(scale, j->localScale()) && same(ps, s)) return;
        RecordedCall c{"rotateAndScaleJoint", id, j, s, p, ps};
        c.before = scale;
        c.after = j->localScale();
        calls.push_back(c);
    }
    void AddWork_RotateJointHorse(int id, plat::Quat p, plat::Quat ps, plat::Ref<plat::Node> j, plat::Ref<plat::Node> s) override {
        rotation("rotateJointHorse", id, p, ps, j, s);
    }
    void AddWork_RotateJointDragon(int id, plat::Quat p, plat::Quat ps, plat::Ref<plat::Node> j, plat::Ref<plat::Node> s) override {
        rotation("rotateJointDragon", id, p, ps, j, s);
    }
    void AddWork_RotateJointDino(int id, plat::Quat p, plat::Quat ps, plat::Ref<plat::Node> j, plat::Ref<plat::Node> s) override {
        rotation("rotateJointDino", id, p, ps, j, s);
    }
    void AddWork_RotateJointVehicle(int id, plat::Quat p, plat::Quat ps, plat::Ref<plat::Node> j, plat::Ref<plat::Node> s) override {
        rotation("rotateJointVehicle", id, p, ps, j, s);
    }
    void AddWork_MoveJointPosVehicle(int id, plat::Vec3 prev, plat::Ref<plat::Node> j, bool sub) override {
        // `sub` only selects the tag. In both cases the position compared is that of the node
        // passed in.
        vector(sub ? "moveJointVehicleSub" : "moveJointVehicle", id, prev, j->localPosition(), j);
    }
    void AddWork_AdjustHorseStirrup(int id, plat::Vec3 e, plat::Vec3 s, plat::Vec3 p, plat::Ref<plat::Node> j) override {
        // Rotation, scale and position all count, but only the position is stored. A stirrup that
        // was just scaled from 1 to 0.2 gives a step whose `before` and `after` are equal.
        if (plat::sameRotation(plat::fromEuler(e), j->localRotation()) && plat::sameVector(s, j->localScale()) &&
            plat::sameVector(p, j->localPosition())) {
            return;
        }
        RecordedCall c{"adjustHorseStirrup", id, j};
        c.before = p;
        c.after = j->localPosition();
        calls.push_back(c);
    }
    void AddWork_MoveJointPosHorse(int id, plat::Vec3 prev, plat::Ref<plat::Node> j) override {
        vector("moveJointHorse", id, prev, j->localPosition(), j);
    }
    void AddWork_RotateAndScaleJointHorse(int id, plat::Quat, plat::Vec3 scale, plat::Ref<plat::Node> j) override {
        // Decided and described by the scale alone; the rotation passed in is not used.
        vector("rotateAndScaleJointHorse", id, scale, j->localScale(), j);
    }
    void AddWork_HorseJointMirror(int id, bool, plat::Ref<plat::Node> j, plat::Vec3 e, plat::Vec3, plat::Vec3) override {
        // The mirror recorders compare and store Euler angles; the other two vectors and the flag
        // are ignored.
        vector("horseJointMirror", id, e, j->localEuler(), j);
    }
    void AddWork_DragonJointMirror(int id, bool, plat::Ref<plat::Node> j, plat::Vec3 e, plat::Vec3, plat::Vec3) override {
        vector("dragonJointMirror", id, e, j->localEuler(), j);
    }
    void AddWork_DinoJointMirror(int id, bool, plat::Ref<plat::Node> j, plat::Vec3 e, plat::Vec3, plat::Vec3) override {
        vector("dinoJointMirror", id, e, j->localEuler(), j);
    }
    void AddWork_ChangeLight(int index, plat::Vec3 prev, plat::Vec3 now) override {
        // Unlike the joint recorders this one compares nothing, so each call adds a step even when
        // both values are equal. The light's index is kept as the id.
        RecordedCall c{"changeLight", index};
        c.before = prev;
        c.after = now;
        calls.push_back(c);
    }
    // Whole-object calls carry only the old values, so object() reads the new ones from
    // objectRoot. The empty arguments in the calls below are ones it does not look at for that
    // tag.
    void endMoveModel(plat::Vec3 p, plat::Vec3 e, plat::Vec3 s) override { object("moveModel", p, e, s); }
    void endMoveHorse(plat::Vec3 p, plat::Vec3 e) override { object("moveHorse", p, e, {}); }
    void endMoveDragon(plat::Vec3 p, plat::Vec3 e) override { object("moveDragon", p, e, {}); }
    void endMoveDino(plat::Vec3 p, plat::Vec3 e) override { object("moveDino", p, e, {}); }
    void endMoveVehicle(plat::Vec3 p, plat::Vec3 e) override { object("moveVehicle", p, e, {}); }
    void endScaleHorse(plat::Vec3 s) override { object("scaleHorse", {}, {}, s); }
    void endScaleDragon(plat::Vec3 s) override { object("scaleDragon", {}, {}, s); }
    void endScaleDino(plat::Vec3 s) override { object("scaleDino", {}, {}, s); }
    void endScaleVehicle(plat::Vec3 s) override { object("scaleVehicle", {}, {}, s); }
    // Prop calls bring both values with them and so need no objectRoot. The hand prop versions
    // drop their second number, and the id alone identifies the prop.
    void endMoveProp(int id, plat::Vec3 p, plat::Vec3 n) override { vector("moveProp", id, p, n); }
    void endScaleProp(int id, plat::Vec3 p, plat::Vec3 n) override { vector("scaleProp", id, p, n); }
    void endRotProp(int id, plat::Vec3 p, plat::Vec3 n) override { vector("rotProp", id, p, n); }
    void endMoveHandProp(int id, int, plat::Vec3 p, plat::Vec3 n) override { vector("moveHandProp", id, p, n); }
    void endScaleHandProp(int id, int, plat::Vec3 p, plat::Vec3 n) override { vector("scaleHandProp", id, p, n); }
    void endRotHandProp(int id, int, plat::Vec3 p, plat::Vec3 n) override { vector("rotHandProp", id, p, n); }

    int GetCurrentModel_EyeDir(int side) override { return eyeDir[side]; }
    void SetCurrentModel_EyeDir(int side, int d, bool record) override {
        // The comparison has to come before the new direction is stored, or it would never find a
        // difference. With `record` false the direction changes without leaving a step.
        if (record && eyeDir[side] != d) calls.push_back({"eyeDir", side});
        eyeDir[side] = d;
    }
    void SetHandPoseInstant(int side, int pose) override {
        // Commands are kept as plain text with their arguments, for example "handPose 0 3" for
        // side 0 and pose 3, so a test can compare whole strings.
        commands.push_back("handPose " + std::to_string(side) + " " + std::to_string(pose));
    }
    void SetHandPoseMirror(bool rightToLeft) override { commands.push_back(rightToLeft ? "handMirror R" : "handMirror L"); }
    void SetMirrorModel(int id, bool) override { commands.push_back("mirrorModel " + std::to_string(id)); }
    void resetOrbitCamera(int type) override { commands.push_back("resetCamera " + std::to_string(type)); }
    // Stored exactly as passed, in the same list as the pan velocity below. Nothing in an entry
    // tells the two apart, so a test has to know which mode the panel was in.
    void CameraMoveManual(float x, float y, float z) override { cameraMoves.push_back({x, y, z}); }
    void SetMenualPanVelocity(float x, float y, float z) override { cameraMoves.push_back({x, y, z}); }
    void CloseDragonFootEditor() override {}
    void OnClickOpenWingEdit(int side) override { commands.push_back("wingEdit " + std::to_string(side)); }

    // The object recorders compare the selected object's transform now with the given values.
    void object(const char* name, plat::Vec3 p, plat::Vec3 e, plat::Vec3 s);
    // Empty until a test sets it, and while it is empty whole-object steps are silently left out
    // of `calls`.
    plat::Ref<plat::Node> objectRoot;
};

inline void RecordingServices::object(const char* name, plat::Vec3 p, plat::Vec3 e, plat::Vec3 s) {
    const plat::Node* root = objectRoot.get();
    if (!root) return;
    const std::string n = name;
    // True when the tag starts with "scale": a search from the back that may only match at
    // position 0.
    const bool scaleOnly = n.rfind("scale", 0) == 0;
    // The angles are turned into a quaternion first, because different Euler triples can describe
    // one rotation.
    const bool moved = !plat::sameVector(p, root->localPosition()) ||
                       !plat::sameRotation(plat::fromEuler(e), root->localRotation());
    const bool scaled = !plat::sameVector(s, root->localScale());
    // A scale call needs a changed scale and any other a changed position or rotation. "moveModel"
    // also accepts a changed scale, so a resized figure is a step there, while "moveHorse" would
    // drop it.
    if (scaleOnly ? !scaled : !(moved || (n == "moveModel" && scaled))) return;
    RecordedCall c{name};
    // Only one vector is kept, so a move step caused by a turn alone has equal positions in
    // `before` and `after`.
    c.before = scaleOnly ? s : p;
    c.after = scaleOnly ? root->localScale() : root->localPosition();
    calls.push_back(c);
}

class PanelTest : public ::testing::Test {
protected:
    // Ten frames make a second, which is why a one second hold yields exactly the rate per second.
    static constexpr double kDt = 0.1;

    void SetUp() override {
        // Written before the scene loads, so that it is already in place when the scene's code
        // first runs.
        plat::prefs().writeBool("PrivacyPolicy", true);
        editor::registerMainScene();
        ASSERT_TRUE(plat::scene::loadScene(editor::kMainScene));
        // The manager is fetched only after a first frame, once the loaded scene has had a chance
        // to set itself up.
        harness.frame();
        manager = gestoMainManager::instance.get();
        ASSERT_NE(manager, nullptr);
        const plat::ui::Widget* start = start_road::startButton(*manager);
        ASSERT_NE(start, nullptr);
        harness.click(picker_road::centreOf(*start));
        // The rate law's factor and exponent are pinned here, since the tests' expected numbers
        // rest on them: full deflection at gain 10 is 5 ^ 1.7 * 5 = 77.13.
        manager->myOptionData.sliderPower = 5.0f;
        manager->myOptionData.sliderAcce = 1.7f;
        panelRef = manager->mainJointController;
        ASSERT_TRUE(panelRef);
        // The scene's own services are saved before the recorder replaces them, so a test can put
        // them back.
        sceneRecorders = panel().recorders;
        sceneCommands = panel().commands;
        panel().recorders = &rec;
        panel().commands = &rec;
        harness.frame();
    }
    void TearDown() override {
        // The scene goes first, while `rec` is still alive: the panel holds plain pointers to it,
        // and the fixture's members are destroyed only after this method.
        plat::scene::destroyAll();
        plat::closePrefs();
    }

    GestoJointSliderController& panel() { return *panelRef.get(); }

    // Holds the sliders at the given values for `seconds` of frames of kDt.
    void hold(float x, float y, float z, float w, double seconds) {
        set(x, y, z, w);
        // Adding a half rounds to the nearest count. 0.3 / 0.1 comes out just below 3 in floating
        // point and would otherwise be cut to two frames.
        const int n = static_cast<int>(seconds / kDt + 0.5);
        for (int i = 0; i < n; ++i) {
            harness.frame(kDt);
            set(x, y, z, w);
        }
    }
    void set(float x, float y, float z, float w) {
        // Only the widgets change here. Nothing moves until a later frame reads them.
        panel().sliderXAxis->setValue(x);
        panel().sliderYAxis->setValue(y);
        panel().sliderZAxis->setValue(z);
        panel().sliderWAxis->setValue(w);
    }
    // The finger that held the sliders lifts over the panel's title bar: a release on the
    // interface ends the edit and selects or deselects nothing.
    void letGo() { harness.click(titlePixel()); }
    // The sliders are centred before the click, so the frames the click takes cannot move the
    // target any further.
    void release() {
        set(0.5f, 0.5f, 0.5f, 0.5f);
        letGo();
    }
    plat::Vec2 titlePixel() { return screenPixel(*panel().spriteBackground.get()); }
    // The centre of a widget on the screen.
    static plat::Vec2 screenPixel(const plat::ui::Widget& w) {
        const plat::ui::Canvas* canvas = w.canvas();
        // Canvas coordinates start at the middle of the screen. At scale 2 on an 800 by 600
        // screen, a centre of (100, 0) becomes (600, 300).
        return w.rect().centre() * canvas->scale() + canvas->screenSize() * 0.5f;
    }

    gestoModelController& addFigure() {
        plat::Ref<plat::Node> made = manager->LoadNewModel(1, false, 0, 0, 1);
        // A fatal assertion cannot be used in a function that returns a value, so this one only
        // notes the failure and goes on.
        EXPECT_TRUE(made);
        harness.frame();
        // The panel's own steps are counted from an empty history.
        manager->ClearHistoryBuffer();
        return *made->component<gestoModelController>();
    }

    // The screen pixel of a figure's joint.
    static plat::Vec2 pixelOf(const gestoModelController& figure, const std::string& joint) {
        const plat::Vec3 p = plat::render::mainCamera()->worldToPixel(figure.GetJointAtName(joint)->worldPosition());
        return {p.x, p.y};
    }

    // A rig on an inactive root, so its fields are in place before it is created.
    template <class Rig>
    Rig& makeRig(const std::vector<std::string>& joints, int uniqueID) {
        plat::Ref<plat::Node> root = plat::Node::create("rig");
        // The rig is returned still inactive. The caller switches it on and runs a frame before
        // asking it for joints.
        root->setActive(false);
        plat::Ref<plat::Node> hip = plat::Node::create("RootHip", root);
        Rig& rig = root->template attach<Rig>();
        rig.uniqueID = uniqueID;
        rig.RootHip = hip;
        // All joints are direct children of the hip, so turning one does not carry another along.
        for (const std::string& name : joints) plat::Node::create(name, hip);
        return rig;
    }

    // Declared first and so destroyed last, after the members that refer to things living inside
    // it.
    plat::testing::Harness harness;
    gestoMainManager* manager = nullptr;
    plat::Ref<GestoJointSliderController> panelRef;
    RecordingServices rec;
    // What the scene gave the panel: the manager's history and commands, for tests of the road itself.
    JointPanelRecorders* sceneRecorders = nullptr;
    JointPanelCommands* sceneCommands = nullptr;
};
