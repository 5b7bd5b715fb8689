// The panel's shared layout operations and the set-ups for whole objects, props, the lights and
// the camera; the eye-direction grid of a head.
#include "editor/gesto_main_manager.h"
#include "posing/gesto_joint_slider_controller.h"
#include "posing/joint_slider_helpers.h"

using namespace plat;
using namespace joint_slider;

namespace {

// Layout parts are optional: an empty reference is skipped.
void setLocal(const Ref<Node>& n, const Vec3& p) {
    if (Node* node = n.get()) node->setLocalPosition(p);
}

// These tints mark the chosen and the other choice on the eye tabs and the same-eyes toggle. The
// step-snap buttons share the first but go back to white when off.
const Color kChosen{0.36f, 0.78f, 0.76f, 1.0f};
const Color kNotChosen{0.23f, 0.24f, 0.27f, 1.0f};

}  // namespace

void GestoJointSliderController::onStart() {
    // The cells are numbered 0 to 8, so 4 is the middle one and serves as the default direction.
    refreshEyeCells(4);
    EyeControlSelectTap(currentEyeSide);
    currentEyeDirection = 4;
}

// A slider the layout does not have reads as being at rest, so it adds no change of its own. The
// other three axes work the same way.
float GestoJointSliderController::valueX() const { return sliderXAxis ? sliderXAxis->value() : kRest; }
float GestoJointSliderController::valueY() const { return sliderYAxis ? sliderYAxis->value() : kRest; }
float GestoJointSliderController::valueZ() const { return sliderZAxis ? sliderZAxis->value() : kRest; }
float GestoJointSliderController::valueW() const { return sliderWAxis ? sliderWAxis->value() : kRest; }

bool GestoJointSliderController::isDraggingSlider() const {
    for (const ui::Slider* s : {sliderXAxis.get(), sliderYAxis.get(), sliderZAxis.get(), sliderWAxis.get()}) {
        if (s && s->isDragging()) return true;
    }
    return false;
}

void GestoJointSliderController::setAllSliders(float v) {
    for (ui::Slider* s : {sliderXAxis.get(), sliderYAxis.get(), sliderZAxis.get(), sliderWAxis.get()}) {
        if (s) s->setValue(v);
    }
}

// A caption is either a fixed string, which looks up its text from the index itself, or a plain
// label, which gets the text from the manager. A plain label is left blank when there is no
// manager.
void GestoJointSliderController::setCaption(PanelCaption& caption, int index) {
    caption.index = index;
    if (GestoFixedString* fixed = caption.fixed.get()) {
        fixed->SetText(index);
    } else if (ui::Label* l = caption.label.get()) {
        const gestoMainManager* m = gestoMainManager::instance.get();
        l->setText(m ? m->GetXmlString(index) : std::string());
    }
    // The title is recognised by address, so callers must pass the member itself and not a copy.
    // Only the title is placed by its width, which a new text may change.
    if (&caption == &labelJointName) placeTitle();
}

void GestoJointSliderController::setCaptionText(const std::string& text) {
    // The value -1 is set in both places so that neither still points to a table entry while a
    // literal text is shown.
    labelJointName.index = -1;
    if (GestoFixedString* fixed = labelJointName.fixed.get()) fixed->textIndex = -1;
    if (ui::Label* l = labelJointName.label.get()) l->setText(text);
    placeTitle();
}

void GestoJointSliderController::placeTitle() {
    static constexpr float kGapAfterIcon = 23.0f;
    const ui::Sprite* icon = spriteTitleIcon.get();
    ui::Label* label = labelJointName.label.get();
    if (!icon || !label) return;
    const Vec3 at = icon->node().localPosition();
    // Positions are centres, so half the icon's width leads to its right edge and half the label's
    // width leads from the text's start to its centre. With the icon at -188 and 30 wide, the text
    // starts at -188 + 15 + 23 = -150, and a label 100 wide is centred at -100. Call this again
    // whenever the icon moves or the text changes.
    const float start = at.x + static_cast<float>(icon->width()) * 0.5f + kGapAfterIcon;
    label->node().setLocalPosition({start + static_cast<float>(label->width()) * 0.5f, at.y + 1.0f, 0.0f});
}

