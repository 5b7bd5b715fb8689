// Project slots: capturing the scene into a slot, the thumbnail, loading and deleting.
#include "editor/gesto_main_manager.h"
#include "editor/manager_slot_limits.h"
#include "figures/collider_bake_batch.h"

#include "platform/format.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/scale_texture.h"

#include <algorithm>
#include <utility>

using namespace plat;

namespace {

// Keeps project slots in the preference store: it captures the scene into a ProjectSlot, writes
// and commits it, and later reads it back and rebuilds the scene. Slot -1 is the autosave, and the
// user's own slots start at 0 and also get a description and a thumbnail. Loading runs as a
// routine that reads the slot, clears the scene, waits for the frame to end and then restores. Two
// flags guard this path: isAutoSaveSlotIncomplete stops the autosave from overwriting a slot that
// did not come back whole, and isSlotRestorePending makes CreateAfterRestore hold back new objects
// until the rebuild is done. The confirmation methods only remember a slot and open a popup.
constexpr const char* kLog = "storage";
constexpr int kTextSlotIncomplete = 530;

Light* lightOf(const Ref<Node>& node) { return node ? node->component<Light>() : nullptr; }

// FillModelData fills the record; dress, costume colour and scale are held beside it in the slot
// entry.
storage::SlotFigure captureFigure(const gestoModelController& figure) {
    storage::SlotFigure f;
    figure.FillModelData(f.record);
    f.dressID = figure.EquipedDressID;
    f.costumeMaterial = figure.costumeMaterialIndex;
    f.scale = figure.node().localScale();
    return f;
}

// The stored choices that have no applier of their own yet are kept on the figure, so that the
// next save writes them back unchanged.
void keepAppearance(gestoModelController& figure, const gestoModelSaveData& r) {
    figure.materialIndex = r.materialIndex;
    figure.materialIndex_Hair = r.materialIndex_Hair;
    figure.materialIndex_Glasses = r.Glasses_Material;
    figure.EquipHairType = r.hairType;
    figure.EquipAcceType = r.faceAcceType;
    figure.EquipHairAcceType = r.hairAcceType;
    figure.EquipHairAcceMaterial = r.hairAcceMaterial;
    figure.myShoeIndex = r.shoeIndex;
    figure.myShoeMaterialIndex = r.shoeMaterial;
    figure.costumeMaterialIndex = r.material_Costume;
    // Eye values are kept only on a figure whose eyes can be controlled, and each eye is tested by
    // itself since one may be missing.
    if (figure.isAvaliable_EyeControl) {
        if (gestoModelEyeController* eye = figure.leftEye.get()) {
            eye->myEyePosition = r.LeftEye_Direction;
            eye->myMaterial = r.LeftEye_Material;
        }
        if (gestoModelEyeController* eye = figure.rightEye.get()) {
            eye->myEyePosition = r.RightEye_Direction;
            eye->myMaterial = r.RightEye_Material;
        }
    }
}

template <class Rig>
Rig* rigOf(const Ref<Node>& made) {
    return made ? made->component<Rig>() : nullptr;
}

}  // namespace

bool gestoMainManager::SaveFile_ProjectData(int slotNumber) { return SaveFile_ProjectData_Version1(slotNumber); }

// Slot and description go out in one commit, and the result speaks for that commit alone. The
// thumbnail needs a finished frame, so PostScreenshot adds it later with a commit of its own, and
// a failure there is only logged. For a negative slot neither description nor thumbnail is
// written.
bool gestoMainManager::SaveFile_ProjectData_Version1(int slotNumber) {
    // The user's own save: the scene is theirs now, the autosave may follow it again.
    if (slotNumber >= 0) isAutoSaveSlotIncomplete = false;
    SecurePrefs& store = prefs();
    storage::writeProjectSlot(store, slotNumber, CaptureProjectSlot());
    if (slotNumber >= 0) storage::writeSlotDescription(store, slotNumber, formatLocalTime("yyyy-MM-dd HH:mm:ss"));
    const bool saved = store.commit();
    if (!saved) log::error(kLog, "project slot " + std::to_string(slotNumber) + " could not be saved");
    if (slotNumber >= 0) startRoutine(PostScreenshot(slotNumber));
    return saved;
}

