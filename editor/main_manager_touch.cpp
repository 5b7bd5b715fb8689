// Touch and mouse picking against layer 30 (the rigs' hidden highlight parts), and the selection
// operations the picking, the object list, undo and creation share.
#include "editor/gesto_main_manager.h"

#include "editor/tactra_pan_rotate_scale_script.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/ui.h"

using namespace plat;

namespace {

// Picking rays are masked to this one layer, so a collider on another layer can neither be picked
// nor block a pick.
constexpr int kPickLayer = 30;
// Both limits decide in updateTouchUP_ModelControl whether a press that hit nothing was a tap. A
// time of exactly 0.2 still counts, while a movement of exactly 10 pixels does not.
constexpr float kTapSeconds = 0.2f;
constexpr float kTapPixels = 10.0f;

// The zero z makes the length of a difference between two such points a plain pixel distance,
// which the tap test relies on.
Vec3 screenPoint(Vec2 px) { return {px.x, px.y, 0.0f}; }

void show(const Ref<Node>& n, bool on) {
    if (n) n->setActive(on);
}

// Props are picked on their own collider or on a direct child's.
gestoPropController* propOf(Node& hit) {
    if (gestoPropController* own = hit.component<gestoPropController>()) return own;
    return hit.parent() ? hit.parent()->component<gestoPropController>() : nullptr;
}

template <class T>
void highlightAll(const Ref<T>& object, bool on) {
    if (T* o = object.get()) o->SelectAll(on);
}

void markProp(const Ref<gestoPropController>& prop, bool on) {
    if (gestoPropController* p = prop.get()) p->SetSelect(on);
}

// Only the selected object may be dragged (its drag script unlocked).
template <class T>
void allowDrag(const Ref<T>& object, bool allowed) {
    T* o = object.get();
    if (TactraPanRotateScaleScript* drag = o ? o->node().template component<TactraPanRotateScaleScript>() : nullptr) {
        drag->isLockMover = !allowed;
    }
}

template <class T>
void forbidDragAndClear(Ref<T>& selected) {
    allowDrag(selected, false);
    selected = {};
}

GestoJointSliderController* panelOf(const gestoMainManager& m) { return m.mainJointController.get(); }

// Whether a hit lies on an object the drag may move: the selection, or a folder holding it.
bool onDraggable(const Node& hit) {
    const GestoHighlightController* part = hit.component<GestoHighlightController>();
    const Node* object = part && part->myParent ? part->myParent.get() : &hit;
    for (const Node* n = object; n; n = n->parent()) {
        const TactraPanRotateScaleScript* drag = n->component<TactraPanRotateScaleScript>();
        if (drag && !drag->isLockMover) return true;
    }
    return false;
}

void hidePanel(const gestoMainManager& m) {
    if (GestoJointSliderController* panel = panelOf(m)) panel->SetHideAll();
}

void placeCursor(const gestoMainManager& m, const Ref<Node>& object) {
    if (GestoCursorController* cursor = m.cursorController.get()) cursor->SetCursor(object);
}

// The orbit camera looks at a newly selected object from the front, when the caller asks.
void focusOn(const gestoMainManager& m, const Node& object, bool asked) {
    if (asked) m.FocusCameraOn(object);
}

// A selected rig may be dragged; taken as a whole it is highlighted and set up on the panel.
template <class Rig>
void selectWhole(const gestoMainManager& m, const Ref<Rig>& rig, bool fullBody, bool focus,
                 void (GestoJointSliderController::*setUp)(Rig&)) {
    Rig* r = rig.get();
    if (!r) return;
    allowDrag(rig, true);
    placeCursor(m, r->nodeRef());
    if (fullBody) {
        r->SelectAll(true);
        if (GestoJointSliderController* panel = panelOf(m)) (panel->*setUp)(*r);
    }
    focusOn(m, r->node(), focus);
}

}  // namespace

