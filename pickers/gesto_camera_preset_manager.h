// gesto_camera_preset_manager.h: numbered camera preset slots in the preference store.
//
// The top menu's save-camera and load-camera buttons open a row of slot buttons in save or load
// state (each button toggles its own state; while the row is open the other top-menu objects are
// hidden). A slot click in save state stores the current view (camera and pivot, field of view,
// fish-eye, shadows) under "customCam_Slot_{n}_..." and commits the store; in load state a slot that
// holds a preset applies it through the manager. Slots are never deleted, only overwritten.
//
//   presets->OnClickButtonSaveCamera();   // row open for saving
//   presets->OnClickSaveSlot(2);          // slot 2 := the current view
#pragma once

#include "pickers/cam_preset_data.h"

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/scene.h"

#include <string>
#include <vector>

enum class CameraPresetState { eNone = 0, eSave = 1, eLoad = 2 };

class GestoCameraPresetManager : public plat::Component {
public:
    // The top menu's objects; element 5 is the save-camera button, element 6 the load-camera button.
    static constexpr int kSaveCameraButton = 5;
    static constexpr int kLoadCameraButton = 6;

    std::vector<plat::Ref<plat::Node>> TopMenuList;
    std::vector<plat::Ref<plat::Node>> saveSlotList;
    CameraPresetState state = CameraPresetState::eNone;

    void OnClickButtonSaveCamera();
    void OnClickButtonLoadCamera();
    void OpenSaveSlot();
    void OpenLoadSlot();
    void CloseAll();
    void RefreshSlot();
    void OnClickSaveSlot(int slot);

    CamPresetData FillCurrentCameraState() const;
    // Writes the slot's nine keys and commits the store; false when the store could not save.
    bool SaveCameraInfo(int slot, const CamPresetData& data);
    CamPresetData LoadCameraInfo(int slot) const;
    std::string LoadCameraSaveDateStr(int slot) const;
    bool isEnabledSaveData(int slot) const;
    void SetCameraState(const CamPresetData& data);

    PLAT_FIELDS(GestoCameraPresetManager, TopMenuList, saveSlotList, state)

private:
    void OpenSlots(int shownButton);
};