// Hides the interface, waits for the drawn frame, reads it and puts everything back before the
// slow part, the encoding and writing.
Routine gestoMainManager::PostScreenshot(int slotID) {
    ui::setCameraEnabled(false);
    Node* toast = toastMessageController ? &toastMessageController->node() : nullptr;
    const bool toastShown = toast && toast->ownActive();
    if (toast) toast->setActive(false);
    co_await endOfFrame();
    const Image thumbnail = CaptureThumbnail();
    ui::setCameraEnabled(true);
    if (toast && toastShown) toast->setActive(true);
    // Where a flat floor exists, the normal floor is switched on and the flat one off once the
    // picture is taken.
    if (floorObjectFlat) {
        if (floorObject) floorObject->setActive(true);
        floorObjectFlat->setActive(false);
    }
    storage::writeSlotThumbnail(prefs(), slotID, thumbnail.encodePng(), texW);
    if (!prefs().commit()) log::error(kLog, "thumbnail of slot " + std::to_string(slotID) + " could not be saved");
    // Comes after the write, so the popup finds the new thumbnail when it reads the slot again.
    if (GestoSaveLoadPopupManager* popup = mySaveLoadPopup.get()) popup->RefreshSlotInfo(slotID);
}

// Cuts the largest centred square out of the screen and scales it to texW by texH. A 1920 by 1080
// screen gives side 1080, x = 960 - 540 = 420 and y = 0; a 1080 by 2340 screen gives x = 0 and y =
// 1170 - 540 = 630. It reads what has been drawn, so callers wait for the end of the frame first.
Image gestoMainManager::CaptureThumbnail() const {
    const int w = app::screenWidth();
    const int h = app::screenHeight();
    const int side = std::min(w, h);
    const Image square = render::readScreen({w / 2 - side / 2, h / 2 - side / 2, side, side}, PixelFormat::Rgb24);
    return ScaleTexture(square, texW, texH);
}

// The result is true whatever the slot holds: it says that the routine was started. Problems with
// the slot are reported by the routine itself.
bool gestoMainManager::LoadFile_ProjectData(int slotNumber) {
    startRoutine(LoadFile_ProjectData_Core(slotNumber));
    return true;
}

Routine gestoMainManager::LoadFile_ProjectData_Core(int slotNumber) {
    // Read once, before the scene empties: a damaged entry is only seen as damaged on its first read.
    const storage::ProjectSlot slot = storage::readProjectSlot(prefs(), slotNumber, managerLimits());
    // A version below the first one means there is nothing to load, and the scene is left alone.
    if (slot.version < storage::kFirstVersion) co_return;
    ClearProjectScene();
    // From here until the rebuild ends, CreateAfterRestore queues its work. An object made during
    // the wait could take an id that the slot is about to use.
    isSlotRestorePending = true;
    // The emptied objects are destroyed with this frame; the saved ids are free after it. They go
    // before the slot's objects are made, so that the rebuild never shares the scene with them.
    co_await endOfFrame();
    runDeferredDestruction();
    // The restore stands on the left of the && on purpose: a damaged slot is still rebuilt as far
    // as it goes, and only the verdict turns false.
    const bool whole = RestoreProjectSlot(slot) && !slot.damaged;
    ClearHistoryBuffer();
    // Cleared before the queue runs, so a queued creator that calls CreateAfterRestore again is
    // served at once.
    isSlotRestorePending = false;
    ShowUnderMainMenu(true);
    // The autosave is free again once it came back whole.
    if (slotNumber == -1) isAutoSaveSlotIncomplete = !whole;
    if (!whole) {
        log::warning(kLog, "project slot " + std::to_string(slotNumber) + " could not be rebuilt whole");
        ShowToast(kTextSlotIncomplete, 3.0f);
    }
    // The exchange empties the member first, so the loop walks a list that no creator can change.
    for (const std::function<void()>& create : std::exchange(afterRestore_, {})) create();
}

void gestoMainManager::CreateAfterRestore(std::function<void()> create) {
    if (isSlotRestorePending) {
        afterRestore_.push_back(std::move(create));
    } else {
        create();
    }
}

bool gestoMainManager::DeleteProjectData(int slotNumber) {
    storage::deleteProjectSlot(prefs(), slotNumber);
    const bool saved = prefs().commit();
    if (!saved) log::error(kLog, "project slot " + std::to_string(slotNumber) + " could not be emptied");
    return saved;
}

