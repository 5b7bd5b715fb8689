// Building the panel: its widgets from data/ui/joint_panel.json with their handlers, and the
// three guide objects (thin rods along their local up axis, and the folder centre marker).
#include "content/data_files.h"
#include "content/shape_mesh.h"
#include "content/ui_sprites.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/ui_layout.h"
#include "posing/gesto_joint_slider_controller.h"

#include <memory>

using namespace plat;

namespace {

// Used to read the file, to name its text for the layout, and in the error message, so all three
// agree.
constexpr const char* kLayoutFile = "ui/joint_panel.json";

// Makes a new material on each call, so every rod has its own colour and changing one leaves the
// others alone.
Asset<Material> guideMaterial(const Color& colour) {
    auto m = Material::create("AxisGuide");
    m->set("_Color", colour);
    return m;
}

// A rod of the given length along local up (or a ring-less marker when `length` is small).
Ref<Node> makeRod(const std::string& name, Ref<Node> parent, float length, float radius, const Color& colour) {
    // The cylinder is placed half its length up, so that the rod starts at the node's origin and
    // turns about its end. A length of 0.25 puts the centre at 0.125 and the tip at 0.25.
    auto mesh = Mesh::create();
    content::Shape rod;
    rod.kind = content::Shape::Kind::Cylinder;
    rod.size = {radius, length, radius};
    rod.at = {0.0f, length * 0.5f, 0.0f};
    content::ShapeWriter(*mesh).write(rod, Mat4(1.0f));
    mesh->recalculateNormals();
    Ref<Node> n = Node::create(name, parent);
    Renderer& r = n->attach<Renderer>();
    r.setMesh(mesh);
    r.setMaterialAsset(0, guideMaterial(colour));
    return n;
}

// The centre marker: a dot, three rings (rods standing for them) and three arrows, each axis
// turned from local up like the joint guides.
Ref<Node> makeCentreMarker() {
    // Index i stands for the same axis in the colours, turns, rings, arrows and name letters, so
    // these lists must stay in the same order. The rotate and translate parts hang under separate
    // group nodes, apart from the dot.
    Ref<Node> root = Node::create("GizmoCenter");
    GizmoController& c = root->attach<GizmoController>();
    const Color colours[3] = {{0.9f, 0.25f, 0.2f, 1.0f}, {0.3f, 0.85f, 0.3f, 1.0f}, {0.25f, 0.45f, 0.95f, 1.0f}};
    // Euler angles in degrees that lay an upright rod along its axis: 90 about Z lays it along X,
    // no turn leaves it on Y, and 90 about X lays it along Z.
    const Vec3 turns[3] = {{0, 0, 90}, {0, 0, 0}, {90, 0, 0}};
    c.gizmoNormal = makeRod("Normal", root, 0.04f, 0.03f, {1.0f, 1.0f, 1.0f, 1.0f});
    c.gizmoRotation = Node::create("Rotation", root);
    c.gizmoTranslate = Node::create("Translate", root);
    // Pointers to the component's own fields, so the loop below fills them directly.
    Ref<Node>* rings[3] = {&c.GuideRotateX, &c.GuideRotateY, &c.GuideRotateZ};
    Ref<Node>* arrows[3] = {&c.GuideTranslateX, &c.GuideTranslateY, &c.GuideTranslateZ};
    const char* axes = "XYZ";
    for (int i = 0; i < 3; ++i) {
        *rings[i] = makeRod(std::string("Rotate") + axes[i], c.gizmoRotation, 0.3f, 0.01f, colours[i]);
        *arrows[i] = makeRod(std::string("Translate") + axes[i], c.gizmoTranslate, 0.4f, 0.008f, colours[i]);
        (*rings[i])->setLocalEuler(turns[i]);
        (*arrows[i])->setLocalEuler(turns[i]);
    }
    // Starts with no guide chosen and the whole marker hidden; opening a folder shows it and picks
    // the normal form.
    c.SetGizmo(GizmoController::GizmoType::eNone, Vec3(0.0f));
    root->setActive(false);
    return root;
}

}  // namespace

// Declared with the panel's helpers (joint_slider_helpers.h), which this file does not include.
namespace joint_slider {

// Makes a guide with no parent and leaves it hidden. The panel places it on a joint later.
Ref<Node> makeAxisGuide(const std::string& name, const Color& colour) {
    Ref<Node> guide = makeRod(name, {}, 0.25f, 0.006f, colour);
    guide->setActive(false);
    return guide;
}

}  // namespace joint_slider

