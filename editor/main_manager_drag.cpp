// The manager's side of the orbit camera and the object drag: re-centring on the selection, the
// camera state the presets keep, and where a drag of the selection began.
#include "editor/gesto_main_manager.h"

using namespace plat;

// Links the selection to the orbit camera and to the start of a drag. The camera calls pass
// through gestureCameraConroller and do nothing, or give zero vectors, when it is absent.
// GetCameraPos and GetCameraPivotPos read the pair of local positions that SetCameraState takes
// back. startMoveModel stores where the selected object stands and has to run before the object is
// moved.
void gestoMainManager::FocusCameraOn(const Node& object) const {
    if (TactraOrbitScript* orbit = gestureCameraConroller.get()) orbit->RefreshCameraPosition(object.worldPosition(), 0, kFocusDistance);
}

// Centres on the first selection found in the order tested here, or on the origin when nothing is
// selected.
void gestoMainManager::resetOrbitCamera(int type) {
    TactraOrbitScript* orbit = gestureCameraConroller.get();
    if (!orbit) return;
    Vec3 point{0.0f};
    if (curSelectedModel) {
        point = curSelectedModel->node().worldPosition();
    } else if (curSelectedProp) {
        point = curSelectedProp->node().worldPosition();
    } else if (curSelectedDragon) {
        point = curSelectedDragon->node().worldPosition();
    } else if (curSelectedHorse) {
        point = curSelectedHorse->node().worldPosition();
    } else if (curSelectedVehicle) {
        point = curSelectedVehicle->node().worldPosition();
    } else if (curSelectedFolder) {
        point = curSelectedFolder->node().worldPosition();
    } else if (curSelectedDino) {
        point = curSelectedDino->node().worldPosition();
    }
    orbit->RefreshCameraPosition(point, type, kFocusDistance);
}

Vec3 gestoMainManager::GetCameraPos() const {
    const TactraOrbitScript* orbit = gestureCameraConroller.get();
    const Node* camera = orbit ? orbit->Orbiter.get() : nullptr;
    return camera ? camera->localPosition() : Vec3(0.0f);
}

Vec3 gestoMainManager::GetCameraPivotPos() const {
    const TactraOrbitScript* orbit = gestureCameraConroller.get();
    const Node* pivot = orbit ? orbit->OrbitTarget.get() : nullptr;
    return pivot ? pivot->localPosition() : Vec3(0.0f);
}

void gestoMainManager::SetCameraState(const Vec3& cameraPos, const Vec3& pivotPos) {
    if (TactraOrbitScript* orbit = gestureCameraConroller.get()) orbit->SetMenualState(cameraPos, pivotPos);
}

bool gestoMainManager::startMoveModel() {
    const Node* selected = nullptr;
    // The category must agree with the curSelected references, since each case dereferences its
    // own one untested.
    switch (SelectedHistoryCategory()) {
    case ModelCategory::eHuman: selected = &curSelectedModel->node(); break;
    case ModelCategory::eProps: selected = &curSelectedProp->node(); break;
    case ModelCategory::eHorse: selected = &curSelectedHorse->node(); break;
    case ModelCategory::eDragon: selected = &curSelectedDragon->node(); break;
    case ModelCategory::eVehicle: selected = &curSelectedVehicle->node(); break;
    case ModelCategory::eDino: selected = &curSelectedDino->node(); break;
    case ModelCategory::eFolders: selected = &curSelectedFolder->node(); break;
    default: break;
    }
    if (!selected) return false;
    // A local position: for an object in a folder it is relative to that folder. Without a
    // selection the earlier value stays and the result is false.
    prevMoveModelPos = selected->localPosition();
    return true;
}