// Changes nothing in the scene. Empty list entries are skipped, and parts that are missing, such
// as the camera or a light, leave the defaults of the slot in place.
storage::ProjectSlot gestoMainManager::CaptureProjectSlot() const {
    storage::ProjectSlot s;
    s.version = storage::kProjectVersion;
    s.uniqueSeed = UniqueSeed;
    if (const Camera* camera = render::mainCamera()) {
        s.cameraPosition = camera->node().worldPosition();
        s.cameraEuler = camera->node().localEuler();
    }
    if (const TactraOrbitScript* orbit = gestureCameraConroller.get(); orbit && orbit->OrbitTarget) {
        s.cameraTarget = orbit->OrbitTarget->worldPosition();
    }
    s.visibleMode = curModelVisibleMode;
    if (lightDirection) s.lights.mainEuler = lightDirection->localEuler();
    if (lightBack) s.lights.backEuler = lightBack->localEuler();
    if (const Light* l = lightOf(lightDirection)) s.lights.mainIntensity = l->intensity();
    if (const Light* l = lightOf(lightBack)) s.lights.backIntensity = l->intensity();
    for (const Ref<gestoModelController>& figure : myLoadedModelList)
        if (const gestoModelController* f = figure.get()) s.figures.push_back(captureFigure(*f));
    s.propSeed = curUniqueSeed_Prop;
    for (const Ref<gestoPropController>& prop : myLoadedPropList) {
        if (!prop) continue;
        storage::SlotProp p;
        p.uniqueID = prop->uniqueID;
        p.category = prop->propCategory;
        p.propID = prop->propID;
        // Position and angles are world values, so RestoreProjectSlot can place the prop before
        // the folders exist.
        p.position = prop->node().worldPosition();
        p.scale = prop->node().localScale();
        p.euler = prop->node().worldEuler();
        p.material = prop->materialIndex;
        s.props.push_back(p);
    }
    s.horseSeed = curUniqueSeed_Horse;
    for (const Ref<gestoHorseController>& horse : myLoadedHorseList) {
        if (!horse) continue;
        HorsePoseData& h = s.horses.emplace_back();
        horse->FillCurPose(h);
        // The id is written after FillCurPose, so it holds whatever that call put into the record.
        // Dragons, dinosaurs and vehicles follow the same order.
        h.uniqueID = horse->uniqueID;
    }
    s.dragonSeed = curUniqueSeed_Dragon;
    for (const Ref<GestoDragonController>& dragon : myLoadedDragonList) {
        if (!dragon) continue;
        DragonPoseData& d = s.dragons.emplace_back();
        dragon->FillCurPose(d);
        d.uniqueID = dragon->uniqueID;
    }
    s.dinoSeed = curUniqueSeed_Dino;
    for (const Ref<GestoDinoController>& dino : myLoadedDinoList) {
        if (!dino) continue;
        DinoPoseData& d = s.dinos.emplace_back();
        dino->FillCurPose(d);
        d.uniqueID = dino->uniqueID;
        d.modelType = dino->dinoTypeID;
    }
    s.vehicleSeed = curUniqueSeed_Vehicle;
    for (const Ref<GestoVehicleController>& vehicle : myLoadedVehicleList) {
        if (!vehicle) continue;
        VehiclePoseData& v = s.vehicles.emplace_back();
        vehicle->FillCurPose(v);
        v.uniqueID = vehicle->uniqueID;
        v.vehicleType = vehicle->bikeID;
    }
    CaptureFolders(s);
    return s;
}