// Reports the start of a press and remembers what made it, a touch id or a mouse button, so that
// isTouchUp follows that same source to its end. Only the touch at index 0 can start a press; a
// further finger landing later does not. If several buttons go down together, the lowest number
// wins.
bool gestoMainManager::isTouchDown() {
    if (input::touchCount() > 0) {
        const input::Touch first = input::touch(0);
        if (first.phase == input::TouchPhase::Pressed) {
            lastTouchPosition = screenPoint(first.position);
            touchSource_ = TouchSource::Touch;
            touchId_ = first.id;
            return true;
        }
    }
    for (int button = 0; button < 3; ++button) {
        if (!input::buttonPressed(button)) continue;
        lastTouchPosition = screenPoint(input::pointer());
        touchSource_ = TouchSource::Mouse;
        mouseButton_ = button;
        return true;
    }
    return false;
}

// Follows the source noted by isTouchDown and forgets it once it ends, so one press gives one true
// result. Both flags are cleared on entry, so isReleaseUI and isTouchCancelled describe the latest
// call and must be read after it.
bool gestoMainManager::isTouchUp() {
    touchUpOverUi_ = false;
    touchCancelled_ = false;
    if (touchSource_ == TouchSource::Touch) {
        for (int i = 0; i < input::touchCount(); ++i) {
            const input::Touch t = input::touch(i);
            // The finger is matched by id, not by index, so other fingers that land or lift do not
            // end this press.
            if (t.id != touchId_) continue;
            if (t.phase != input::TouchPhase::Released) return false;
            lastTouchPosition = screenPoint(t.position);
            touchUpOverUi_ = ui::isOverUi(t.position);
            touchSource_ = TouchSource::None;
            return true;
        }
        // Gone without a release seen here (it ended while the manager was off): the touch ends
        // and selects nothing.
        touchCancelled_ = true;
        touchSource_ = TouchSource::None;
        return true;
    }
    // Waits for the button that began the press; releasing another one changes nothing. This path
    // leaves touchUpOverUi_ false, so isReleaseUI reports touch releases only.
    if (touchSource_ == TouchSource::Mouse && input::buttonReleased(mouseButton_)) {
        lastTouchPosition = screenPoint(input::pointer());
        touchSource_ = TouchSource::None;
        return true;
    }
    return false;
}

bool gestoMainManager::isTouchUI() const {
    if (input::touchCount() > 0) {
        const input::Touch first = input::touch(0);
        if (first.phase == input::TouchPhase::Pressed) return ui::isOverUi(first.position);
    }
    return (input::buttonPressed(0) || input::buttonPressed(1)) && ui::isOverUi(input::pointer());
}

bool gestoMainManager::isReleaseUI() const { return touchUpOverUi_; }

bool gestoMainManager::isTouchCancelled() const { return touchCancelled_; }

bool gestoMainManager::isMultiTouchMode() const { return input::touchCount() > 1; }

// Aims through lastTouchPosition, so isTouchDown or isTouchUp must have stored the position first.
// A missing main camera gives the same empty result as a ray that hits nothing.
std::optional<RayHit> gestoMainManager::CastPickRay() const {
    const Camera* camera = render::mainCamera();
    if (!camera) return std::nullopt;
    const Ray ray = camera->rayThroughPixel({lastTouchPosition.x, lastTouchPosition.y});
    return physics::castRay(ray, kInfinity, layerBit(kPickLayer));
}

