// The panel for a folder: its set-up, the slider motion of the whole folder and of its pivot, the
// release step, and the pivot drags of the move gizmo.
#include "editor/gesto_main_manager.h"
#include "posing/gesto_joint_slider_controller.h"
#include "posing/joint_slider_helpers.h"

using namespace plat;
using namespace joint_slider;

namespace {

// Folder modes other than move, scale and rotate move the pivot.
bool isCentreMode(int mode) { return mode != 0 && mode != 1 && mode != 2; }

}  // namespace

// Opens the panel on a folder instead of a joint. The folder's own node becomes targetJoint, so
// the rotate gizmo and the centre marker attach to it like to a joint. The switch reopens in
// modeTypeFolderControl, the mode the folder was last left in.
void GestoJointSliderController::SetDataForFolder(GestoFolderController& folder) {
    closeWingEditor();
    StartingInitAll();
    SetButtonXPosition(nodeOf(buttonStepSnapMove), 2);
    node().setActive(true);
    ResetAxisGuide();
    setObjectLook();
    show(buttonResetJoint, true);

    isFolderMover = true;
    targetFolder = refOf(folder);
    targetJoint = folder.nodeRef();
    curSelectedModelID = folder.UniqueID;
    // Reads targetFolder, so it has to follow the assignment above; with an empty handle it
    // returns without storing the before-state.
    _RefreshOldValueFolder();

    placeGuide(GizmoCenter, targetJoint);
    show(GizmoCenter, true);
    SetFolderGuide(GizmoController::GizmoType::eNormal, Vec3(0.0f));
    show(objSwitchButtonLight.node, false);
    show(objSwitchButton.node, false);
    showSwitch(objSwitchButtonFolder, true, modeTypeFolderControl);
    setMainGizmo(GizmoType::GizmoRotate, targetJoint, Gizmo::Space::Local, true, true, true);
    RefreshVexa();
    SetSwitchMode(modeTypeFolderControl);
}

void GestoJointSliderController::SetFolderGuide(GizmoController::GizmoType type, const Vec3& axis) {
    Node* marker = GizmoCenter.get();
    if (GizmoController* g = marker ? marker->component<GizmoController>() : nullptr) g->SetGizmo(type, axis);
}

// Modes 0 to 2 use the mover shared with other targets. In a pivot mode a pending snap delay is
// counted down first, and the frame that uses it up is still skipped: with 0.03 left and frames of
// 0.016, two frames pass and the third moves the pivot.
void GestoJointSliderController::updateFolderMover() {
    GestoFolderController* folder = targetFolder.get();
    if (!folder) return;
    if (!isCentreMode(modeTypeFolderControl)) {
        updateMover(folder->node(), modeTypeFolderControl);
        return;
    }
    if (stepSnapDelay > 0.0f) {
        stepSnapDelay -= dt();
        return;
    }
    updateMover_Center(folder->node());
}

// Turns the three slider rates into a pivot step. Every slider that is off rest contributes to the
// step, but the marker shows one axis: later tests overwrite guide, so Z wins over Y and Y over X.
void GestoJointSliderController::updateMover_Center(Node&) {
    const GestoFolderController* folder = targetFolder.get();
    if (!folder) return;
    const float a = SliderRate(valueX(), 1.0f);
    const float e = -SliderRate(valueY(), 1.0f);
    const float h = SliderRate(valueZ(), 1.0f);
    Vec3 guide(0.0f);
    if (off(valueX())) {
        isChangeValue = true;
        guide = kForward;
    }
    if (off(valueY())) {
        isChangeValue = true;
        guide = kUp;
    }
    if (off(valueZ())) {
        isChangeValue = true;
        guide = kRight;
    }
    // Once anything moved in this drag, every frame moves the pivot (by nothing at rest).
    if (!isChangeValue) return;
    SetFolderGuide(GizmoController::GizmoType::eTranslate, guide);
    // Rates are per second, so a rate of 0.5 over a frame of 0.02 gives a step of 0.01 whatever
    // the frame rate.
    const float t = dt();
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->AdjustFolderCenter(folder->UniqueID, {a * t, e * t, h * t});
}

void GestoJointSliderController::_RefreshOldValueFolder() {
    const GestoFolderController* folder = targetFolder.get();
    if (!folder) return;
    const Node& n = folder->node();
    prevPositionValue = n.localPosition();
    prevRotationValue = n.localEuler();
    prevScaleValue = n.localScale();
}

void GestoJointSliderController::RefreshOldValueFolder() {
    if (isFolderMover && targetFolder) _RefreshOldValueFolder();
}

// The recorder gets the values from before the drag, so it must run before the refresh below
// replaces them with the current ones as the start of the next drag.
void GestoJointSliderController::AddWorkHistory_Folder() {
    if (recorders) {
        if (isCentreMode(modeTypeFolderControl)) {
            recorders->endAdjustCenter(prevPositionValue);
        } else {
            recorders->endMoveFolder(prevPositionValue, prevRotationValue, prevScaleValue);
        }
    }
    _RefreshOldValueFolder();
    Node* marker = GizmoCenter.get();
    if (GizmoController* g = marker ? marker->component<GizmoController>() : nullptr) g->RefreshFocus(Vec3(0.0f));
}

bool GestoJointSliderController::isFolderCentreDrag(const Gizmo& gizmo) const {
    return isFolderMover && targetFolder && isCentreMode(modeTypeFolderControl) && &gizmo == _objectMoveGizmo.get();
}

// Keeps the pivot's world position twice: prevFolderCenter advances with each change, while
// prevFolderCenter_First stays put for the history entry at the end.
void GestoJointSliderController::beginFolderCentreDrag() {
    if (const GestoFolderController* folder = targetFolder.get()) {
        prevFolderCenter = prevFolderCenter_First = folder->node().worldPosition();
    }
}

void GestoJointSliderController::updateFolderCentreDrag() {
    const GestoFolderController* folder = targetFolder.get();
    if (!folder) return;
    // Each call passes on just the change since the last one. A pivot dragged from x = 2 to 2.5
    // gives 0.5, and the next call measures from 2.5, so the steps add up to the whole drag.
    const Vec3 now = folder->node().worldPosition();
    if (sameVector(now, prevFolderCenter)) return;
    // The gizmo carried the children along; they go back to where they were.
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->AdjustFolderCenter_ChildrenOnly(folder->UniqueID, now - prevFolderCenter);
    prevFolderCenter = now;
}

void GestoJointSliderController::endFolderCentreDrag() {
    if (recorders) recorders->endAdjustCenter(prevFolderCenter_First);
    // The release that follows compares with the pivot now and records nothing more.
    _RefreshOldValueFolder();
}