// Returns false if at least one object could not be made, but carries on with the others. Packs
// come first, then for each kind its seed and its objects, then folders, and the view at the end.
bool gestoMainManager::RestoreProjectSlot(const storage::ProjectSlot& s) {
    LoadStoredPacksFor(s);  // content packs: what the slot's objects are made from
    // Each object bakes its pick colliders once, at its stored pose, when the rebuild is done.
    const ColliderBakeBatch bakes;
    bool whole = true;
    // An object that cannot be made is skipped; the slot then holds more than the scene shows.
    auto made = [&whole](bool ok) {
        // Can turn whole from true to false but not back: one failure among ten objects makes the
        // final result false.
        whole = whole && ok;
        return ok;
    };
    UniqueSeed = s.uniqueSeed;
    // A slot without stored lights leaves the lamps as they are, rather than setting them from
    // default values.
    if (s.hasLights) {
        if (lightDirection) lightDirection->setLocalEuler(s.lights.mainEuler);
        if (Light* l = lightOf(lightDirection)) l->setIntensity(s.lights.mainIntensity);
        if (lightBack) lightBack->setLocalEuler(s.lights.backEuler);
        if (Light* l = lightOf(lightBack)) l->setIntensity(s.lights.backIntensity);
    }
    // Set before the objects are made, which take it; the button shows it.
    SetMainVisibleMode(s.visibleMode);
    for (const storage::SlotFigure& f : s.figures) {
        gestoModelController* figure =
            rigOf<gestoModelController>(LoadNewModel(f.record._modelType, true, f.record._uniqueID, 0, f.dressID));
        if (!made(figure)) continue;
        // The colliders are baked at unit scale, so the scale set after the pose changes nothing
        // of them.
        figure->CopyModelInfo(f.record, true);
        // Runs after CopyModelInfo, so the stored choices are what the figure holds in the end and
        // what the next save reads.
        keepAppearance(*figure, f.record);
        figure->node().setLocalScale(f.scale);
    }
    curUniqueSeed_Prop = s.propSeed;
    for (const storage::SlotProp& p : s.props) {
        gestoPropController* prop = rigOf<gestoPropController>(LoadNewProp(p.category, p.propID, true, p.uniqueID));
        if (!made(prop)) continue;
        prop->ChangeMaterial(p.material, false);
        prop->node().setWorldPosition(p.position);
        prop->node().setWorldEuler(p.euler);
        prop->node().setLocalScale(p.scale);
    }
    curUniqueSeed_Horse = s.horseSeed;
    // The test sits in the condition, so a horse that failed is noted in whole and gets no pose.
    // The next three loops work the same way.
    for (const HorsePoseData& h : s.horses)
        if (auto* horse = rigOf<gestoHorseController>(LoadNewHorse(1, h.isEquipArmor, true, h.uniqueID)); made(horse))
            horse->SetCopyPose(h, true, false);
    curUniqueSeed_Dragon = s.dragonSeed;
    for (const DragonPoseData& d : s.dragons)
        if (auto* dragon = rigOf<GestoDragonController>(LoadNewDragon(1, true, d.uniqueID)); made(dragon))
            dragon->SetCopyPose(d, true);
    curUniqueSeed_Dino = s.dinoSeed;
    for (const DinoPoseData& d : s.dinos)
        if (auto* dino = rigOf<GestoDinoController>(LoadNewDino(d.modelType, true, d.uniqueID)); made(dino))
            dino->SetCopyPose(d, true);
    curUniqueSeed_Vehicle = s.vehicleSeed;
    for (const VehiclePoseData& v : s.vehicles)
        if (auto* vehicle = rigOf<GestoVehicleController>(LoadNewVehicle(v.vehicleType, true, v.uniqueID)); made(vehicle))
            vehicle->SetCopyPose(v, true);
    // Folders come after all the objects, because their members are named by id and must already
    // exist.
    RestoreFolders(s);
    // A damaged slot may hold seeds below its own ids; new objects must not reuse them.
    RaiseUniqueSeedsAboveLoaded();
    // The view last, so that nothing the rebuild does moves it; a zero camera keeps the reset one.
    if (s.cameraPosition != Vec3(0.0f)) {
        if (Camera* camera = render::mainCamera()) {
            camera->node().setWorldPosition(s.cameraPosition);
            camera->node().setLocalEuler(s.cameraEuler);
        }
        // The orbit target moves only together with the camera. A slot with a zero camera position
        // keeps both at their reset values.
        if (TactraOrbitScript* orbit = gestureCameraConroller.get(); orbit && orbit->OrbitTarget) {
            orbit->OrbitTarget->setWorldPosition(s.cameraTarget);
        }
    }
    return whole;
}

// Empties the scene but leaves the seeds alone: onProcessNewProject sets them to zero, and a
// restore sets them from the slot.
void gestoMainManager::ClearProjectScene() {
    if (GestoUISelectorController* list = myModels_UISelector.get()) {
        list->removeAllSub();
        list->removeAll();
    }
    // Selection and joint sliders let go before the objects are removed, so neither is left
    // pointing at one that is gone.
    DeselectAllObjects();
    if (GestoJointSliderController* panel = mainJointController.get()) panel->SetHideAll();
    // Each loop walks a copy, because removing an object may take it out of the very list being
    // walked.
    for (Ref<gestoModelController> o : std::vector(myLoadedModelList)) RemoveSceneObject(o);
    for (Ref<gestoPropController> o : std::vector(myLoadedPropList)) RemoveSceneObject(o);
    for (Ref<gestoHorseController> o : std::vector(myLoadedHorseList)) RemoveSceneObject(o);
    for (Ref<GestoDragonController> o : std::vector(myLoadedDragonList)) RemoveSceneObject(o);
    for (Ref<GestoVehicleController> o : std::vector(myLoadedVehicleList)) RemoveSceneObject(o);
    for (Ref<GestoDinoController> o : std::vector(myLoadedDinoList)) RemoveSceneObject(o);
    ClearFolders();
    ClearHistoryBuffer();
}