// Reads the built layout into the controller's fields.
struct PanelWidgetBinder {
    // Plain references, so the binder must not outlive the layout or the controller. Create uses
    // it as a temporary for a single bind() call.
    const ui::Layout& layout;
    GestoJointSliderController& c;

    // Looks a widget up by name and type. Handles are tested before use in the code below, so a
    // layout may leave a widget out.
    template <class T>
    Ref<T> widget(const std::string& name) const {
        return refOf(layout.find<T>(name));
    }

    // Each switch gets its own copy of its modes' icons and captions.
    PanelSwitch makeSwitch(const std::string& name, std::vector<std::string> icons, std::vector<int> captions) const {
        PanelSwitch s;
        s.node = layout.find(name);
        // If the node has no button, the switch keeps its node so that it can still be shown or
        // hidden, and its button handle stays empty.
        ui::Button* face = layout.find<ui::Button>(name);
        if (!face) return s;
        GestoSwitchButton& b = face->node().attach<GestoSwitchButton>();
        // Icon and caption at the same position describe one mode, so both lists need the same
        // length and order.
        b.buttonNameList = std::move(icons);
        b.buttonDescIndex = std::move(captions);
        b.distanceButtons = 48.0f;
        for (ui::Sprite* sprite : face->node().componentsInDescendants<ui::Sprite>(Include::All)) {
            if (sprite->node().name() == "Current") b.spriteCurrent = refOf(*sprite);
            if (sprite->node().name() == "Next") b.spriteNext = refOf(*sprite);
        }
        // The second sprite starts disabled, so just the current icon is seen at first.
        if (ui::Sprite* next = b.spriteNext.get()) next->setEnabled(false);
        for (ui::Label* label : face->node().componentsInDescendants<ui::Label>(Include::All)) {
            // Each label found replaces the one before, so with several labels the last one is
            // kept.
            b.labelButtonName = refOf(GestoFixedString::attach(*label, -1));
        }
        // Captures a handle instead of the component's address and tests it on every click, so a
        // click after the component is gone does nothing.
        face->onClick.add([button = refOf(b)] {
            if (GestoSwitchButton* sw = button.get()) sw->OnClickThis();
        });
        s.button = refOf(b);
        return s;
    }

    // The grid's cells answer the panel by message.
    void bindEyeCells() const {
        // Cells are found by the names dirEye0 to dirEye8, and the number is also the index in
        // dirEyeControllers. A missing cell is skipped, and the others keep their own index.
        for (int i = 0; i < 9; ++i) {
            ui::Button* cell = layout.find<ui::Button>("dirEye" + std::to_string(i));
            if (!cell) continue;
            toggleEyeElementController& eye = cell->node().attach<toggleEyeElementController>();
            // With several sprites in a cell the last one found becomes the selector.
            for (ui::Sprite* sprite : cell->node().componentsInDescendants<ui::Sprite>(Include::All)) eye.sprSelector = refOf(*sprite);
            cell->onClick.add([e = refOf(eye)] {
                if (toggleEyeElementController* c = e.get()) c->OnClickThis();
            });
            c.dirEyeControllers[i] = refOf(eye);
        }
    }