// Notes what lies under the press but selects nothing; the release compares its own hit with these
// notes. All of them are reset first, so a press that returns early cannot be completed with the
// data of the one before.
void gestoMainManager::updateTouchDown() {
    bCheckModeUnselectJoint = false;
    curTouchModelUniqID = -1;
    curTouchJointID = -1;
    curTouchType = TouchedModelType::eNone;
    ptUnselectStartPos = Vec3(0.0f);
    isTwoTouchGesture = false;

    TactraOrbitScript* orbit = gestureCameraConroller.get();
    // Returning here leaves both ids at -1 and bCheckModeUnselectJoint false, so the release of
    // this press neither selects nor deselects. The skirt test runs only while its drag mode is
    // on.
    if ((skirtDragModeOn && isTouchDownOnSkirt()) || isTouchUI()) {
        if (orbit) orbit->SetAllGestureLock(true);
        isTouchLock = true;
        return;
    }
    // A press on the scene closes an open context menu, as a click beside a menu does.
    if (GestoObjectSelecterSubPopupManager* menus = modelSubMenuManager.get(); menus && menus->isOpenPopup()) {
        menus->onClickCloseSubMenu();
    }
    if (orbit) orbit->SetGetureLockTwoTouch(isModelMoveMode());
    const std::optional<RayHit> hit = CastPickRay();
    // A press on empty space arms the tap check: the time restarts from zero and the start point
    // is kept for measuring movement at release.
    if (!hit) {
        dtSelectJoint = 0.0f;
        bCheckModeUnselectJoint = true;
        ptUnselectStartPos = lastTouchPosition;
        return;
    }
    Node* node = hit->node.get();
    if (!node) return;
    // A drag that begins on the selection moves it and leaves the camera where it is.
    if (orbit && isModelMoveMode() && onDraggable(*node)) orbit->SetAllGestureLock(true);
    if (const GestoHighlightController* part = node->component<GestoHighlightController>()) {
        const Node* owner = part->myParent.get();
        if (!owner) return;
        // The part index is stored with the rig's type and id, since a release must match all
        // three. An owner with none of the controllers below leaves the notes at their reset
        // values.
        auto note = [&](TouchedModelType type, int id) {
            curTouchType = type;
            curTouchModelUniqID = id;
            curTouchJointID = part->myPartsIndex;
        };
        if (const auto* figure = owner->component<gestoModelController>()) {
            note(TouchedModelType::eHumanModel, figure->uniqueID);
        } else if (const auto* horse = owner->component<gestoHorseController>()) {
            note(TouchedModelType::eHorse, horse->uniqueID);
        } else if (const auto* dragon = owner->component<GestoDragonController>()) {
            note(TouchedModelType::eDragon, dragon->uniqueID);
        } else if (const auto* vehicle = owner->component<GestoVehicleController>()) {
            note(TouchedModelType::eVehicle, vehicle->uniqueID);
        } else if (const auto* dino = owner->component<GestoDinoController>()) {
            note(TouchedModelType::eDino, dino->uniqueID);
        }
        return;
    }
    if (const gestoPropController* prop = propOf(*node)) {
        // A global prop keeps joint id -1 and is known by its type and own id. A held prop notes
        // its figure's id and the hand, 0 for left and 1 otherwise, while the type stays eNone.
        // Pressing a right-hand prop of figure 7 thus stores 7, 1 and eNone, which a release on
        // part 1 of that figure does not match.
        if (prop->propType == GestoPropsType::global) {
            curTouchType = TouchedModelType::eProps;
            curTouchModelUniqID = prop->uniqueID;
        } else {
            curTouchModelUniqID = prop->parentModelUniqueID;
            curTouchJointID = prop->propType == GestoPropsType::leftHand ? 0 : 1;
        }
    }
}

