/*
 * Runs a small state machine over one row of slots and keeps each preset as separate keys in the
 * preference store. The two menu buttons choose what a slot click means; OnClickSaveSlot then
 * either copies the manager's view into a CamPresetData and writes it, or reads one back and
 * applies it. The isSavedFile key decides whether a slot counts as filled, and the labels are read
 * from the store again after each slot click.
 */
#include "pickers/gesto_camera_preset_manager.h"

#include "editor/gesto_main_manager.h"
#include "platform/format.h"
#include "platform/prefs.h"
#include "platform/ui_label.h"

PLAT_COMPONENT(GestoCameraPresetManager, "GestoCameraPresetManager");

namespace {

// Slot 2 with the field "fov" gives customCam_Slot_2_fov. Saving and loading both build their keys
// here, so a changed pattern would leave existing presets unfound.
std::string key(int slot, const char* field) { return plat::format("customCam_Slot_{0}_", slot) + field; }

void setShown(const plat::Ref<plat::Node>& object, bool shown) {
    if (plat::Node* n = object.get()) n->setActive(shown);
}

}  // namespace

void GestoCameraPresetManager::OnClickButtonSaveCamera() {
    if (state == CameraPresetState::eSave) {
        CloseAll();
        state = CameraPresetState::eNone;
    } else {
        // Coming from the load state needs no CloseAll first: OpenSlots sets the visibility of
        // every slot and menu object anew.
        OpenSaveSlot();
        state = CameraPresetState::eSave;
    }
}

void GestoCameraPresetManager::OnClickButtonLoadCamera() {
    if (state == CameraPresetState::eLoad) {
        CloseAll();
        state = CameraPresetState::eNone;
    } else {
        OpenLoadSlot();
        state = CameraPresetState::eLoad;
    }
}

void GestoCameraPresetManager::OpenSaveSlot() { OpenSlots(kSaveCameraButton); }

void GestoCameraPresetManager::OpenLoadSlot() { OpenSlots(kLoadCameraButton); }

void GestoCameraPresetManager::OpenSlots(int shownButton) {
    RefreshSlot();
    for (const plat::Ref<plat::Node>& slot : saveSlotList) setShown(slot, true);
    for (std::size_t i = 0; i < TopMenuList.size(); ++i) setShown(TopMenuList[i], static_cast<int>(i) == shownButton);
}

// Restores visibility only; the two button handlers reset state themselves after calling it.
void GestoCameraPresetManager::CloseAll() {
    for (const plat::Ref<plat::Node>& slot : saveSlotList) setShown(slot, false);
    for (const plat::Ref<plat::Node>& object : TopMenuList) setShown(object, true);
}

void GestoCameraPresetManager::RefreshSlot() {
    for (std::size_t n = 0; n < saveSlotList.size(); ++n) {
        plat::Node* slot = saveSlotList[n].get();
        // Include::All lets the label be found while the slot is still hidden, as it is when
        // OpenSlots refreshes the texts before showing the row.
        plat::ui::Label* label = slot ? slot->componentInSubtree<plat::ui::Label>(plat::Include::All) : nullptr;
        if (!label) continue;
        const int i = static_cast<int>(n);
        label->setText(isEnabledSaveData(i) ? LoadCameraSaveDateStr(i) : "EMPTY");
    }
}

// In state eNone a click only refreshes the labels, and in load state an empty slot leaves the
// camera alone.
void GestoCameraPresetManager::OnClickSaveSlot(int slot) {
    if (state == CameraPresetState::eSave) {
        SaveCameraInfo(slot, FillCurrentCameraState());
    } else if (state == CameraPresetState::eLoad && isEnabledSaveData(slot)) {
        SetCameraState(LoadCameraInfo(slot));
    }
    RefreshSlot();
}

CamPresetData GestoCameraPresetManager::FillCurrentCameraState() const {
    CamPresetData data;
    data._isSavedFile = true;
    if (const gestoMainManager* m = gestoMainManager::instance.get()) {
        data.camPosition = m->GetCameraPos();
        data.targetPosition = m->GetCameraPivotPos();
        data.Fov = m->myOptionData.FOV;
        data.bOnFishLens = m->isEnableFishEYEMode();
        data.FishValue = m->GetFishEyeLensValue();
        data.bHasShadow = m->myOptionData.bHasShadow;
        data.ShadowDistance = m->myOptionData.ShadowDistance;
    }
    // The line break puts the date above the time on the slot label, which shows this text
    // unchanged.
    data.lastSaveDay = plat::formatLocalTime("MM/dd\nHH:mm");
    return data;
}

bool GestoCameraPresetManager::SaveCameraInfo(int slot, const CamPresetData& data) {
    plat::SecurePrefs& store = plat::prefs();
    store.writeBool(key(slot, "isSavedFile"), true);
    store.writeVec3(key(slot, "pos"), data.camPosition);
    store.writeVec3(key(slot, "targetPos"), data.targetPosition);
    store.writeFloat(key(slot, "fov"), data.Fov);
    store.writeBool(key(slot, "isFishLens"), data.bOnFishLens);
    store.writeFloat(key(slot, "FishValue"), data.FishValue);
    store.writeBool(key(slot, "bHasShadow"), data.bHasShadow);
    store.writeFloat(key(slot, "ShadowDist"), data.ShadowDistance);
    store.writeString(key(slot, "SaveDate"), data.lastSaveDay);
    // A preset must outlive a crash or a killed app as a project slot does.
    return store.commit();
}

CamPresetData GestoCameraPresetManager::LoadCameraInfo(int slot) const {
    plat::SecurePrefs& store = plat::prefs();
    CamPresetData data;
    data._isSavedFile = store.readBool(key(slot, "isSavedFile"), false);
    // An empty slot returns here with the struct's own defaults. The fallbacks below matter only
    // for a filled slot that lacks a key, for instance a field of view of 45.
    if (!data._isSavedFile) return data;
    data.camPosition = store.readVec3(key(slot, "pos"), plat::Vec3(0.0f));
    data.targetPosition = store.readVec3(key(slot, "targetPos"), plat::Vec3(0.0f));
    data.Fov = store.readFloat(key(slot, "fov"), 45.0f);
    data.bOnFishLens = store.readBool(key(slot, "isFishLens"), false);
    data.FishValue = store.readFloat(key(slot, "FishValue"), 1.0f);
    data.bHasShadow = store.readBool(key(slot, "bHasShadow"), false);
    data.ShadowDistance = store.readFloat(key(slot, "ShadowDist"), 40.0f);
    data.lastSaveDay = store.readString(key(slot, "SaveDate"), "00:00");
    return data;
}

std::string GestoCameraPresetManager::LoadCameraSaveDateStr(int slot) const {
    return plat::prefs().readString(key(slot, "SaveDate"), "00:00");
}

bool GestoCameraPresetManager::isEnabledSaveData(int slot) const {
    return plat::prefs().readBool(key(slot, "isSavedFile"), false);
}

void GestoCameraPresetManager::SetCameraState(const CamPresetData& data) {
    gestoMainManager* m = gestoMainManager::instance.get();
    if (!m) return;
    m->SetCameraState(data.camPosition, data.targetPosition);
    m->SetFov(data.Fov);
    m->SetFishEyeLens(data.bOnFishLens, data.FishValue);
    m->SetShadow(data.bHasShadow, data.ShadowDistance);
}