    // Fills the controller's widget fields from the layout. The names are the link between the
    // two, so renaming a widget in the layout file needs the same change here.
    void bind() const {
        c.sliderXAxis = widget<ui::Slider>("sliderXAxis");
        c.sliderYAxis = widget<ui::Slider>("sliderYAxis");
        c.sliderZAxis = widget<ui::Slider>("sliderZAxis");
        c.sliderWAxis = widget<ui::Slider>("sliderWAxis");
        c.labelJointName.label = widget<ui::Label>("labelJointName");
        c.labelXName.label = widget<ui::Label>("labelXName");
        c.labelYName.label = widget<ui::Label>("labelYName");
        c.labelZName.label = widget<ui::Label>("labelZName");
        c.labelWName.label = widget<ui::Label>("labelWName");
        // Every caption needs its label before this loop, which attaches the fixed string to the
        // label it finds and skips a caption without one.
        for (PanelCaption* caption : {&c.labelJointName, &c.labelXName, &c.labelYName, &c.labelZName, &c.labelWName}) {
            if (ui::Label* l = caption->label.get()) caption->fixed = refOf(GestoFixedString::attach(*l, -1));
        }
        c.buttonResetJoint = widget<ui::Button>("buttonResetJoint");
        c.buttonMirrorJoint = widget<ui::Button>("buttonMirrorJoint");
        c.buttonHandPose = widget<ui::Button>("buttonHandPose");
        c.buttonCamLeft = widget<ui::Button>("buttonCamLeft");
        c.buttonCamFoward = widget<ui::Button>("buttonCamFoward");
        c.buttonCamRight = widget<ui::Button>("buttonCamRight");
        c.buttonHeadProp = widget<ui::Button>("buttonHeadProp");
        c.buttonStepSnapRot = widget<ui::Button>("buttonStepSnapRot");
        c.buttonStepSnapMove = widget<ui::Button>("buttonStepSnapMove");
        c.buttonDragonWing = widget<ui::Button>("buttonDragonWing");
        c.buttonDragonFoot = widget<ui::Button>("buttonDragonFoot");
        c.buttonShoeProp = widget<ui::Button>("buttonShoeProp");
        c.buttonShoulderPreset = widget<ui::Button>("buttonShoulderPreset");
        c.buttonEquipState = widget<ui::Button>("buttonEquipState");
        c.buttonLockJoint = widget<ui::Button>("buttonLockJoint");
        if (ui::Button* lock = c.buttonLockJoint.get()) {
            GestoFillButton& fill = lock->node().attach<GestoFillButton>();
            Node* sprite = lock->node().findChild("Fill");
            // The sprite is assigned before SetState, so the unlocked state is set with the sprite
            // in place. A button without a "Fill" child gets an empty handle.
            fill.fillSprite = sprite ? refOf(sprite->component<ui::Sprite>()) : Ref<ui::Sprite>();
            fill.SetState(false);
            c.lockFill = refOf(fill);
        }
        c.spriteBackground = widget<ui::Sprite>("spriteBackground");
        c.spriteTitleIcon = widget<ui::Sprite>("spriteTitleIcon");
        c.mainBackground = widget<ui::Sprite>("mainBackground");
        c.mainBackground_TouchArea = widget<ui::Sprite>("mainBackground_TouchArea");
        // A mode number is the position in these lists. The folder switch has the same first three
        // modes as this one plus a fourth, number 3, which isCentreMode counts as moving the
        // pivot.
        c.objSwitchButton = makeSwitch("objSwitchButton", {"icon_drag", "icon_grid", "icon_reset"}, {198, 199, 200});
        c.objSwitchButtonLight = makeSwitch("objSwitchButtonLight", {"icon_light", "icon_light"}, {16, 17});
        c.objSwitchButtonFolder =
            makeSwitch("objSwitchButtonFolder", {"icon_drag", "icon_grid", "icon_reset", "icon_ground"}, {198, 199, 200, 407});
        c.objSwitchButtonCamera = makeSwitch("objSwitchButtonCamera", {"icon_drag", "icon_reset"}, {411, 412});
        // The order is reversed against the object switch: 200 comes first and 199 second, so mode
        // 0 of a foot is rotation and mode 1 is scale.
        c.objSwitchFoot = makeSwitch("objSwitchFoot", {"icon_reset", "icon_grid"}, {200, 199});
        c.objSwitchButtonEyeOrHead = makeSwitch("objSwitchButtonEyeOrHead", {"icon_person", "icon_eye"}, {980, 981});
        c.groupMainController = layout.find("groupMainController");
        c.groupEyeDirController = layout.find("groupEyeDirController");
        c.toggleEyeControl_Same = widget<ui::Button>("toggleEyeControl_Same");
        c.tapLeftEye = widget<ui::Button>("tapLeftEye");
        c.tapRightEye = widget<ui::Button>("tapRightEye");
        bindEyeCells();
        for (ui::Slider* s : {c.sliderXAxis.get(), c.sliderYAxis.get(), c.sliderZAxis.get(), c.sliderWAxis.get()}) {
            if (!s) continue;
            // Sliders begin at the rest value, the position in which they ask for no motion.
            s->setValue(GestoJointSliderController::kRest);
            // The end of a drag merely raises a flag here; the controller does the release work
            // elsewhere, outside the slider's own callback.
            s->onDragEnd.add([panel = refOf(c)] {
                if (GestoJointSliderController* p = panel.get()) p->sliderReleased_ = true;
            });
        }
    }
};