void GestoJointSliderController::showSwitch(PanelSwitch& s, bool shown, int value) {
    show(s.node, shown);
    // A hidden switch keeps its last value; the value passed in counts only when the switch is
    // shown.
    if (!shown) return;
    s.value = value;
    // A mode the switch itself moved to is already on show (and may still be sliding in).
    GestoSwitchButton* button = s.button.get();
    // A button without a parent has not been initialised yet, so it needs SetInit even if its mode
    // already matches.
    if (button && (button->currentID != value || !button->myParent)) button->SetInit(nodeRef(), value);
}

void GestoJointSliderController::setLook(const std::string& background, const std::string& icon) {
    // The shipped atlas may not carry the panel art; the layout's own sprites stay then.
    if (ui::Sprite* bg = spriteBackground.get(); bg && bg->atlas() && bg->atlas()->contains(background)) {
        bg->setSprite(background);
    }
    if (ui::Sprite* i = spriteTitleIcon.get(); i && i->atlas() && i->atlas()->contains(icon)) {
        i->setSprite(icon);
        // Only the icon takes its sprite's own size. The background is left alone because
        // SetSliderSize decides its width.
        i->sizeToSprite();
    }
}

void GestoJointSliderController::setObjectLook() {
    setLook("Img_GestoUI_TransformScroll_background05", "Img_GestoUI_Icon_Objects_small");
}

void GestoJointSliderController::setJointLook() {
    setLook("Img_GestoUI_TransformScroll_background01", "Img_GestoUI_Icon_JointSelected01");
}

// After this the guide's axes and origin coincide with those of the object. The local values are
// reset after the new parent is set, because only then do they count relative to it. The guide is
// not made active here.
void GestoJointSliderController::placeGuide(const Ref<Node>& guide, const Ref<Node>& on) {
    Node* g = guide.get();
    if (!g || !on) return;
    g->setParent(on, Keep::Local);
    g->setLocalScale(Vec3(1.0f));
    g->setLocalRotation(identityQuat());
    g->setLocalPosition(Vec3(0.0f));
}

void GestoJointSliderController::ResetAxisGuide() {
    for (const Ref<Node>& guide : {AxisGuide, SubAxisGuide, GizmoCenter}) {
        if (Node* g = guide.get()) {
            // Leaving the parent frees the guide from the object of the last edit, and keeping the
            // world placement stops it from jumping as it is detached.
            g->setParent({}, Keep::World);
            g->setActive(false);
        }
    }
}

// Only stores what is to be drawn; callers follow up with RefreshVexa once all gizmo fields are
// set.
void GestoJointSliderController::setMainGizmo(GizmoType type, Ref<Node> target, Gizmo::Space space, bool x, bool y,
                                              bool z) {
    gizmoType = type;
    gizmoTarget = std::move(target);
    gizmoAxisSpace = space;
    bShowX_Gizmo = x;
    bShowY_Gizmo = y;
    bShowZ_Gizmo = z;
    bShowGizmo = true;
}

void GestoJointSliderController::setSubGizmo(GizmoType type, Ref<Node> target) {
    gizmoSubType = type;
    gizmoSubTarget = std::move(target);
    // The sub gizmo takes no choice of space or axes: it is local to its target.
    gizmoSubAxisSpace = Gizmo::Space::Local;
    bShowSubGizmo = true;
}

void GestoJointSliderController::closeWingEditor() {
    gestoMainManager* m = gestoMainManager::instance.get();
    if (!m) return;
    // Closing the wing editor is no reason to leave finger editing.
    const bool fingers = m->isFingerEditMode;
    m->CloseWingEditMode();
    m->isFingerEditMode = fingers;
}