void gestoMainManager::updateTouchUP_ModelControl() {
    // The panel ends its edit of this release first, whichever component updates first: a
    // selection would replace its before-state and a deselection hide it before it records.
    if (GestoJointSliderController* panel = panelOf(*this); panel && panel->node().activeInTree() && panel->isTouchUP()) {
        panel->UpdateTouchUP();
    }
    // Either id being set means the press landed on something. A second ray is then cast from the
    // release position, and the select methods compare the two hits. This branch always returns,
    // so a press on an object released over empty space keeps the current selection.
    if (curTouchModelUniqID != -1 || curTouchJointID != -1) {
        const std::optional<RayHit> hit = CastPickRay();
        Node* node = hit ? hit->node.get() : nullptr;
        if (!node || isHideAllUI) return;
        if (const GestoHighlightController* part = node->component<GestoHighlightController>()) {
            const Node* owner = part->myParent.get();
            if (!owner) return;
            if (owner->component<gestoModelController>()) {
                setTouchUP_SelectModel(*part);
            } else if (owner->component<GestoDragonController>()) {
                setTouchUP_SelectDragon(*part);
            } else if (owner->component<GestoVehicleController>()) {
                setTouchUP_SelectVehicle(*part);
            } else if (owner->component<GestoDinoController>()) {
                setTouchUP_SelectDino(*part);
            } else {
                // Owners without any of the controllers tested above also end up here; touchedRig
                // returns null for those that are not horses, so nothing is selected.
                setTouchUP_SelectHorse(*part);
            }
        } else if (gestoPropController* prop = propOf(*node); prop && !isFingerEditMode) {
            setTouchUP_SelectProp(*prop);
        }
        return;
    }
    // Reached only when the press noted no object. A press held too long, or one that never armed
    // the check, ends here without effect.
    if (!bCheckModeUnselectJoint || dtSelectJoint > kTapSeconds) return;
    // While the interface is hidden, a short press on empty space only brings it back, whatever
    // the movement, and leaves the selection as it was. Otherwise the distance counts: from (100,
    // 100) to (106, 108) is exactly 10 pixels, so nothing is deselected.
    if (isHideAllUI) {
        show(groupLayer2, true);
        isHideAllUI = false;
    } else if (length(lastTouchPosition - ptUnselectStartPos) < kTapPixels) {
        DeselectJoint();
    }
}

void gestoMainManager::setTouchUP_SelectModel(const GestoHighlightController& part) {
    const Node* owner = part.myParent.get();
    gestoModelController* figure = owner ? owner->component<gestoModelController>() : nullptr;
    if (!figure || figure->uniqueID != curTouchModelUniqID || part.myPartsIndex != curTouchJointID ||
        curTouchType != TouchedModelType::eHumanModel) {
        return;
    }
    // In finger editing only the figure already selected can be picked, and only parts whose joint
    // name contains the hand being edited: side 0 needs LeftHand, side 1 needs RightHand. Any
    // other pick returns before the selection changes.
    if (isFingerEditMode) {
        if (curSelectedModel.get() != figure) return;
        const std::string joint = figure->GetJointName(part.myPartsIndex);
        const bool allowed = (curSelectedHandSide == 0 && joint.find("LeftHand") != std::string::npos) ||
                             (curSelectedHandSide == 1 && joint.find("RightHand") != std::string::npos);
        if (!allowed) return;
    }
    // DeselectJoint is not used here because it would end finger editing. SetSelectModel must come
    // before SetSelectJoint, since it switches off the highlight of every loaded figure, including
    // this one.
    DeselectAllProp();
    SetSelectModel(figure->uniqueID, false, false);
    figure->SetSelectJoint(part.myPartsIndex);
    GestoJointSliderController* panel = panelOf(*this);
    if (!panel) return;

    const Ref<Node> joint = figure->GetSelectedJoint();
    Ref<Node> sub = figure->GetSelectedSubJoint();
    Ref<Node> mirrorSub = figure->GetSelectedMirrorSubJoint();
    float share = figure->GetSubJointForceValue();
    Vec3 axis = kUp;
    const std::string name = joint ? joint->name() : std::string();
    // A foot turns its toe with its own slider, about the right axis, and marks its own shoe.
    const bool right = name.find("RightFoot") != std::string::npos;
    if (right || name.find("LeftFoot") != std::string::npos) {
        // For RightFoot, side is 1, so the slider gets toe 1 and the mirror gets toe 0. The values
        // fetched above for the sub joints, share and axis are replaced; a joint that is not a
        // foot keeps them and the up axis.
        const int side = right ? 1 : 0;
        sub = figure->GetToeJoint(side);
        mirrorSub = figure->GetToeJoint(1 - side);
        figure->SetSelectShoe(false, 1 - side);
        figure->SetSelectShoe(true, side);
        share = 0.0f;
        axis = kRight;
    }
    panel->SetData(figure->uniqueID, figure->GetSelectedJointName(), joint, sub, figure->GetSelectedMirrorJoint(), share,
                   mirrorSub, axis);
}