// False can mean that the save was held back on purpose as well as that it failed, so callers
// should not treat it as an error by itself.
bool gestoMainManager::SaveFile_AutoWorks() {
    // The last run's work waits behind the start menu until the user starts.
    if (isStartMenuShown()) return false;
    if (isAutoSaveSlotIncomplete) {
        log::warning(kLog, "the autosave keeps the slot it could not rebuild whole");
        return false;
    }
    return SaveFile_ProjectData_Version1(-1);
}

namespace {

// The code tells the popup which action is being confirmed. Nothing is carried out here, and
// without a popup the request is dropped.
void confirm(gestoMainManager& m, int code, int text) {
    if (gestoPopupController* popup = m.popupManager.get()) popup->InitPopup(code, m.GetXmlString(4), m.GetXmlString(text), 0);
}

}  // namespace

void gestoMainManager::ConfirmLoadFile(int targetSlot) {
    // The popup is given a code but no slot number, so the slot has to be remembered here before
    // it opens. Saving and deleting do the same.
    curSelectedSaveSlot = targetSlot;
    confirm(*this, kPopupLoadFile, 22);
}

void gestoMainManager::ConfirmSaveFile(int targetSlot) {
    curSelectedSaveSlot = targetSlot;
    confirm(*this, kPopupSaveFile, 21);
}

void gestoMainManager::ConfirmDeleteFile(int targetSlot) {
    curSelectedSaveSlot = targetSlot;
    confirm(*this, kPopupDeleteFile, 147);
}

void gestoMainManager::onClickNewProject() { confirm(*this, kPopupNewProject, 19); }

void gestoMainManager::OnClickSaveProject() {
    GestoSaveLoadPopupManager* popup = mySaveLoadPopup.get();
    if (!popup) return;
    // The flag picks the use of the shared popup: false for saving, true for loading.
    popup->InitPopup(false);
    if (popupsBG) popupsBG->setActive(true);
}

void gestoMainManager::OnClickLoadProject() {
    GestoSaveLoadPopupManager* popup = mySaveLoadPopup.get();
    if (!popup) return;
    popup->InitPopup(true);
    if (popupsBG) popupsBG->setActive(true);
}

bool gestoMainManager::isConfirmationShown() const {
    const gestoPopupController* popup = popupManager.get();
    return popup && popup->node().activeInTree();
}

void gestoMainManager::onProcessNewProject() {
    // The held prop is deselected while it still exists, before ClearProjectScene removes the
    // objects.
    if (gestoPropController* held = curSelectedHandProp.get()) held->SetSelect(false);
    onClickCloseMainPopup();
    ClearProjectScene();
    // The user has given up the old scene, so the autosave may overwrite its slot again.
    isAutoSaveSlotIncomplete = false;
    // All kinds start numbering afresh, which is possible because the scene was emptied above.
    // LoadFile_ProjectData_Core_V2 writes its stored seeds over these zeros.
    UniqueSeed = 0;
    curUniqueSeed_Prop = 0;
    curUniqueSeed_Horse = 0;
    curUniqueSeed_Dragon = 0;
    curUniqueSeed_Vehicle = 0;
    curUniqueSeed_Folder = 0;
    curUniqueSeed_Dino = 0;
    curTouchType = TouchedModelType::eNone;
    if (TactraOrbitScript* orbit = gestureCameraConroller.get()) orbit->ResetCameraFirst();
    if (GestoCursorController* cursor = cursorController.get()) cursor->SetCursor({});
    if (UISkirtGroupManager* skirt = uiSkirtGroup.get()) skirt->HideAll();
    ShowUnderMainMenu(true);
}

void gestoMainManager::onPause(bool paused) {
    // The view layer autosaves too, so an app killed in the background loses nothing.
    const bool editing = (groupLayer1 && groupLayer1->activeInTree()) || (groupLayer2 && groupLayer2->activeInTree());
    // Coming back from a pause saves nothing, and neither does a pause while both layers are
    // hidden.
    if (paused && editing) SaveFile_AutoWorks();
}

// The result is dropped. SaveFile_AutoWorks itself holds back behind the start menu or when the
// slot is incomplete.
void gestoMainManager::onQuit() { SaveFile_AutoWorks(); }