// Brings the panel back to a state with no mode and no target, which the set-ups build on. It must
// run before a set-up sets its flag and target, or it would wipe them. The selected ids, the
// before-values, the two lights and the mode last used for each kind of object are not reset here.
void GestoJointSliderController::StartingInitAll() {
    targetJointPrevScale = Vec3(1.0f);
    if (!node().ownActive()) node().setActive(true);

    isLockJoint = false;
    for (const auto& b : {buttonEquipState, buttonStepSnapMove, buttonStepSnapRot, buttonShoeProp, buttonLockJoint,
                          buttonShoulderPreset}) {
        show(b, false);
    }
    isFootRot_or_ScaleMode = isGlobalPropMode = isHandPropMode = isFolderMover = is4WheelVehicle = false;

    SetButtonXPosition(objSwitchButton.node, 1);
    for (PanelSwitch* s : {&objSwitchButton, &objSwitchButtonLight, &objSwitchFoot, &objSwitchButtonFolder,
                           &objSwitchButtonCamera}) {
        show(s->node, false);
    }
    ResetAxisGuide();

    // The release and undo code picks its branch by these flags, and a leftover one would send the
    // next edit's step to the wrong kind of object.
    isLightMode = isCameraMode = isDinoMover = isHorseStirrupMode = isHorseJoint = isDragonJoint = isDinoJoint =
        isVehicleJoint = isVehiclePedalMode = isVehiclePositionMode = isVehicleHandleMode = isModelMover =
            isHorseMover = isDragonMover = isVehicleMover = false;

    // The flag is cleared after the sliders move, so that a change noted while they return to rest
    // does not count as an edit.
    setAllSliders(kRest);
    isChangeValue = false;
    show(lightGizmo, false);
    for (const auto& b : {buttonHandPose, buttonCamLeft, buttonCamFoward, buttonCamRight}) show(b, false);
    show(buttonResetJoint, true);
    isScaleParts = false;
    show(buttonMirrorJoint, false);

    // A new set-up starts with the sliders and not the eye grid, even if the last one ended on the
    // eyes.
    workmode_Eye_or_Head = 0;
    isHead_or_EyeMode = false;
    show(objSwitchButtonEyeOrHead.node, false);
    show(groupEyeDirController, false);
    show(groupMainController, true);

    show(buttonDragonFoot, false);
    show(buttonDragonWing, false);
    if (commands) commands->CloseDragonFootEditor();

    bShowX_MoveGizmo = bShowY_MoveGizmo = bShowZ_MoveGizmo = true;
    gizmoSubTarget = {};
    gizmoTarget = {};
    bShowSubGizmo = false;
    RefreshVexa();

    // Targets of the previous set-up are never carried into the next one.
    targetJoint = targetSubJoint = targetMirrorJoint = targetMirrorSubJoint = targetJointLeft = targetJointRight = {};
    targetModel = {};
    targetHorse = {};
    targetDragon = {};
    targetVehicle = {};
    targetDino = {};
    targetFolder = {};
    targetProp = {};
    curSelectedJointInfo = {};
    // The joint checks for animals and vehicles need one of these to be set, so they answer false
    // until a joint of that kind is chosen again.
    curSelectedHorse = {};
    curSelectedDragon = {};
    curSelectedDino = {};
    curSelectedVehicle = {};
}

void GestoJointSliderController::SetButtonXPosition(const Ref<Node>& item, int slot) {
    // Slot 0, and any number without a place of its own, gets the leftmost position. The steps
    // between slots are not equal, so the places are listed rather than calculated.
    float x = -240.0f;
    if (slot == 1) x = -175.0f;
    if (slot == 2) x = -102.0f;
    if (slot == 3) x = -30.0f;
    setLocal(item, {x, -374.0f, 0.0f});
}