// Builds the panel from its layout file and returns a handle to its controller. The handle is
// empty if the file cannot be read or its layout has no root. Order matters: handlers first, then
// the layout that takes them, then the controller on its root, and last the widgets and guide
// objects.
Ref<GestoJointSliderController> GestoJointSliderController::Create(Ref<Node> parent) {
    const std::optional<std::string> text = content::readDataFile(kLayoutFile);
    if (!text) return {};
    // The handlers are bound before the controller exists; they reach it through this handle.
    auto self = std::make_shared<Ref<GestoJointSliderController>>();
    // Wraps an action so that it looks the controller up at the moment of the click. All wrapped
    // handlers share one handle, so filling it once below serves them all, and a click while it is
    // empty does nothing.
    auto call = [self](auto&& f) {
        return [self, f] {
            if (GestoJointSliderController* c = self->get()) f(*c);
        };
    };
    // The keys are the handler names passed to the layout, so they have to match the names used
    // there. The two EyeControlSelectTap entries call one method with 0 or 1.
    ui::Handlers handlers{
        {"OnClickResetJoint", call([](auto& c) { c.OnClickResetJoint(); })},
        {"OnClickMirrorJoint", call([](auto& c) { c.OnClickMirrorJoint(); })},
        {"OnClickLockJoint", call([](auto& c) { c.OnClickLockJoint(); })},
        {"OnClickEquip", call([](auto& c) { c.OnClickEquip(); })},
        {"OnClickStepSnap", call([](auto& c) { c.OnClickStepSnap(); })},
        {"OnClickStepSnapMove", call([](auto& c) { c.OnClickStepSnapMove(); })},
        {"OnClickResetCameraLeft", call([](auto& c) { c.OnClickResetCameraLeft(); })},
        {"OnClickResetCameraRight", call([](auto& c) { c.OnClickResetCameraRight(); })},
        {"OnClickResetCameraFoward", call([](auto& c) { c.OnClickResetCameraFoward(); })},
        {"onClickEyeControl_Same", call([](auto& c) { c.onClickEyeControl_Same(); })},
        {"EyeControlSelectTap0", call([](auto& c) { c.EyeControlSelectTap(0); })},
        {"EyeControlSelectTap1", call([](auto& c) { c.EyeControlSelectTap(1); })},
        {"ResetAll_Folder", call([](auto& c) { c.ResetAll_Folder(); })},
        {"OnClickSnapStepXUP", call([](auto& c) { c.OnClickSnapStepXUP(); })},
        {"OnClickSnapStepXDown", call([](auto& c) { c.OnClickSnapStepXDown(); })},
        {"OnClickSnapStepYUP", call([](auto& c) { c.OnClickSnapStepYUP(); })},
        {"OnClickSnapStepYDown", call([](auto& c) { c.OnClickSnapStepYDown(); })},
        {"OnClickSnapStepZUP", call([](auto& c) { c.OnClickSnapStepZUP(); })},
        {"OnClickSnapStepZDown", call([](auto& c) { c.OnClickSnapStepZDown(); })},
    };
    ui::LayoutOptions options;
    options.parent = parent;
    options.atlas = content::uiAtlas();
    const ui::Layout layout = ui::Layout::fromText(*text, kLayoutFile, handlers, options);
    Node* root = layout.root().get();
    // Text was read but gave no panel, which is logged; an unreadable file above returns without a
    // message from here.
    if (!root) {
        log::error("JointPanel", std::string(kLayoutFile) + " holds no panel");
        return {};
    }
    GestoJointSliderController& c = root->attach<GestoJointSliderController>();
    *self = refOf(c);
    // By default the panel records through its own member, so the pointer stays valid as long as
    // the controller does. History code tests the pointer before using it.
    c.recorders = &c.managerRecorders_;
    // Has to finish inside Create, because layout is a local variable; afterwards the controller
    // works through its own handles.
    PanelWidgetBinder{layout, c}.bind();
    c.AxisGuide = joint_slider::makeAxisGuide("AxisGuide", {1.0f, 0.85f, 0.2f, 1.0f});
    c.SubAxisGuide = joint_slider::makeAxisGuide("SubAxisGuide", {0.2f, 0.9f, 1.0f, 1.0f});
    // The marker and the light node are made without the panel as parent, and both start inactive,
    // so nothing shows in the scene until a set-up asks for it.
    c.GizmoCenter = makeCentreMarker();
    c.lightGizmo = Node::create("lightGizmo");
    c.lightGizmo->setActive(false);
    return refOf(c);
}