namespace {

// The rig of the part when it is the one noted at touch-down, else none.
template <class Rig>
Rig* touchedRig(const gestoMainManager& m, const GestoHighlightController& part, gestoMainManager::TouchedModelType type) {
    const Node* owner = part.myParent.get();
    Rig* rig = owner ? owner->component<Rig>() : nullptr;
    if (!rig || rig->uniqueID != m.curTouchModelUniqID || part.myPartsIndex != m.curTouchJointID || m.curTouchType != type) {
        return nullptr;
    }
    return rig;
}

}  // namespace

void gestoMainManager::setTouchUP_SelectHorse(const GestoHighlightController& part) {
    gestoHorseController* horse = touchedRig<gestoHorseController>(*this, part, TouchedModelType::eHorse);
    if (!horse) return;
    // The same order holds for the horse, dragon, dino and vehicle: props are unmarked, the rig
    // becomes the selection without a full highlight or camera move, and only then is the part
    // marked. Marking it earlier would be undone by the deselection inside the select call.
    DeselectAllProp();
    SetSelectHorse(horse->uniqueID, false, false);
    horse->SetSelectJoint(part.myPartsIndex);
    if (GestoJointSliderController* panel = panelOf(*this)) {
        panel->SetDataHorseJoint(horse->uniqueID, horse->GetSelectedJointName(), horse->GetSelectedJoint(),
                                 horse->GetSelectedMirrorJoint(), horse->nodeRef());
    }
}

void gestoMainManager::setTouchUP_SelectDragon(const GestoHighlightController& part) {
    GestoDragonController* dragon = touchedRig<GestoDragonController>(*this, part, TouchedModelType::eDragon);
    if (!dragon) return;
    DeselectAllProp();
    SetSelectDragon(dragon->uniqueID, false, false);
    dragon->SetSelectJoint(part.myPartsIndex);
    if (GestoJointSliderController* panel = panelOf(*this)) {
        panel->SetDataDragonJoint(dragon->uniqueID, dragon->GetSelectedJointName(), dragon->GetSelectedJoint(),
                                  dragon->GetSelectedMirrorJoint(), dragon->nodeRef());
    }
}

void gestoMainManager::setTouchUP_SelectDino(const GestoHighlightController& part) {
    GestoDinoController* dino = touchedRig<GestoDinoController>(*this, part, TouchedModelType::eDino);
    if (!dino) return;
    DeselectAllProp();
    SetSelectDino(dino->uniqueID, false, false);
    dino->SetSelectJoint(part.myPartsIndex);
    if (GestoJointSliderController* panel = panelOf(*this)) {
        panel->SetDataDinoJoint(dino->uniqueID, dino->GetSelectedJointName(), dino->GetSelectedJoint(),
                                dino->GetSelectedMirrorJoint(), dino->nodeRef());
    }
}

void gestoMainManager::setTouchUP_SelectVehicle(const GestoHighlightController& part) {
    GestoVehicleController* vehicle = touchedRig<GestoVehicleController>(*this, part, TouchedModelType::eVehicle);
    if (!vehicle) return;
    DeselectAllProp();
    SetSelectVehicle(vehicle->uniqueID, false, false);
    vehicle->SetSelectJoint(part.myPartsIndex);
    if (GestoJointSliderController* panel = panelOf(*this)) {
        // Unlike the other rigs, a vehicle passes no mirror joint to the panel.
        panel->SetDataVehicleJoint(vehicle->uniqueID, vehicle->GetSelectedJointName(), vehicle->GetSelectedJoint(),
                                   vehicle->nodeRef());
    }
}