// Three sliders get the narrow panel and any other count the wide one. The panel's right edge
// stays at 0 and the centre lies at minus half the width: 208 wide is centred at -104 and reaches
// from -208 to 0.
void GestoJointSliderController::SetSliderSize(int count) {
    const bool compact = count == 3;
    const int width = compact ? 208 : 270;
    const int touchWidth = compact ? 216 : 280;
    setLocal(nodeOf(spriteTitleIcon), compact ? Vec3(-188, -17, 0) : Vec3(-255, -17, 0));
    // The title is placed from the icon, so this has to follow the icon's move.
    placeTitle();
    // The title bar and the row's leftmost button stay within the panel's width.
    if (ui::Sprite* bar = spriteBackground.get()) {
        bar->setSize(width, bar->height());
        bar->node().setLocalPosition({-width * 0.5f, bar->node().localPosition().y, 0.0f});
    }
    // Slot 0 lies at -240, outside a panel that ends at -208, so the narrow panel uses slot 1 at
    // -175.
    SetButtonXPosition(nodeOf(buttonMirrorJoint), compact ? 1 : 0);
    if (ui::Sprite* bg = mainBackground.get()) {
        bg->setSize(width, 430);
        bg->node().setLocalPosition({-width * 0.5f, -215.0f, 0.0f});
    }
    // The touch area is a little larger than what is drawn. For the narrow panel, 216 by 440
    // against 208 by 430 gives 8 units more on the left and 5 more above and below.
    if (ui::Sprite* touch = mainBackground_TouchArea.get()) {
        touch->setSize(touchWidth, 440);
        touch->node().setLocalPosition({-touchWidth * 0.5f, -215.0f, 0.0f});
    }
    setLocal(groupMainController, {-width * 0.5f, 0.0f, 0.0f});
}

void GestoJointSliderController::RefreshStepSnapButton() {
    auto refresh = [](const Ref<ui::Button>& button, bool on) {
        ui::Button* b = button.get();
        if (!b) return;
        const std::string name = on ? "Img_GestoUI_StepSnap01" : "Img_GestoUI_StepSnap02";
        if (b->atlas() && b->atlas()->contains(name)) {
            b->setIdleSprite(name);
            b->sizeToSprite();
        }
        // The tint is set even when the atlas lacks the sprites, so on and off can still be told
        // apart.
        b->setColor(on ? kChosen : Color{1.0f, 1.0f, 1.0f, 1.0f});
    };
    refresh(buttonStepSnapRot, isStepSnapRot);
    refresh(buttonStepSnapMove, isStepSnapMove);
}

// The caller must have set the kind's flag and target before this, since the stored mode is looked
// up for the current kind. The id goes into curSelectedModelID for animals and vehicles as well as
// figures.
void GestoJointSliderController::openWholeObject(Node& root, int uniqueID) {
    targetJoint = refOf(root);
    curSelectedModelID = uniqueID;
    prevPositionValue = root.localPosition();
    prevRotationValue = root.localEuler();
    prevScaleValue = root.localScale();
    show(objSwitchButtonLight.node, false);
    SetButtonXPosition(objSwitchButton.node, 1);
    int& mode = currentKindMode();
    showSwitch(objSwitchButton, true, mode);
    setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, true, true);
    RefreshVexa();
    // The mode is applied last, when the target, the before-state and the switch are in place.
    SetSwitchMode(mode);
}

namespace {

// The opening shared by every whole-object set-up, before the kind's flag and target are set.
void openObjectPanel(GestoJointSliderController& c) {
    // This clears all kinds' flags and targets, which is why the set-ups assign theirs only after
    // this function returns.
    c.StartingInitAll();
    // Slot 2 is next to the mode switch, which openWholeObject puts in slot 1.
    c.SetButtonXPosition(nodeOf(c.buttonStepSnapMove), 2);
    c.node().setActive(true);
    c.ResetAxisGuide();
    show(c.buttonResetJoint, true);
}

}  // namespace

void GestoJointSliderController::SetDataForModel(gestoModelController& model, const std::string&) {
    closeWingEditor();
    openObjectPanel(*this);
    setObjectLook();
    isModelMover = true;
    targetModel = refOf(model);
    openWholeObject(model.node(), model.uniqueID);
}

// The whole animal goes into targetHorse. curSelectedHorse stays empty because it belongs to joint
// editing, so CheckSelectedJointHorse answers false in this mode. The dragon, dino and vehicle
// set-ups follow the same pattern.
void GestoJointSliderController::SetDataForHorse(gestoHorseController& horse) {
    closeWingEditor();
    openObjectPanel(*this);
    setObjectLook();
    isHorseMover = true;
    targetHorse = refOf(horse);
    openWholeObject(horse.node(), horse.uniqueID);
}

void GestoJointSliderController::SetDataForDragon(GestoDragonController& dragon) {
    closeWingEditor();
    openObjectPanel(*this);
    setObjectLook();
    isDragonMover = true;
    targetDragon = refOf(dragon);
    openWholeObject(dragon.node(), dragon.uniqueID);
}

void GestoJointSliderController::SetDataForDino(GestoDinoController& dino) {
    closeWingEditor();
    openObjectPanel(*this);
    setObjectLook();
    isDinoMover = true;
    targetDino = refOf(dino);
    openWholeObject(dino.node(), dino.uniqueID);
}

void GestoJointSliderController::SetDataForVehicle(GestoVehicleController& vehicle) {
    closeWingEditor();
    openObjectPanel(*this);
    setObjectLook();
    isVehicleMover = true;
    targetVehicle = refOf(vehicle);
    openWholeObject(vehicle.node(), vehicle.uniqueID);
}

// The reference is taken by value, so it survives StartingInitAll even if the caller passed the
// panel's own targetJoint, which that call empties.
void GestoJointSliderController::SetDataForGlobalProps(int uniqueID, Ref<Node> prop) {
    closeWingEditor();
    StartingInitAll();
    SetButtonXPosition(nodeOf(buttonStepSnapMove), 2);
    SetButtonXPosition(objSwitchButton.node, 1);
    showSwitch(objSwitchButton, true, modeTypePropControl);
    setObjectLook();
    show(buttonResetJoint, true);
    Node* p = prop.get();
    // With an empty prop the panel is open but no mode is set, so the release code does not treat
    // it as a prop edit.
    if (!p) return;
    isGlobalPropMode = true;
    targetJoint = prop;
    curSelectedProp_UniqueID = uniqueID;
    prevPositionValue = p->localPosition();
    prevRotationValue = p->localEuler();
    prevScaleValue = p->localScale();
    placeGuide(AxisGuide, prop);
    setMainGizmo(GizmoType::GizmoMove, prop, Gizmo::Space::Local, true, true, true);
    RefreshVexa();
    SetSwitchMode(modeTypePropControl);
}

void GestoJointSliderController::SetDataForHandProps(gestoPropController& prop) {
    closeWingEditor();
    StartingInitAll();
    SetButtonXPosition(nodeOf(buttonStepSnapMove), 2);
    isHandPropMode = true;
    show(buttonResetJoint, true);
    showSwitch(objSwitchButton, true, modeTypePropControl);
    targetJoint = prop.nodeRef();
    targetProp = refOf(prop);
    setObjectLook();
    // Applied before the gizmo is set further down, so that the gizmo chosen there has the last
    // word.
    SetSwitchMode(modeTypePropControl);
    prevPositionValue = prop.node().localPosition();
    prevScaleValue = prop.node().localScale();
    prevRotationValue = prop.node().localEuler();
    // The id is that of the figure holding the prop; together with the side it identifies the prop
    // in the undo steps. The left hand is side 0 and every other prop type counts as side 1.
    curSelectedModelID = prop.parentModelUniqueID;
    curSelectedHandSide = prop.propType == GestoPropsType::leftHand ? 0 : 1;
    // The manager keeps its own copy of the side, which has to agree with the panel's.
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->curSelectedHandSide = curSelectedHandSide;
    placeGuide(AxisGuide, targetJoint);
    // A held prop always starts with the move gizmo, whatever mode the sliders follow.
    setMainGizmo(GizmoType::GizmoMove, targetJoint, Gizmo::Space::Local, true, true, true);
    RefreshVexa();
}

void GestoJointSliderController::SetDataForLight(Ref<Node> mainLight, Ref<Node> back, const Vec3& defaultMain,
                                                 const Vec3& defaultBack) {
    closeWingEditor();
    StartingInitAll();
    isLightMode = true;
    lightType = 0;
    showSwitch(objSwitchButtonLight, true, 0);
    SetSliderToggle(true, true, true, false);
    setCaption(labelXName, 42);
    setCaption(labelYName, 43);
    setCaption(labelZName, 134);
    show(sliderWAxis, false);
    SetSliderSize(3);
    defaultLight = defaultMain;
    defaultLightBack = defaultBack;
    // Both lights must be stored before ChangeLightMode, which reads their rotations for the gizmo
    // and for the before-state.
    dirLight = std::move(mainLight);
    backLight = std::move(back);
    ChangeLightMode(0);
}