void gestoMainManager::setTouchUP_SelectProp(gestoPropController& prop) {
    if (prop.propType != GestoPropsType::global) {
        // A held prop needs no match with the touch-down: something was hit there.
        DeselectJoint();
        curSelectedHandProp = refOf(prop);
        prop.SetSelect(true);
        // The figure holding the prop becomes the selected model, without its full highlight, so
        // the drag and the object list refer to the figure.
        SetSelectModel(prop.parentModelUniqueID, false, false);
        if (GestoJointSliderController* panel = panelOf(*this)) panel->SetDataForHandProps(prop);
        return;
    }
    if (prop.uniqueID != curTouchModelUniqID || curTouchType != TouchedModelType::eProps) return;
    DeselectJoint();
    // A global prop has no parts to choose from, so it is taken as a whole, which highlights it
    // and fills the panel.
    SetSelectProp(prop.uniqueID, false, true);
}

void gestoMainManager::SetSelectModel(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody) {
    // The old selection is dropped before the id is looked up, so an unknown id leaves nothing
    // selected.
    DeselectAllObjects();
    const Ref<gestoModelController> model = GetModelController(uniqueID);
    if (!model) return;
    curSelectedModel = model;
    allowDrag(model, true);
    placeCursor(*this, model->nodeRef());
    if (isSelectFullBody) {
        model->SelectAll(true);
        if (GestoJointSliderController* panel = panelOf(*this)) {
            panel->SetDataForModel(*model.get(), GetXmlString(GetModelNameIndex(GetModelType(uniqueID))));
        }
    }
    ListSetSelect(ModelCategory::eHuman, uniqueID);
    focusOn(*this, model->node(), bCameraAutoFocused);
}

void gestoMainManager::SetSelectProp(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody) {
    DeselectAllObjects();
    const Ref<gestoPropController> prop = GetPropController(uniqueID);
    if (!prop) return;
    curSelectedProp = prop;
    allowDrag(prop, true);
    placeCursor(*this, prop->nodeRef());
    if (isSelectFullBody) {
        prop->SetSelect(true);
        if (GestoJointSliderController* panel = panelOf(*this)) panel->SetDataForGlobalProps(uniqueID, prop->nodeRef());
    }
    ListSetSelect(ModelCategory::eProps, uniqueID);
    focusOn(*this, prop->node(), bCameraAutoFocused);
}

void gestoMainManager::SetSelectHorse(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody) {
    DeselectAllObjects();
    curSelectedHorse = GetHorseController(uniqueID);
    // With an unknown id the reference is empty and selectWhole does nothing; the check below then
    // keeps the object list from marking a missing entry. The dragon, vehicle and dino versions
    // work the same way.
    selectWhole(*this, curSelectedHorse, isSelectFullBody, bCameraAutoFocused, &GestoJointSliderController::SetDataForHorse);
    if (curSelectedHorse) ListSetSelect(ModelCategory::eHorse, uniqueID);
}

void gestoMainManager::SetSelectDragon(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody) {
    DeselectAllObjects();
    curSelectedDragon = GetDragonController(uniqueID);
    selectWhole(*this, curSelectedDragon, isSelectFullBody, bCameraAutoFocused, &GestoJointSliderController::SetDataForDragon);
    if (curSelectedDragon) ListSetSelect(ModelCategory::eDragon, uniqueID);
}

void gestoMainManager::SetSelectVehicle(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody) {
    DeselectAllObjects();
    curSelectedVehicle = GetVehicleController(uniqueID);
    selectWhole(*this, curSelectedVehicle, isSelectFullBody, bCameraAutoFocused, &GestoJointSliderController::SetDataForVehicle);
    if (curSelectedVehicle) ListSetSelect(ModelCategory::eVehicle, uniqueID);
}