void GestoJointSliderController::ChangeLightMode(int index) {
    const bool main = index == 0;
    setLook("Img_GestoUI_TransformScroll_background03",
            main ? "Img_GestoUI_Icon_Light_small_01" : "Img_GestoUI_Icon_Light_small_02");
    show(lightGizmo, true);
    setCaption(labelJointName, main ? 16 : 17);
    const Node* light = (main ? dirLight : backLight).get();
    // The gizmo is drawn on a proxy node and not on the light, so the proxy must first be turned
    // the way the chosen light is turned.
    if (Node* proxy = lightGizmo.get(); proxy && light) proxy->setLocalRotation(light->localRotation());
    // The release code uses this to pick the light and its before-value; 0 is the main light and
    // any other value the back light.
    lightType = index;
    // The lights' values are local throughout: before-state, records and resets alike.
    if (const Node* d = dirLight.get()) prevDirectLight = d->localEuler();
    if (const Node* b = backLight.get()) prevBackLight = b->localEuler();
    // Only two axes are offered, and in world space, unlike the local gizmos of objects and props.
    setMainGizmo(GizmoType::GizmoRotate, lightGizmo, Gizmo::Space::Global, true, true, false);
    RefreshVexa();
}

void GestoJointSliderController::SetDataForCamera(const std::string& caption, Ref<Node> camera,
                                                  const Vec3& defaultValue) {
    closeWingEditor();
    StartingInitAll();
    setLook("Img_GestoUI_TransformScroll_background02", "Img_GestoUI_Icon_CameraSelected02");
    setCaptionText(caption);
    showSwitch(objSwitchButtonCamera, true, 0);
    cameraType = 0;
    isCameraMode = true;
    // No before-state is read for the camera, because its moves make no undo steps.
    targetJoint = std::move(camera);
    defaultCamera = defaultValue;
    show(buttonResetJoint, true);
    for (const auto& b : {buttonCamLeft, buttonCamFoward, buttonCamRight}) show(b, false);
    SetSliderToggle(true, true, true, false);
    show(sliderWAxis, false);
    setCaption(labelWName, 148);
    SetSliderSize(3);
    ChangeCameraMode(cameraType);
}

void GestoJointSliderController::ChangeCameraMode(int index) {
    setLook("Img_GestoUI_TransformScroll_background02", "Img_GestoUI_Icon_CameraSelected02");
    setCaption(labelJointName, index != 0 ? 412 : 411);
    // Any index but 0 selects the second mode. Only the look, the captions and cameraType change;
    // the sliders and the target stay as they are.
    if (index != 0) {
        setCaption(labelXName, 42);
        setCaption(labelYName, 43);
        setCaption(labelZName, 44);
    } else {
        setCaption(labelXName, 124);
        setCaption(labelYName, 125);
        setCaption(labelZName, 141);
    }
    cameraType = index;
}

// Starts the next edit from the present state; an edit not yet recorded is lost as a step, so
// record it first.
void GestoJointSliderController::ResetOldValue() {
    readBeforeState();
    setAllSliders(kRest);
}

// A flag counts only together with its target, and if either is missing the search goes on down to
// targetJoint. Props have no entry of their own because their node is targetJoint. If no node is
// found, the old before-state is kept.
void GestoJointSliderController::readBeforeState() {
    Node* target = nullptr;
    if (isModelMover && targetModel) {
        target = &targetModel->node();
    } else if (isFolderMover && targetFolder) {
        target = &targetFolder->node();
    } else if (isHorseMover && targetHorse) {
        target = &targetHorse->node();
    } else if (isDragonMover && targetDragon) {
        target = &targetDragon->node();
    } else if (isDinoMover && targetDino) {
        target = &targetDino->node();
    } else if (isVehicleMover && targetVehicle) {
        target = &targetVehicle->node();
    } else {
        target = targetJoint.get();
    }
    if (target) {
        prevPositionValue = target->localPosition();
        prevScaleValue = target->localScale();
        prevRotationValue = target->localEuler();
    }
}

void GestoJointSliderController::refreshEyeCells(int direction) {
    for (int i = 0; i < 9; ++i) {
        // Every cell is told its own index and whether it is the chosen one, so the earlier choice
        // is cleared in the same pass. A direction outside 0 to 8 leaves no cell marked.
        if (toggleEyeElementController* cell = dirEyeControllers[i].get()) cell->Init(nodeRef(), i, i == direction);
    }
    currentEyeDirection = direction;
}

void GestoJointSliderController::ChangeEyeOrHead(int mode) {
    show(groupEyeDirController, mode != 0);
    show(groupMainController, mode == 0);
    workmode_Eye_or_Head = mode;
    // The grid is read again from the figure, whose eyes may have changed while it was hidden;
    // without commands it shows the middle cell.
    refreshEyeCells(commands ? commands->GetCurrentModel_EyeDir(currentEyeSide) : 4);
}

// The grid is updated first and even without commands, so the panel shows the choice when there is
// no figure to apply it to.
void GestoJointSliderController::SetEyeDirection(int direction, bool bothEyes, bool record) {
    refreshEyeCells(direction);
    if (!commands) return;
    // Either the toggle or the caller can ask for both eyes. Each eye then gets its own call with
    // the same record flag.
    if (isSameEyeControl || bothEyes) {
        commands->SetCurrentModel_EyeDir(0, direction, record);
        commands->SetCurrentModel_EyeDir(1, direction, record);
    } else {
        commands->SetCurrentModel_EyeDir(currentEyeSide, direction, record);
    }
}

void GestoJointSliderController::EyeControlSelectTap(int tab) {
    const int side = tab == 0 ? 0 : 1;
    if (ui::Button* l = tapLeftEye.get()) l->setColor(side == 0 ? kChosen : kNotChosen);
    if (ui::Button* r = tapRightEye.get()) r->setColor(side == 1 ? kChosen : kNotChosen);
    currentEyeSide = side;
    // Choosing a tab only shows that eye's direction; it changes no eye.
    refreshEyeCells(commands ? commands->GetCurrentModel_EyeDir(side) : 4);
}

void GestoJointSliderController::onClickEyeControl_Same() {
    isSameEyeControl = !isSameEyeControl;
    if (ui::Button* t = toggleEyeControl_Same.get()) t->setColor(isSameEyeControl ? kChosen : kNotChosen);
    // Switching the toggle on copies the shown direction to both eyes at once, without recording
    // it. Switching it off leaves both eyes as they are.
    if (isSameEyeControl) SetEyeDirection(currentEyeDirection, true, false);
}

// A tapped cell is recorded. Passing false for both eyes does not overrule the toggle, which
// SetEyeDirection still honours.
void GestoJointSliderController::OnSelectedChild_EyeDirection(int direction) { SetEyeDirection(direction, false, true); }

// Reads the panel's own flag, which StartingInitAll sets and SetHideAll clears, so a hidden parent
// makes no difference.
bool GestoJointSliderController::isAlive() const { return node().ownActive(); }

bool GestoJointSliderController::isJointMode() const {
    return !(isLightMode || isCameraMode || isModelMover || isHorseMover || isFolderMover);
}

// Turns an angle into a slider position that runs backwards: max gives 0 and min gives 1. With
// limits -90 and 90, 350 becomes -10 and gives 100 / 180, about 0.56, while 270 becomes -90 and
// gives 1. One full turn at most is added and one taken off, and the result is not clamped. The
// limits must differ, since their distance is the divisor.
float GestoJointSliderController::GetSliderValue(float value, float min, float max) {
    float c = value;
    if (c < min) c += 360.0f;
    if (c > max) c -= 360.0f;
    return (max - c) / (max - min);
}