void gestoMainManager::SetSelectDino(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody) {
    DeselectAllObjects();
    curSelectedDino = GetDinoController(uniqueID);
    selectWhole(*this, curSelectedDino, isSelectFullBody, bCameraAutoFocused, &GestoJointSliderController::SetDataForDino);
    if (curSelectedDino) ListSetSelect(ModelCategory::eDino, uniqueID);
}

// Clears highlights on every loaded object, not just the selected one, then locks and empties each
// selection reference. The references are handled last and separately because the highlight loops
// do not touch them. The joint panel, finger editing and curSelectedHandProp are left as they are.
void gestoMainManager::DeselectAllObjects() {
    DeselectFolder();
    for (const auto& o : myLoadedModelList) highlightAll(o, false);
    for (const auto& o : myLoadedHorseList) highlightAll(o, false);
    for (const auto& o : myLoadedDragonList) highlightAll(o, false);
    for (const auto& o : myLoadedVehicleList) highlightAll(o, false);
    for (const auto& o : myLoadedDinoList) highlightAll(o, false);
    for (const auto& o : myLoadedPropList) markProp(o, false);
    forbidDragAndClear(curSelectedProp);
    forbidDragAndClear(curSelectedModel);
    forbidDragAndClear(curSelectedHorse);
    forbidDragAndClear(curSelectedDragon);
    forbidDragAndClear(curSelectedDino);
    forbidDragAndClear(curSelectedVehicle);
}

// Removes highlights and hides the panel but keeps the curSelected references and the drag
// permission, so after a tap on empty space the object is still current and can still be dragged.
// Use DeselectAllObjects to drop the selection itself.
void gestoMainManager::DeselectJoint() {
    CloseWingEditMode();
    markProp(curSelectedHandProp, false);
    highlightAll(curSelectedDragon, false);
    highlightAll(curSelectedVehicle, false);
    highlightAll(curSelectedDino, false);
    highlightAll(curSelectedModel, false);
    markProp(curSelectedProp, false);
    highlightAll(curSelectedHorse, false);
    hidePanel(*this);
}

// Also goes through curSelectedHandProp, which DeselectAllObjects does not, so the joint picks
// call it first to unmark a held prop.
void gestoMainManager::DeselectAllProp() {
    markProp(curSelectedProp, false);
    markProp(curSelectedHandProp, false);
    for (const auto& o : myLoadedPropList) markProp(o, false);
}

// Runs on every DeselectJoint, not only when the editor is open, so the menus are shown again each
// time. With no editor present, the flag and the menus are still reset.
void gestoMainManager::CloseWingEditMode() {
    if (GestoWingEditManager* editor = wingEditManager.get()) editor->ClosePopup();
    isFingerEditMode = false;
    show(underMainMenu, true);
    show(uiGroupWorkHistory, true);
    for (const auto& button : GroupTopButtons) show(button, true);
}

// The flag makes releases on objects select nothing until a short press on empty space shows the
// group again in updateTouchUP_ModelControl.
void gestoMainManager::OnClickHideAllUI() {
    show(groupLayer2, false);
    isHideAllUI = true;
}

// Asks every loaded figure until one reports the press on its skirt; empty list entries are
// skipped.
bool gestoMainManager::isTouchDownOnSkirt() const {
    for (const Ref<gestoModelController>& figure : myLoadedModelList) {
        if (gestoModelController* f = figure.get(); f && f->isTouchDownSkirt()) return true;
    }
    return false;
}

void gestoMainManager::StartJointPanel() {
    GestoJointSliderController* panel = panelOf(*this);
    if (!panel) return;
    panel->InitVexa();
    // The option is stored as a percentage: 150 becomes 1.5. Dividing by a float keeps the
    // fraction even if the option is an integer.
    panel->SetVexaScale(myOptionData.VexaScale / 100.0f);
    panel->SetHideAll();
}
