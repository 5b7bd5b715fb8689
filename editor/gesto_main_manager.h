// gesto_main_manager.h: the one manager of the editing scene.
//
// It owns what the editor shares: the option record and the settings keys, the per-kind lists of
// scene objects with their unique-id seeds and limits, the touch and key state of the frame loop,
// the selection, the frame-rate governor, and references to the scene's layers. Every other class
// reaches it through `instance` (none before the editing scene exists and after it is gone).
//
// The methods are split by family over main_manager_*.cpp: core (start-up, texts, consent),
// settings, frame (keys, deferred releases, governor), registry (lists, ids, limits, catalogue),
// create (new objects of every kind, replaced figures), touch (picking and selection), popup
// (the confirmation popup's answers) and objects (copy, delete, mirror, find ground, re-creation
// and the appliers of whole objects, poses and looks). It is the shell's text source and the popup's receiver.
#pragma once

#include "common/dino_pose_data.h"
#include "common/dragon_pose_data.h"
#include "common/gesto_kinds.h"
#include "common/gesto_model_save_data.h"
#include "common/gesto_option_data.h"
#include "common/horse_pose_data.h"
#include "editor/gesto_folder_controller.h"
#include "editor/gesto_folder_data.h"
#include "editor/gesto_group_create_popup.h"
#include "editor/gesto_group_select_popup.h"
#include "editor/gesto_object_selecter_sub_popup_manager.h"
#include "editor/gesto_ui_selector_controller.h"
#include "editor/gesto_work_history_data.h"
#include "editor/group_presets.h"
#include "editor/tactra_orbit_script.h"
#include "figures/gesto_body_preset_gorup_controller.h"
#include "figures/gesto_dino_controller.h"
#include "figures/gesto_dragon_controller.h"
#include "figures/gesto_highlight_controller.h"
#include "figures/gesto_horse_controller.h"
#include "figures/gesto_model_controller.h"
#include "figures/gesto_prop_controller.h"
#include "figures/gesto_vehicle_controller.h"
#include "figures/renewal_gesto_preset_controller.h"
#include "online/asset_bundle_manager.h"
#include "online/gesto_certification_info.h"
#include "online/gesto_select_account.h"
#include "online/gesto_user_account_manager.h"
#include "online/content_packs.h"
#include "online/material_loader.h"
#include "pickers/gesto_add_object_manager.h"
#include "pickers/gesto_animation_group_controller.h"
#include "pickers/gesto_animation_manager.h"
#include "pickers/gesto_camera_preset_manager.h"
#include "pickers/gesto_load_model_popup_controller.h"
#include "pickers/gesto_main_prop_popup_manager.h"
#include "pickers/gesto_color_pick_popup.h"
#include "pickers/gesto_hand_pose_and_prop_popup_manager.h"
#include "pickers/gesto_head_prop_popup_manager.h"
#include "pickers/gesto_shoe_prop_popup_manager.h"
#include "pickers/ui_skirt_group_manager.h"
#include "pickers/gesto_model_preset_load_popup_manager.h"
#include "pickers/gesto_popup_start_pose_manager.h"
#include "pickers/gesto_preset_group_manager.h"
#include "pickers/gesto_preset_load_popup_manager.h"
#include "pickers/gesto_shoulder_preset_popup_manager.h"
#include "platform/app.h"
#include "platform/atlas.h"
#include "platform/content.h"
#include "platform/fisheye.h"
#include "platform/font.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/material.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "posing/gesto_joint_slider_controller.h"
#include "platform/scene.h"
#include "platform/ui_sprite.h"
#include "posing/dragon_foot_edit_manager.h"
#include "posing/gesto_finger_edit_manager.h"
#include "posing/gesto_wing_edit_manager.h"
#include "posing/hand_preset_manager.h"
#include "shell/gesto_billboard_button.h"
#include "shell/gesto_cursor_controller.h"
#include "shell/gesto_fixed_string.h"
#include "shell/gesto_main_popup_controller.h"
#include "shell/gesto_ui_clip_controller.h"
#include "shell/gesto_popup_shortcut_help.h"
#include "shell/gesto_option_slider_controller.h"
#include "shell/gesto_popup_controller.h"
#include "shell/gesto_popup_receiver.h"
#include "shell/gesto_privacy_policy_popup.h"
#include "shell/gesto_rotation_checker.h"
#include "shell/gesto_start_menu.h"
#include "shell/gesto_text_source.h"
#include "shell/gesto_toast_message_controller.h"
#include "shell/gesto_ui_labels.h"
#include "shell/xml_records.h"
#include "storage/gesto_save_load_popup_manager.h"
#include "storage/project_slot.h"
#include "storage/slot_records.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class gestoMainManager : public plat::Component,
                         public gestoTextSource,
                         public GestoOptionSliderReceiver,
                         public gestoPopupReceiver,
                         public GestoSaveLoadOwner,
                         public gestoStartMenuHost,
                         public gestoPrivacyPolicyHost,
                         public gestoAccountHost,
                         public gestoBackupHost {
public:
    enum class TouchedModelType { eNone = -1, eHumanModel = 0, eDragon = 1, eHorse = 2, eVehicle = 3, eDino = 4, eProps = 5 };
    enum class ControlModeType { CameraMove = 0, ModelMove = 1 };
    // eHandPropIconPack: the hand popup's hand-prop icons.
    enum class myAtlasType { eMainIconPack = 0, eHairIconPack = 1, ePresetIconPack1 = 2, ePresetIconPack2 = 3, eHandPropIconPack = 4 };

    static plat::Ref<gestoMainManager> instance;

    static constexpr int limitCountHuman = 100;
    static constexpr int limitCountProps = 1500;
    static constexpr int limitCountHorse = 32;
    static constexpr int limitCountDragon = 32;
    static constexpr int limitCountVehicle = 32;
    static constexpr int limitCountDino = 32;
    static constexpr int limitCountFolder = 100;
    // How far the orbit camera stands from an object it re-centres on: the start camera's distance,
    // which frames a standing figure with the scene's lens (the world is in metres).
    static constexpr float kFocusDistance = 5.2f;

    // Edit history.
    int curHistoryCursor = -1;

    // Selection: at most one of the object selections is set; the hand prop goes with its figure.
    plat::Ref<gestoModelController> curSelectedModel;
    plat::Ref<gestoPropController> curSelectedProp;
    plat::Ref<gestoHorseController> curSelectedHorse;
    plat::Ref<GestoDragonController> curSelectedDragon;
    plat::Ref<GestoVehicleController> curSelectedVehicle;
    plat::Ref<GestoDinoController> curSelectedDino;
    plat::Ref<gestoPropController> curSelectedHandProp;
    int curSelectedHandSide = -1;
    bool isFingerEditMode = false;
    int curSelectedDragonFootType = 0;
    int curSelectedDragonFootSide = 0;
    int curDragonFootType = 0;
    int curDragonFootSide = 0;
    int curSelectedSaveSlot = -1;

    // Scene objects and their unique-id seeds.
    std::vector<plat::Ref<gestoModelController>> myLoadedModelList;
    std::vector<plat::Ref<gestoPropController>> myLoadedPropList;
    std::vector<plat::Ref<gestoHorseController>> myLoadedHorseList;
    std::vector<plat::Ref<GestoDragonController>> myLoadedDragonList;
    std::vector<plat::Ref<GestoVehicleController>> myLoadedVehicleList;
    std::vector<plat::Ref<GestoDinoController>> myLoadedDinoList;
    int UniqueSeed = 0;
    int curUniqueSeed_Prop = 0;
    int curUniqueSeed_Horse = 0;
    int curUniqueSeed_Dragon = 0;
    int curUniqueSeed_Vehicle = 0;
    int curUniqueSeed_Folder = 0;
    int curUniqueSeed_Dino = 0;

    // Touch and keys.
    bool isTouchLock = false;
    bool reserveReleaseTouchLock = false;
    bool reservUnlockTouchUP_Gizmo = false;
    bool isTouchGizmo = false;
    bool isTwoTouchGesture = false;
    bool isTouchUpFlag = true;
    bool isKeyDown = false;
    plat::Vec3 lastTouchPosition{0.0f};
    int curTouchModelUniqID = -1;
    int curTouchJointID = -1;
    TouchedModelType curTouchType = TouchedModelType::eNone;
    bool bCheckModeUnselectJoint = false;
    float dtSelectJoint = 0.0f;
    plat::Vec3 ptUnselectStartPos{0.0f};
    plat::input::Key leftCtrl = plat::input::Key::LeftControl;
    ControlModeType curControlMode = ControlModeType::CameraMove;
    bool skirtDragModeOn = false;
    bool isHideAllUI = false;
    plat::Vec3 prevMoveModelPos{0.0f};

    // Frame rate.
    float m_curFPS = 60.0f;
    float m_minFPS = 30.0f;
    float m_maxFPS = 60.0f;
    float m_oldFPS = -1.0f;

    // View.
    gestoOptionData myOptionData;
    int curModelVisibleMode = 0;
    bool isEnableFishEYE = false;
    float curFishEyeValue = 0.7f;
    bool isInstantOption_Shadow = false;
    bool isInstantOption_AA = false;
    bool isFirstViewModeIntro = true;
    bool isInitVexa = false;
    plat::Ref<plat::FishEyeEffect> FishEyeController;
    plat::Ref<plat::Node> lightDirection;
    plat::Ref<plat::Node> lightBack;
    plat::Ref<plat::Node> floorObject;
    plat::Ref<plat::Node> floorObjectFlat;

    // Screen layers and groups.
    plat::Ref<plat::Node> groupLayer1;
    plat::Ref<plat::Node> groupLayer2;
    plat::Ref<plat::Node> groupLayer3;
    plat::Ref<plat::Node> UIlayer2Group;
    plat::Ref<plat::Node> UILayer2Group_Under;
    plat::Ref<plat::Node> underMainMenu;
    std::vector<plat::Ref<plat::Node>> GroupTopButtons;
    plat::Ref<plat::Node> GroupLogo;
    plat::Ref<plat::Node> uiGroupWorkHistory;
    plat::Ref<plat::Node> popupsBG;
    plat::Ref<plat::Node> popupsBG2;
    plat::Ref<plat::Node> progressObject;
    plat::Ref<plat::Node> folderManager;
    // Panels and popups.
    plat::Ref<gestoToastMessageController> toastMessageController;
    plat::Ref<gestoPopupController> popupManager;
    plat::Ref<GestoUILabels> myLabelsManager;
    // The mark on the ground under the selected object.
    plat::Ref<GestoCursorController> cursorController;
    // The member count over the selected folder's centre, and the view layer's folding panel.
    plat::Ref<GestoBillboardButton> folderBillboard;
    plat::Ref<GestoUIClipController> viewPanelClip;
    int ScreenShotFlag = 0;
    int ScreenShotFlag_Layer = 0;
    bool prevState_AxisGuide = false;
    bool prevState_SubAxisGuide = false;
    bool prevState_GizmoCenter = false;

    // Catalogue data set with the scene.
    std::vector<std::string> prefabModelsName;  // template name by human model type
    std::vector<std::string> myModelFullPath;   // resource folder by human model type (pack types)
    std::vector<plat::Asset<plat::Material>> bodyMaterials;
    std::vector<plat::Asset<plat::Material>> propMaterials;
    std::vector<plat::Asset<plat::Material>> eyeMaterials;
    plat::Asset<plat::Material> material_Selected;
    std::vector<plat::Ref<plat::Node>> DB_hairAcceTransform;  // by base body 0..7
    std::vector<plat::Color> tableHorseColor;
    std::vector<plat::Color> tableDragonColor;
    std::vector<plat::Color> tableVehicleColor;
    std::vector<plat::Asset<plat::Font>> myFonts;
    std::vector<plat::Asset<plat::Atlas>> myAtlasPack;
    std::vector<xmlSystemStrings> dbStringAll;
    int texW = 170;
    int texH = 170;

    // Content packs, one slot per pack number; empty while the pack is not loaded.
    static constexpr int kPackCount = 12;
    std::vector<std::optional<plat::ContentBundle>> myDownloadedBundle;
    int reservedAction = -1;
    ReserveAfterDownloadState reservedAction_Sub = static_cast<ReserveAfterDownloadState>(0);
    std::vector<int> reservedDownloadQueue;
    int reservedDownloadCursor = 0;
    int reservedAction_SlotNum = -1;
    int reservedAction_SlotNum2 = -1;

    // Preset and appearance buffers.
    gestoModelSaveData currentModelDataBuffer;
    HorsePoseData currentHorseDataBuffer;
    DragonPoseData currentDragonDataBuffer;
    DinoPoseData currentDinoDataBuffer;
    gestoModelSaveData _prevAnimData;
    HorsePoseData _prevAnimDataHorse;
    DragonPoseData _prevAnimDataDragon;
    DinoPoseData _prevAnimDataDino;
    bool bPrevBackupAnimation = false;
    int prevHandIndex = 0;
    int prevHandPropIndex = 0;
    int prevHandPropCategory = 0;
    plat::Vec3 prevHandPropScale{1.0f};
    plat::Vec3 prevHandPropRotate{0.0f};
    plat::Vec3 prevHandPropPosition{0.0f};
    int oldShoeIndex = 0;
    int prevHair = 0;
    int prevGlasses = 0;
    int prevHairAcce = 0;
    ModelCategory reservedSelectGroup_Category = ModelCategory::eNone;
    int reservedSelectGroup_UniqueID = -1;

    // Consent and device.
    bool privacyPolicy = false;
    std::string deviceName;

    // Hooks (main_manager_core.cpp, main_manager_frame.cpp).
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    // The folder billboard follows the selected folder and shows how many objects it holds.
    void RefreshFolderBillboard();
    // Autosave when the app goes to the background (editing or view layer) and when it quits.
    void onPause(bool paused) override;
    void onQuit() override;
    void onAfterUpdate() override;
    void onFixedStep() override;

    // ---- figure-part hooks (main_manager_part_services.cpp) --------------------------------------
    // The hooks of figures::partServices() the manager answers (floor, skirt drag mode, touch over
    // the interface, held props): filled when it is created, cleared when it goes.
    void onDestroyed() override;
    void FillPartServices();
    void ClearPartServices();
    // ---- end of figure-part hooks ----------------------------------------------------------------

    // Core (main_manager_core.cpp).
    std::string GetXmlString(int index) const override;
    plat::Asset<plat::Atlas> GetAtlas(int type) const;
    plat::Asset<plat::Font> GetFont(int language) const override;
    static plat::Color GetColor(int r, int g, int b, int a);
    void StartLoadingIndicator();
    void StopLoadingIndicator();
    void LoadPrivacyPolicy();
    void SavePrivacyPolicy();
    static std::string GetVersionString();
    // A toast with an empty title; refusals stay 2 s, confirmations 1.5 s.
    void ShowToast(int textIndex, float seconds);
    // Every registered label gets the current language's font and text.
    void RefreshAllText();

    // Answers of the confirmation popup (main_manager_popup.cpp).
    void OnPopupMessageYes(int code) override;
    void OnPopupMessageNo(int code) override;
    // The Yes of a slot's load: an empty slot only closes the popup; a slot whose packs are missing
    // downloads them first (the last download starts the load); otherwise StartProjectLoad.
    void LoadConfirmedSlot(int slot);
    // The save/load popup and the background close, the load starts and the loading toast shows.
    void StartProjectLoad(int slot);

    // Settings (main_manager_settings.cpp).
    void LoadFile_Setup();
    // False when the store could not save; the values stay pending for the next save.
    bool SaveFile_Setup();
    void ToggleReverseDrag(bool value);
    // The UI language for a system language (English for any language without a column).
    static int LanguageForSystem(plat::app::Language system);
    // "curLanguage_new" as the UI language: the system's when nothing valid is stored.
    static int ReadStoredLanguage();

    // Frame loop (main_manager_frame.cpp).
    void UpdateWASD();
    void UpdateShortCut_WithCtrl();
    void UpdateShortcutSingleKey();
    // The camera-key axes of this frame: x (A/D), y (W/S), z (wheel or Q/E), before scaling.
    plat::Vec3 GetWASDAxes() const;
    void OnClickChangeWorkMode();

    // Registry (main_manager_registry.cpp).
    plat::Ref<gestoModelController> GetModelController(int _uniqueID) const;
    plat::Ref<gestoPropController> GetPropController(int _uniqueID) const;
    plat::Ref<gestoHorseController> GetHorseController(int _uniqueID) const;
    plat::Ref<GestoDragonController> GetDragonController(int _uniqueID) const;
    plat::Ref<GestoVehicleController> GetVehicleController(int _uniqueID) const;
    plat::Ref<GestoDinoController> GetDinoController(int _uniqueID) const;
    int GetModelType(int _uniqueID) const;
    // -1 counts the loaded objects of the kind.
    bool isLimitLoadModel(int _count) const;
    bool isLimitPropCount(int _count) const;
    bool isLimitHorseCount(int _count) const;
    bool isLimitDragonCount(int _count) const;
    bool isLimitVehicleCount(int _count) const;
    bool isLimitDinoCount(int _count) const;
    static bool isLimitFolderCount(int _count);
    static int GetModelNameIndex(int _type);
    static int GetBaseModelIconID(int _modelType);
    static int GetBaseModelIndex(int _curModelIndex);
    static int GetModelStartPoseIndex(int _type);
    // The content pack a model type's template needs, -1 for the types that ship with the app.
    static int GetModelPack(int _type);
    plat::Ref<plat::Node> GetModelHairAcceTransformInfo(int _type) const;
    static int GetHorseNameIndex(int _modelType);
    static int GetDragonNameIndex(int _modelType);
    int GetVehicleNameIndex(int _uniqueID) const;
    int GetDinoNameIndex(int _uniqueID) const;
    plat::Asset<plat::Material> GetModelMaterial(int _index) const;
    plat::Asset<plat::Material> GetEyeMaterial(int _index) const;
    plat::Asset<plat::Material> GetPropMaterial(int _index) const;
    plat::Asset<plat::Material> GetPropMaterial_Selected() const;
    int GetFolderIndex(int category, int uniqueID) const;
    // After a load: each seed is raised above the largest id of its kind.
    void RaiseUniqueSeedsAboveLoaded();
    // Take an object out of the scene: its list, the selections, the touch record and the joint
    // panel forget it, and it is destroyed. Every removal goes through these.
    // A replaced figure keeps its list entry, which the replacement re-types.
    void RemoveSceneObject(plat::Ref<gestoModelController> model, bool keepListEntry = false);
    void RemoveSceneObject(plat::Ref<gestoPropController> prop);
    void RemoveSceneObject(plat::Ref<gestoHorseController> horse);
    void RemoveSceneObject(plat::Ref<GestoDragonController> dragon);
    void RemoveSceneObject(plat::Ref<GestoVehicleController> vehicle);
    void RemoveSceneObject(plat::Ref<GestoDinoController> dino);

    // Creation and replacement (main_manager_create.cpp).
    plat::Ref<plat::Node> LoadNewModel(int _modelIndex, bool _bForceUnique, int _uniqueID, int _startPose, int _dressID);
    plat::Ref<plat::Node> LoadModelPrefab(int _modelType, bool _isAttacedGuard);
    plat::Ref<plat::Node> LoadModelPrefab(int _modelType, int _dressID);
    bool ChangeNewModel(int _modelIndex);
    // True when the figure was replaced.
    bool ChangeModel_Undo(int _uniqueID, int newModelID, int _hair, int _glasses, int _hairAcce);
    // True when the figure was replaced; the caller records the change only then.
    bool ChangeDress(int _UniqueID, int _dressID);
    plat::Ref<plat::Node> LoadNewProp(int _propCategory, int _propIndex, bool _bForceUniqueID, int _uniqueID);
    // An object made from the prop template of that category and index; none without one.
    plat::Ref<plat::Node> MakeProp(int _propCategory, int _propIndex);
    plat::Ref<plat::Node> LoadNewHorse(int _horseID, bool _equipArmor, bool _bForceUniqueID, int _uniqueID);
    plat::Ref<plat::Node> LoadNewDragon(int _dragonID, bool _bForceUniqueID, int _uniqueID);
    plat::Ref<plat::Node> LoadNewDino(int _dinoID, bool _bForceUniqueID, int _uniqueID);
    plat::Ref<plat::Node> LoadNewVehicle(int _VehicleID, bool _bForceUniqueID, int _uniqueID);

    // Touch picking and selection (main_manager_touch.cpp).
    bool isTouchDown();
    bool isTouchUp();
    bool isTouchUI() const;
    bool isReleaseUI() const;
    // The touch that ended this frame was gone before its release could be seen.
    bool isTouchCancelled() const;
    bool isMultiTouchMode() const;
    plat::Vec3 GetMainTouchPosition() const { return lastTouchPosition; }
    bool isModelMoveMode() const { return curControlMode == ControlModeType::ModelMove; }
    void updateTouchDown();
    void updateTouchUP_ModelControl();
    void setTouchUP_SelectModel(const GestoHighlightController& part);
    void setTouchUP_SelectHorse(const GestoHighlightController& part);
    void setTouchUP_SelectDragon(const GestoHighlightController& part);
    void setTouchUP_SelectDino(const GestoHighlightController& part);
    void setTouchUP_SelectVehicle(const GestoHighlightController& part);
    void setTouchUP_SelectProp(gestoPropController& prop);
    void SetSelectModel(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody);
    void SetSelectProp(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody);
    void SetSelectHorse(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody);
    void SetSelectDragon(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody);
    void SetSelectVehicle(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody);
    void SetSelectDino(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody);
    void DeselectAllObjects();
    void DeselectJoint();
    void DeselectAllProp();
    void CloseWingEditMode();
    void OnClickHideAllUI();

    // ---- edit history (main_manager_history*.cpp) ----------------------------------------------
    // Records 0..curHistoryCursor are done; the ones after it form the redo tail. At most 80.
    static constexpr int kHistoryLimit = 80;
    gestoWorkHistoryList myWorkHitoryList;

    // The list (main_manager_history.cpp).
    void AddWork(gestoWorkHistoryData work);
    void UndoWork();
    void RedoWork();
    // The visible joint panel re-reads its before-state, so that its next release records only
    // what the user changes after a step or a change of parent.
    void RefreshPanelBeforeState() const;
    // Only a dragon joint or dragon pose step of the selected dragon (the foot and wing editors).
    void UndoWorkOnlyDragon();
    void RedoWorkOnlyDragon();
    void ClearHistoryBuffer();
    // Resets the selected object and records the reset as one step (main_manager_history_objects.cpp).
    void ResetAllWork();
    // Ctrl+Z undoes and Ctrl+Y redoes (left Control held); true when one of them acted, so that
    // the other Control shortcuts of the frame wait. The first step of UpdateShortCut_WithCtrl.
    bool UpdateShortCut_History();
    // Applies one record: undo puts its prev values back, redo its changed values. Never records.
    void SetWorkBuffer(const gestoWorkHistoryData& work, bool isUndo);

    // Recorders of joints (main_manager_history_record.cpp): previous values from the caller, the
    // joint's values now; nothing is recorded when nothing changed.
    void AddWork_RotateJoint(int _uniqueID, const plat::Quat& prevMain, const plat::Quat& prevSub,
                             const plat::Node& mainJoint, const plat::Node* subJoint);
    void AddWork_RotateJointHorse(int _uniqueID, const plat::Quat& prevMain, const plat::Quat& prevSub,
                                  const plat::Node& mainJoint, const plat::Node* subJoint);
    void AddWork_RotateJointDragon(int _uniqueID, const plat::Quat& prevMain, const plat::Quat& prevSub,
                                   const plat::Node& mainJoint, const plat::Node* subJoint);
    void AddWork_RotateJointDino(int _uniqueID, const plat::Quat& prevMain, const plat::Quat& prevSub,
                                 const plat::Node& mainJoint, const plat::Node* subJoint);
    void AddWork_RotateJointVehicle(int _uniqueID, const plat::Quat& prevMain, const plat::Quat& prevSub,
                                    const plat::Node& mainJoint, const plat::Node* subJoint);
    // A scaled part (hand, head) with the twist joint its turn carries along, in one step.
    void AddWork_RotateAndScaleJoint(int _uniqueID, const plat::Quat& prevRot, const plat::Vec3& prevScale,
                                     const plat::Node& joint, const plat::Quat& prevSub, const plat::Node* subJoint);
    void AddWork_RotateAndScaleJointHorse(int _uniqueID, const plat::Quat& prevRot, const plat::Vec3& prevScale,
                                          const plat::Node& joint);
    void AddWork_MoveJointPosHorse(int _uniqueID, const plat::Vec3& prevPos, const plat::Node& joint);
    void AddWork_MoveJointPosVehicle(int _uniqueID, const plat::Vec3& prevPos, const plat::Node* joint, bool isSubJoint);
    void AddWork_AdjustHorseStirrup(int _uniqueID, const plat::Vec3& prevEuler, const plat::Vec3& prevScale,
                                    const plat::Vec3& prevPos, const plat::Node& stirrup);
    // Always recorded.
    void AddWork_HorseJointMirror(int _uniqueID, const plat::Vec3& prevEuler, const plat::Vec3& prevScale,
                                  const plat::Vec3& prevPos, const plat::Node& joint, bool isStirrup);
    void AddWork_DragonJointMirror(int _uniqueID, const plat::Vec3& prevEuler, const plat::Vec3& prevScale,
                                   const plat::Vec3& prevPos, const plat::Node& joint);
    void AddWork_DinoJointMirror(int _uniqueID, const plat::Vec3& prevEuler, const plat::Vec3& prevScale,
                                 const plat::Vec3& prevPos, const plat::Node& joint);

    // Recorders of placement (main_manager_history_record.cpp); Euler angles in degrees.
    void AddWork_MoveModel(int _uniqueID, const plat::Vec3& prevPos, const plat::Vec3& newPos, const plat::Vec3& prevEuler,
                           const plat::Vec3& newEuler, const plat::Vec3& prevScale, const plat::Vec3& newScale);
    void AddWork_MoveFolder(int _uniqueID, const plat::Vec3& prevPos, const plat::Vec3& newPos, const plat::Vec3& prevEuler,
                            const plat::Vec3& newEuler, const plat::Vec3& prevScale, const plat::Vec3& newScale);
    void AddWork_MoveHorse(int _uniqueID, const plat::Vec3& prevPos, const plat::Vec3& newPos, const plat::Vec3& prevEuler,
                           const plat::Vec3& newEuler);
    void AddWork_MoveDragon(int _uniqueID, const plat::Vec3& prevPos, const plat::Vec3& newPos, const plat::Vec3& prevEuler,
                            const plat::Vec3& newEuler);
    void AddWork_MoveDino(int _uniqueID, const plat::Vec3& prevPos, const plat::Vec3& newPos, const plat::Vec3& prevEuler,
                          const plat::Vec3& newEuler);
    void Addwork_MoveVehicle(int _uniqueID, const plat::Vec3& prevPos, const plat::Vec3& newPos, const plat::Vec3& prevEuler,
                             const plat::Vec3& newEuler);
    void AddWork_ScaleHorse(int _uniqueID, const plat::Vec3& prevScale, const plat::Vec3& newScale);
    void AddWork_ScaleDragon(int _uniqueID, const plat::Vec3& prevScale, const plat::Vec3& newScale);
    void AddWork_ScaleDino(int _uniqueID, const plat::Vec3& prevScale, const plat::Vec3& newScale);
    void AddWork_ScaleVehicle(int _uniqueID, const plat::Vec3& prevScale, const plat::Vec3& newScale);
    void AddWork_MoveGlobalProp(int _uniqueID, const plat::Vec3& prevPos, const plat::Vec3& changedPos);
    void AddWork_ScaleGlobalProp(int _uniqueID, const plat::Vec3& prevScale, const plat::Vec3& changedScale);
    void AddWork_RotGlobalProp(int _uniqueID, const plat::Vec3& prevEuler, const plat::Vec3& changedEuler);
    void AddWork_MoveHandProp(int _uniqueID, int handSide, const plat::Vec3& prevPos, const plat::Vec3& changedPos);
    void AddWork_ScaleHandProp(int _uniqueID, int handSide, const plat::Vec3& prevScale, const plat::Vec3& changedScale);
    void AddWork_RotHandProp(int _uniqueID, int handSide, const plat::Vec3& prevEuler, const plat::Vec3& changedEuler);
    void AddWork_PropReset(int _uniqueID, const plat::Vec3& prevPos, const plat::Vec3& prevScale, const plat::Quat& prevRot,
                           const plat::Vec3& newPos);
    // Light 0 is the directional light, any other number the back light. Always recorded.
    void AddWork_ChangeLight(int lightNumber, const plat::Vec3& prevEuler, const plat::Vec3& changedEuler);

    // Recorders of poses, mirrors, creation, deletion and copies (main_manager_history_objects.cpp).
    // Records handed in are shared and must not change afterwards; "now" records are filled here.
    void AddWork_PresetChange(int _uniqueID, std::shared_ptr<const gestoModelSaveData> prev,
                              const gestoModelController& figure);
    void AddWork_PresetChangeHorse(int _uniqueID, std::shared_ptr<const HorsePoseData> prev,
                                   const gestoHorseController& horse);
    void AddWork_PresetChangeDragon(int _uniqueID, std::shared_ptr<const DragonPoseData> prev,
                                    const GestoDragonController& dragon);
    void AddWork_PresetChangeDino(int _uniqueID, std::shared_ptr<const DinoPoseData> prev, const GestoDinoController& dino);
    void AddWork_DragonChangeFullPose(int _uniqueID, std::shared_ptr<const DragonPoseData> prev,
                                      std::shared_ptr<const DragonPoseData> changed);
    void AddWork_DinoChangeFullPose(int _uniqueID, std::shared_ptr<const DinoPoseData> prev,
                                    std::shared_ptr<const DinoPoseData> changed);
    void AddWork_VehicleChangeFullPose(int _uniqueID, std::shared_ptr<const VehiclePoseData> prev,
                                       std::shared_ptr<const VehiclePoseData> changed);
    void AddWork_ResetDefaultPose(int _uniqueID, const gestoModelController& figure);
    void AddWork_ModelMirror(int _uniqueID);
    void AddWork_MirrorDragon(const GestoDragonController& dragon);
    void AddWork_MirrorHorse(const gestoHorseController& horse);
    void AddWork_MirrorDino(const GestoDinoController& dino);
    void AddWork_NewModel(int _uniqueID, int modelType);
    void AddWork_NewProp(int _uniqueID, int category, int index);
    void AddWork_LoadNewHorse(int _uniqueID, int horseType, bool armour);
    void AddWork_LoadNewDragon(int _uniqueID, int type);
    void AddWork_LoadNewDino(int _uniqueID, int type);
    void AddWork_LoadVehicle(int _uniqueID, int type);
    void AddWork_DeleteModel(int _uniqueID, const gestoModelController& figure);
    void AddWork_DeleteGlobalProp(int _uniqueID, const gestoPropController& prop);
    void AddWork_DeleteHorse(int _uniqueID, std::shared_ptr<const HorsePoseData> pose);
    void AddWork_DeleteDragon(int _uniqueID, std::shared_ptr<const DragonPoseData> pose);
    void AddWork_DeleteDino(int _uniqueID, std::shared_ptr<const DinoPoseData> pose);
    void AddWork_DeleteVehicle(int _uniqueID, std::shared_ptr<const VehiclePoseData> pose);
    void AddWork_DeleteChildFolder_Human(int childID, int folderID, std::shared_ptr<const gestoModelSaveData> pose);
    void AddWork_DeleteChildFolder_Prop(int childID, int folderID, std::shared_ptr<const GestoPropData> pose);
    void AddWork_DeleteChildFolder_Horse(int childID, int folderID, std::shared_ptr<const HorsePoseData> pose);
    void AddWork_DeleteChildFolder_Dragon(int childID, int folderID, std::shared_ptr<const DragonPoseData> pose);
    void AddWork_DeleteChildFolder_Dino(int childID, int folderID, std::shared_ptr<const DinoPoseData> pose);
    void AddWork_DeleteChildFolder_Vehicle(int childID, int folderID, std::shared_ptr<const VehiclePoseData> pose);
    void AddWork_CopyModel(int _uniqueID, const gestoModelController& copy);
    void AddWork_CopyProps(int _uniqueID, const gestoPropController& copy);
    void AddWork_CopyHorse(int _uniqueID, const gestoHorseController& copy);
    void AddWork_CopyDragon(int _uniqueID, const GestoDragonController& copy);
    void AddWork_CopyDino(int _uniqueID, const GestoDinoController& copy);
    void AddWork_CopyVehicle(int _uniqueID, const GestoVehicleController& copy);
    // The copy already sits in its folder; its category number goes to prevIntValue.
    void AddWork_CopyPasteAndAddGroup_Human(const gestoModelController& copy);
    void AddWork_CopyPasteAndAddGroup_Props(const gestoPropController& copy);
    void AddWork_CopyPasteAndAddGroup_Horse(const gestoHorseController& copy);
    void AddWork_CopyPasteAndAddGroup_Dragon(const GestoDragonController& copy);
    void AddWork_CopyPasteAndAddGroup_Dino(const GestoDinoController& copy);
    void AddWork_CopyPasteAndAddGroup_Vehicle(const GestoVehicleController& copy);

    // Recorders of appearance and folder membership (main_manager_history_objects.cpp); always
    // recorded. Sides: 0 left, 1 right.
    void AddWork_ChangeHand(int _uniqueID, int handSide, int prevPose, int newPose);
    void AddWork_ChangeModel(int _uniqueID, int prevType, int newType, int prevHair, int prevGlasses, int prevHairAcce);
    void AddWork_ChangeHair(int _uniqueID, int prev, int changed);
    void AddWork_ChangeShoe(int _uniqueID, int prev, int changed);
    void AddWork_ChangeGlasses(int _uniqueID, int prev, int changed);
    void AddWork_ChangeHairAcce(int _uniqueID, int prev, int changed);
    void AddWork_ChangeModelDress(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_ModelBody(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_Hair(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_Glasses(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_HairAcce(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_Shoe(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_Costume(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_HandProp(int _uniqueID, int side, int prev, int changed);
    void AddWork_ChangeColor_Eye(int _uniqueID, int side, int prev, int changed);
    void AddWork_ChangeEyePos(int _uniqueID, int side, int prev, int changed);
    void AddWork_ChangeColor_GlobalProp(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_Vehicle(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_Dragon(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_Horse(int _uniqueID, int prev, int changed);
    void AddWork_ChangeColor_Dino(int _uniqueID, int prev, int changed);
    void AddWork_CreateGroup(int folderID, const plat::Vec3& position, const plat::Vec3& euler, const plat::Vec3& scale);
    void AddWork_CreateGroupAndAddChild(int folderID, const plat::Vec3& position, const plat::Vec3& euler,
                                        const plat::Vec3& scale, int childCategory, int childID);
    void AddWork_AddChild_Group(int folderID, int category, int childID);
    void AddWork_RemoveChild_Group(int folderID, int category, int childID);

    // End of a drag or of a panel edit of a whole object (main_manager_history_record.cpp): the
    // previous values from the caller, the selected object's values now.
    void endMoveHandProp(int _uniqueID, int handSide, const plat::Vec3& prev, const plat::Vec3& changed);
    void endRotHandProp(int _uniqueID, int handSide, const plat::Vec3& prev, const plat::Vec3& changed);
    void endScaleHandProp(int _uniqueID, int handSide, const plat::Vec3& prev, const plat::Vec3& changed);
    void endMoveProp(int _uniqueID, const plat::Vec3& prev, const plat::Vec3& changed);
    void endRotProp(int _uniqueID, const plat::Vec3& prev, const plat::Vec3& changed);
    void endScaleProp(int _uniqueID, const plat::Vec3& prev, const plat::Vec3& changed);
    void endScaleHorse(const plat::Vec3& prevScale);
    void endScaleDragon(const plat::Vec3& prevScale);
    void endScaleDino(const plat::Vec3& prevScale);
    void endScaleVehicle(const plat::Vec3& prevScale);
    void endMoveHorse(const plat::Vec3& prevPos, const plat::Vec3& prevEuler);
    void endMoveDragon(const plat::Vec3& prevPos, const plat::Vec3& prevEuler);
    void endMoveDino(const plat::Vec3& prevPos, const plat::Vec3& prevEuler);
    void endMoveVehicle(const plat::Vec3& prevPos, const plat::Vec3& prevEuler);
    void endMoveModel(const plat::Vec3& prevPos, const plat::Vec3& prevEuler, const plat::Vec3& prevScale);
    // A one-finger drag of the selected object ends; it began at prevMoveModelPos.
    void endMoveModel();
    // Mirrors the selected horse, dragon or dinosaur as a whole and records it.
    void OnClickAnimalMenu_Symm();
    // The kind of the selected object (at most one selection is set); eNone without one.
    ModelCategory SelectedHistoryCategory() const;
    // ---- end of edit history ---------------------------------------------------------------------

    // ---- orbit camera and object drag (main_manager_drag.cpp) ------------------------------------
    plat::Ref<TactraOrbitScript> gestureCameraConroller;

    // Re-centres on the first selection among figure, prop, dragon, horse, vehicle, folder and
    // dinosaur (the origin without one): 0 front, 1 left, 2 right, at kFocusDistance.
    void resetOrbitCamera(int type);
    // Re-centres from the front on one object: a selection that asks for camera focus.
    void FocusCameraOn(const plat::Node& object) const;
    plat::Vec3 GetCameraPos() const;
    plat::Vec3 GetCameraPivotPos() const;
    void SetCameraState(const plat::Vec3& cameraPos, const plat::Vec3& pivotPos);
    // A drag of the selected object begins: its local position goes to prevMoveModelPos. False
    // (nothing stored) without a selection.
    bool startMoveModel();
    // ---- end of orbit camera and object drag -----------------------------------------------------

    // ---- joint panel wiring (main_scene.cpp, main_manager_touch.cpp) -----------------------------
    // The joint panel, made with the editing scene and hidden until something is selected; the
    // selection operations set it up, the deselections hide it.
    plat::Ref<GestoJointSliderController> mainJointController;
    // Some loaded figure reports a touch-down on its skirt (in skirt-drag mode it locks the camera).
    bool isTouchDownOnSkirt() const;
    // Start-up, once the options are read: the panel's gizmos made and sized, the panel hidden.
    void StartJointPanel();
    // ---- end of joint panel wiring ---------------------------------------------------------------

    // ---- project slots (main_manager_storage.cpp) ------------------------------------------------
    // Slot -1 is the autosave; slots 0 and up also get the save time as their description and, at
    // the end of the frame, a thumbnail. Every write and delete ends with a commit of the store:
    // false when the store could not save (the values stay pending for its next commit).
    bool SaveFile_ProjectData(int slotNumber) override;
    bool SaveFile_ProjectData_Version1(int slotNumber);
    // Hides the interface for one frame, then stores the centred square of that frame, scaled to
    // texW x texH, as the slot's PNG thumbnail.
    plat::Routine PostScreenshot(int slotID);
    // Starts LoadFile_ProjectData_Core and returns true at once.
    bool LoadFile_ProjectData(int slotNumber);
    // An empty slot changes nothing; otherwise the scene is emptied, and at the end of that frame
    // rebuilt from the slot with the saved ids and seeds and an empty history.
    plat::Routine LoadFile_ProjectData_Core(int slotNumber);
    bool DeleteProjectData(int slotNumber);
    // The scene as a slot holds it, and the scene built from a slot into an empty scene: false when
    // some object of the slot could not be made (its pack missing or broken, its kind full).
    storage::ProjectSlot CaptureProjectSlot() const;
    bool RestoreProjectSlot(const storage::ProjectSlot& slot);
    // The autosave slot read at start could not be rebuilt whole (a damaged entry, an object that
    // could not be made): the autosave leaves it as it is, and says so, until the user saves (F5, a
    // slot of their own) or starts a new project. The reserved pack downloads build on this state.
    bool isAutoSaveSlotIncomplete = false;
    // A slot load has emptied the scene and rebuilds it at the end of the frame; objects the user
    // adds meanwhile wait for it, so that they take ids after the restored ones.
    bool isSlotRestorePending = false;
    // Runs `create` now, or once the pending slot restore is done.
    void CreateAfterRestore(std::function<void()> create);
    // Every object out of the scene, selection and history cleared: what a load starts from.
    void ClearProjectScene();
    // Writes the scene to the autosave slot -1; false when the store could not save.
    bool SaveFile_AutoWorks();
    // The confirmation popup's codes: the asker gives one, the popup's Yes runs what it names.
    static constexpr int kPopupResetFigure = 1;
    static constexpr int kPopupDeleteFigure = 2;
    static constexpr int kPopupLoadFile = 4;
    static constexpr int kPopupNewProject = 5;
    static constexpr int kPopupSaveFile = 7;
    static constexpr int kPopupDeleteFile = 8;
    static constexpr int kPopupDeleteProp = 9;
    static constexpr int kPopupDeleteHorse = 10;
    static constexpr int kPopupDeleteDragon = 11;
    static constexpr int kPopupDeleteVehicle = 12;
    static constexpr int kPopupDeleteDino = 13;
    static constexpr int kPopupReleaseFolder = 14;
    static constexpr int kPopupDeleteFolder = 15;
    // The confirmations before a slot is loaded, overwritten or emptied (the slot goes to
    // curSelectedSaveSlot), and before a new project; the popup's Yes runs the command
    // (main_manager_popup.cpp).
    void ConfirmLoadFile(int targetSlot) override;
    void ConfirmSaveFile(int targetSlot) override;
    void ConfirmDeleteFile(int targetSlot) override;
    void onClickNewProject();
    // The save/load popup of the user's slots, opened from the top bar (and Ctrl+S, Ctrl+L) over
    // the dimmed background.
    plat::Ref<GestoSaveLoadPopupManager> mySaveLoadPopup;
    void OnClickSaveProject();
    void OnClickLoadProject();
    bool isConfirmationShown() const override;

    // The file variant: one whole record per slot through the record store ("ovProject_03.ovp",
    // "ovProject_auto.ovp", "ovGroup_03.ovg"; main_manager_slot_files.cpp). The writers and the
    // project reader are routines; the readers bound what a file holds before building from it.
    plat::Routine SaveFile_ProjectData_Version2(int slotNumber);
    plat::Routine LoadFile_ProjectData_Core_V2(int slotNumber);
    plat::Routine SaveGroupData_Version2(int slot, int groupID);
    bool LoadGroupData_Version2(int slot);
    std::optional<SaveSlotData_ModelInfo> FillSaveSlotData_Model(int uniqueID, bool isLocalAngle, bool isLocalPosition) const;
    std::optional<SaveSlotData_PropInfo> FillSaveSlotData_Prop(int uniqueID, bool isLocalAngle, bool isLocalPosition) const;
    std::optional<SaveSlotData_Horse> FillSaveSlotData_Horse(int uniqueID, bool isLocalAngle, bool isLocalPosition) const;
    std::optional<SaveSlotData_Dragon> FillSaveSlotData_Dragon(int uniqueID, bool isLocalAngle, bool isLocalPosition) const;
    std::optional<SaveSlotData_Dino> FillSaveSlotData_Dino(int uniqueID, bool isLocalAngle, bool isLocalPosition) const;
    std::optional<SaveSlotData_Vehicle> FillSaveSlotData_Vehicle(int uniqueID, bool isLocalAngle, bool isLocalPosition) const;
    // The centred square of the frame just drawn, scaled to texW x texH (end of frame only).
    plat::Image CaptureThumbnail() const;
    // An empty scene with every id seed back at 0 and no history.
    void onProcessNewProject();
    // ---- end of project slots --------------------------------------------------------------------

    // ---- folders (main_manager_folders*.cpp) ----------------------------------------------------
    // Folders hold objects of every kind under one parent; see gesto_folder_controller.h. Each
    // operation records one undo step when asked; called with recording off they rebuild folders
    // for undo, redo and loading. Ids and categories that match nothing make them do nothing.
    std::vector<plat::Ref<GestoFolderController>> myLoadedFolderList;
    plat::Ref<GestoFolderController> curSelectedFolder;

    plat::Ref<GestoFolderController> GetFolderController(int _uniqueID) const;
    // A folder under folderManager with the given id (-1: a new id from the seed); returns its id.
    int OnCreateFolder(int _uniqueID, const plat::Vec3& localPosition, const plat::Vec3& localEuler,
                       const plat::Vec3& localScale, bool record);
    // An empty folder at the origin, recorded; at the folder limit a toast and nothing else.
    void CreateFolder();
    // A top-level object into a folder: it keeps its place and turn; with fitting its local scale
    // is divided by the folder's, so that its size in the world stays.
    void AddChild_Folder(int category, int folderID, int childID, bool record, bool fitScale);
    void AddChild_Folder_Model(int folderID, int childID, bool fitScale);
    void AddChild_Folder_Props(int folderID, int childID, bool fitScale);
    void AddChild_Folder_Horse(int folderID, int childID, bool fitScale);
    void AddChild_Folder_Dragon(int folderID, int childID, bool fitScale);
    void AddChild_Folder_Vehicle(int folderID, int childID, bool fitScale);
    void AddChild_Folder_Dino(int folderID, int childID, bool fitScale);
    // A child back to the top level, keeping its place, turn and size in the world.
    void RemoveChild_Folder(int category, int folderID, int childID, bool record);
    void RemoveChild_Folder_Human(int folderID, int childID);
    void RemoveChild_Folder_Props(int folderID, int childID);
    void RemoveChild_Folder_Horse(int folderID, int childID);
    void RemoveChild_Folder_Dragon(int folderID, int childID);
    void RemoveChild_Folder_Vehicle(int folderID, int childID);
    void RemoveChild_Folder_Dino(int folderID, int childID);
    // A child out of the scene; recorded as the deletion of its kind inside its folder.
    void DeleteChild_Folder(int category, int folderID, int childID, bool record);
    void DeleteChild_Folder_Human(int folderID, int childID, bool record);
    void DeleteChild_Folder_Props(int folderID, int childID, bool record);
    void DeleteChild_Folder_Horse(int folderID, int childID, bool record);
    void DeleteChild_Folder_Dragon(int folderID, int childID, bool record);
    void DeleteChild_Folder_Vehicle(int folderID, int childID, bool record);
    void DeleteChild_Folder_Dino(int folderID, int childID, bool record);
    // The folder with every child (one step), the folder alone, or every child out of it.
    void DeleteGroup(plat::Ref<GestoFolderController> folder, bool record);
    void DeleteGroup_GroupOnly(int folderID, bool record);
    void ReleaseGroup(plat::Ref<GestoFolderController> folder, bool record);
    // Rebuilds a folder and its children from a record's snapshot; children-only puts the
    // existing objects back into the existing folder.
    void deleteGroupFull_Undo(const gestoWorkHistoryData& work, bool childrenOnly);
    // Copies the selected folder with its children in place, within the limits (a toast when not).
    void OnClickGroupCopyPaste();
    // The Group button of an object's context menu: out of its folder, into the only folder, a
    // choice between folders, or into a new folder.
    void OnClickGroup_Model();
    void OnClickGroup_Props();
    void OnClickGroup_Animals();
    void OnClickGroup_Vehicle();
    void OpenPopupFolderSelect(int category, int childID);
    // The folder choice ends: -1 when the choice was closed.
    void AddChildConfirm(int folderID);
    // The folder menu: reset (not recorded), delete and ungroup (asking first when not empty).
    void OnClickGroupReset();
    void OnClickGroupDelete();
    void OnClickGroupRealse();
    void AdjustFolderCenter(int folderID, const plat::Vec3& worldMove);
    void AdjustFolderCenter_ChildrenOnly(int folderID, const plat::Vec3& worldMove);
    // Child scale relative to the folder and back, axis by axis; a zero folder axis keeps the
    // child's value.
    static plat::Vec3 CalculateLocalScale(const plat::Vec3& folderScale, const plat::Vec3& childScale);
    static plat::Vec3 CalculateWorldScale(const plat::Vec3& folderScale, const plat::Vec3& childScale);
    // Selects a folder: its children show their highlights.
    void SetSelectFolder(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody);
    void DeselectFolder();
    // A figure's model was replaced: its folder entry takes the new type.
    void RefreshFolderChildType(int category, int childID, int modelType);
    // Every folder destroyed; their children must be gone already (a new project, a load).
    void ClearFolders();
    // The folders of the scene into a slot, and back (after the objects are restored).
    void CaptureFolders(storage::ProjectSlot& slot) const;
    void RestoreFolders(const storage::ProjectSlot& slot);

    // Recorders (main_manager_folders_history.cpp).
    void Addwork_ReleaseGroup(const GestoFolderController& folder);
    void Addwork_DeleteGroupFull(const GestoFolderController& folder);
    void Addwork_CopyGroupAll(int folderID);
    void AddWork_DeleteGroupOnly(const GestoFolderController& folder);
    // Nothing when the pivot did not move.
    void AddWork_AdjustGroupCenter(int folderID, const plat::Vec3& prevPivot);
    void endMoveFolder(const plat::Vec3& prevPos, const plat::Vec3& prevEuler, const plat::Vec3& prevScale);
    void endAdjustCenter(const plat::Vec3& prevPivot);
    // A child deleted inside its folder comes back under its id into that folder.
    void RestoreDeletedFolderChild(const gestoWorkHistoryData& work);
    // Undo and redo of the folder kinds (82 to 97); false, doing nothing, for any other kind.
    bool SetWorkBuffer_Folder(const gestoWorkHistoryData& work, bool isUndo);
    // ---- end of folders --------------------------------------------------------------------------

    // ---- group slots and group presets (main_manager_groups*.cpp) -------------------------------
    // A folder saved into a group slot (one frame later its thumbnail of the members alone), a
    // saved group or a built-in preset placed as a new folder in one undo step. Members are made
    // without steps or toasts of their own and take their saved local places in the new folder.
    static constexpr int kPopupSaveGroup = 16;
    static constexpr int kTextGroupIncomplete = 675;
    plat::Ref<GestoGroupCreatePopup> popupGroupManager;
    plat::Ref<GestoGroupSelectPopup> popupFolderSelect;
    // The selected folder's Save button, shown while a folder is selected.
    plat::Ref<plat::Node> buttonSaveGroup;
    // The preset categories by category number (data/groups/group_presets.json).
    std::vector<GroupPresetInfo> dbGroupPresets;
    // The group slot an overwrite question is about.
    int curSelectedGroupSlot = -1;
    // Between a group save and its thumbnail; a second save meanwhile is refused.
    bool isGroupThumbnailPending = false;
    // The add menu's group entry: the group popup on its main page.
    void OnClickCreateFolder();
    // The selected folder's save: the group popup on its saved-group page in save mode.
    void OnClickGroup_SaveGroup();
    // The group popup straight on its preset page.
    void OnClickOpenPresetGroup();
    // Asks before a slot that holds a group is saved over; the Yes saves the popup's choice.
    void ConfirmSaveGroup(int slot);
    void SaveGroupData(int slot, int folderID);
    void SaveGroupData_Version1(int slot, int folderID);
    // Each writes the member's keys at `index` of its kind; false (nothing written) without it.
    bool _SaveGroupData_ModelInfo(int slot, int index, int uniqueID);
    bool _SaveGroupData_PropInfo(int slot, int index, int uniqueID);
    bool _SaveGroupData_HorseInfo(int slot, int index, int uniqueID);
    bool _SaveGroupData_DragonInfo(int slot, int index, int uniqueID);
    bool _SaveGroupData_DinoInfo(int slot, int index, int uniqueID);
    bool _SaveGroupData_VehicleInfo(int slot, int index, int uniqueID);
    plat::Routine PostScreenShot_Group(int slot, int folderID);
    // False when the slot holds no group or the folder or human limit would be passed (a toast).
    bool LoadGroupData(int slot);
    bool LoadGroupData_Version1(int slot);
    // Each makes one member into the folder: its new id, -1 when nothing could be made.
    int _loadGroupData_Model(int slot, int index, int folderID);
    int _loadGroupData_Prop(int slot, int index, int folderID);
    int _loadGroupData_Horse(int slot, int index, int folderID);
    int _loadGroupData_Dragon(int slot, int index, int folderID);
    int _loadGroupData_Dino(int slot, int index, int folderID);
    int _loadGroupData_Vehicle(int slot, int index, int folderID);
    // One more folder and that many more figures fit; otherwise the limit toast.
    bool CanPlaceGroup(int figures);
    int PlaceGroupFigure(const gestoModelSaveData& record, int folderID);
    int PlaceGroupProp(int category, int propID, int material, const plat::Vec3& position, const plat::Vec3& euler,
                       const plat::Vec3& scale, int folderID);
    int PlaceGroupVehicle(const VehiclePoseData& pose, int folderID);
    // Presets (main_manager_group_presets.cpp). False for a category or slot with no preset.
    bool LoadGroupPresetData(int category, int slot);
    int _loadGroupPreset_Model(const GroupPresetHuman& preset, int folderID);
    int _loadGroupPreset_Props(const GroupPresetProp& preset, int folderID);
    int _loadGroupPreset_Vehicle(const GroupPresetVehicle& preset, int folderID);
    bool CheckDLCForGroupPreset(int index, int slot);
    // ---- end of group slots and group presets --------------------------------------------------

    // ---- per-object commands and re-creation (main_manager_objects*.cpp) -------------------------
    // Copies land on their source with a new id; a forced id keeps the seed, a random position
    // moves the copy up to 2 m aside on the ground plane. None when nothing could be made.
    plat::Ref<gestoModelController> CopyPasteModel(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                   bool _bAddWorkHistory, bool _bRandomPos);
    plat::Ref<gestoPropController> CopyPasteProp(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                 bool _bAddWorkHistory, bool _bRandomPos);
    plat::Ref<gestoHorseController> CopyPasteHorse(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                   bool _bAddWorkHistory, bool _bRandomPos);
    plat::Ref<GestoDragonController> CopyPasteDragon(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                     bool _bAddWorkHistory, bool _bRandomPos);
    plat::Ref<GestoDinoController> CopyPasteDino(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                 bool _bAddWorkHistory, bool _bRandomPos);
    plat::Ref<GestoVehicleController> CopyPasteVehicle(int _srcUniqueID, bool _bForceUniqueID, int _forcedUniqueID,
                                                       bool _bAddWorkHistory, bool _bRandomPos);
    // The context-menu copies of the selected object (Ctrl+D).
    void OnClickModelMenu_CopyPaste();
    void OnClickAnimalMenu_CopyPaste();
    void OnClickVehicleMenu_CopyPaste();
    void OnClickPropMenu_CopyPaste();
    // Ctrl+D: the copy command of the selected kind.
    void CopySelectedObject();
    // Ask before deleting the selected object (Delete key); the popup's Yes deletes it.
    void OnClickDeleteModel();
    void OnClickModelMenu_DeleteModel();
    void OnClickPropMenu_Delete();
    // The popup's Yes for a deletion code: records the step, then takes the object out.
    void DeleteSelectedObject(int popupCode);
    void SetMirrorModel(int _uniqueID, bool _bAddWorkHistory);
    void OnClickModelMenu_Symm();
    // pivotHand 1: the left hand takes the right hand's pose; 0: the other way.
    void SetHandPoseMirror(int pivotHand);
    // The selected figure's hand (0 left, 1 right) takes that hand pose, as one undo step.
    void SetHandPoseInstant(int handSide, int handIndex);
    // Lowers the selected object onto the ground and records it as a move.
    void OnClickFindGround();
    void OnClickModelMenu_ResetPose();
    void OnClickPropMenu_Reset();
    // Every removal helper calls these: the joint panel hides, and forgets its targets, when one
    // of them lies on the object.
    void HideJointPanel();
    void ForgetInJointPanel(const plat::Node& object);

    // Re-creation under recorded ids (undo and redo); never records, never moves a seed.
    bool LoadModel_Undo(int _uniqueID, int _modelIndex, int _equipDress);
    void DeleteModel_Undo(int _uniqueID, const gestoModelSaveData& _data);
    // The prop made, none without its template.
    plat::Ref<gestoPropController> LoadNewProp_Undo(int _propCategory, int _propIndex, int _uniqueID, const plat::Vec3& _pos,
                          const plat::Vec3& _scale, const plat::Vec3& _rotate, bool _needGround, int _materialIndex,
                          int _parentGroupIndex);
    void DeleteProp_Undo(int _uniqueID, const GestoPropData& _data);
    void DeleteHorse_Undo(int _uniqueID, const HorsePoseData& _data);
    void DeleteDragon_Undo(int _uniqueID, const DragonPoseData& _data);
    void DeleteDino_Undo(int _uniqueID, const DinoPoseData& _data);
    void DeleteVehicle_Undo(int _uniqueID, const VehiclePoseData& _data);
    // Re-application on the object with that id; nothing without one. No record: default pose.
    void ChangeFullModelPose(int _uniqueID, const gestoModelSaveData* _data);
    void ChangeHorsePreset(int _uniqueID, const HorsePoseData* _data);
    void ChangeDragonPreset(int _uniqueID, const DragonPoseData* _data);
    void ChangeDinoPreset(int _uniqueID, const DinoPoseData* _data);
    void SetHandPose_Undo(int _uniqueID, int _handSide, int _handIndex);
    void ChangeModelColor_Undo(int _uniqueID, int _destIndex);
    void changeCostumeColor_Undo(int _uniqueID, int _destIndex);
    void SetHairProp_Undo(int _uniqueID, int _newIndex);
    void SetShoe_Undo(int _uniqueID, int _newIndex);
    void SetGlassesProp_Undo(int _uniqueID, int _newIndex);
    void SetHairAcce_Undo(int _uniqueID, int _newIndex);
    // The record kinds that bring objects in and out and put poses and looks back; any other
    // kind applies nothing (main_manager_objects_apply.cpp).
    void SetWorkBuffer_Objects(const gestoWorkHistoryData& work, bool isUndo);

    // An object leaves or rejoins the folder it names, with no step of its own.
    void LeaveFolder(ModelCategory category, int folderID, int uniqueID);
    void JoinFolder(ModelCategory category, int folderID, int uniqueID);
    // ---- end of per-object commands --------------------------------------------------------------

    // ---- pickers, menus and popups (main_manager_popups.cpp) -------------------------------------
    plat::Ref<gestoLoadModelPopupController> myPopupUI_ModelSelector;
    plat::Ref<GestoMainPropPopupManager> myMainPropPopup;
    plat::Ref<gestoAddObjectManager> popupAddObject;
    // Any open layer or popup that takes the keyboard (the popup table, in its order).
    bool isKeyboardBlocked() const;
    // Closes the first shown popup in the table's closing order, with its own close operation.
    void ClosePopups();
    // The lower main menu, and with it the undo and redo buttons.
    void ShowUnderMainMenu(bool bOn) override;
    void VisibleUndoGroup(bool bOn);
    // Index 0 shows the add-object menu; other indexes do nothing.
    void OnClickMainMenuButton(int index);
    // Menu handlers kept by name that do nothing.
    void OnClickOpenDragonFootEdit() {}
    void OnClickOpenPresetGroupPopup() {}
    void onClickOpenOption() {}
    void onClickContact() {}
    void OnClickControlBackLight() {}
    void ToggleGizmo() {}
    void OnClickAddModel();
    void OnClickOpenObjectMode();
    // With a human figure selected: the model picker in change mode.
    void OnClickModelMenu_ChangeModel();
    // ---- end of pickers, menus and popups ------------------------------------------------------

    // ---- appearance and physics (main_manager_appearance*.cpp) -----------------------------------
    // Looks and physics of the selection that pose nothing. Picker visits record once when the
    // picker closes (oldShoeIndex, prevHair, prevGlasses, prevHairAcce hold the values it opened
    // with); the physics, visibility and equipment switches record nothing.
    plat::Ref<UISkirtGroupManager> uiSkirtGroup;
    plat::Ref<gestoHeadPropPopupManager> headPropPopupManager;
    plat::Ref<gestoShoePropPopupManager> shoePropPopupManager;
    // The selection's appearance buttons over the lower main menu (colour, head props, shoes, skirt
    // physics), shown for what the selection has; with the skirt panel, kept up to date after every
    // frame's updates.
    plat::Ref<plat::Node> groupAppearanceButtons;
    void RefreshAppearanceButtons();
    // The skirt-physics button: the selected figure's skirt simulation on or off.
    void OnClickSkirtPhysics();
    // Shoes and head props (the pickers' openers, their clicks and their closing steps).
    void OnClickShoe();
    void SetChangeShoe(int index);
    void SetChangeShoeAccept();
    void OnClickHeadProps();
    void SetHairProp(int index);
    void SetGlassesProp(int index);
    void SetHairAcceProp(int index);
    void OnCloseHeadPropPopup();
    // Rebuilds the selected figure dressed or undressed and records the change.
    void SetModelDressUp(bool bOn);
    // The eye grid of the joint panel; a step only when the direction changed.
    void SetCurrentModel_EyeDir(int side, int dir, bool insertUndoBuffer);
    int GetCurrentModel_EyeDir(int side) const;
    plat::Ref<plat::Node> GetEyeTransform(int modelID, int side, int pos) const;
    void SetPhysicsHair(bool bOn);
    // The skirt panel shows while the selected figure's skirt simulation runs (or is paused).
    void SetSkirtPhysics(bool bOn);
    void OnClickSkirtDragButton();
    void ResetSkirtPhysics();
    // The selected figure's new paused state; false without one.
    bool ToggleSkirtPhysicsPauseResume();
    void SetHorseEquip(bool bOn);
    // The object list's eye button: shows or hides the selected object of the category the list
    // has selected.
    void SetVisibleModel(ModelCategory category, bool bOn);
    // The object list's questions about the objects it lists, by unique id; an id with no object
    // answers false (-1 for the hair physics and the three-step queries).
    bool GetModelVisibleStatus(int uniqueID) const;
    bool GetPropVisibleStatus(int uniqueID) const;
    bool GetHorseVisibleStatus(int uniqueID) const;
    bool GetDragonVisibleStatus(int uniqueID) const;
    bool GetDinoVisibleStatus(int uniqueID) const;
    bool GetVehicleVisibleStatus(int uniqueID) const;
    bool GetFolderVisibleStatus(int uniqueID) const;
    bool GetModelSkirtPhysicsOn(int uniqueID) const;
    // -1 without bone physics in the worn hair, else the switch (0 off, 1 on).
    int GetModelHairPhysicsStatus(int uniqueID) const;
    bool GetModelDressStatus(int uniqueID) const;
    bool isCostumeModel(int uniqueID) const;
    bool isPhysicsCostumeModel(int uniqueID) const;
    bool isUniqueModel(int uniqueID, bool isAvaliableChangeModel) const;
    bool hasExtendEquip(int uniqueID) const;
    bool is3StepExtendEquip(int uniqueID) const;
    bool isOnExtendEquip(int uniqueID) const;
    bool ToggleExtendEquip(int uniqueID);
    // Set `type` one step down (2, 1, 0, then 2 again); the new step.
    int ToggleExtendEquip(int type, int uniqueID);
    int Get3StepExtendState(int type, int uniqueID) const;
    // Colour (main_manager_appearance_colour.cpp). The four colour pickers, each opened only with
    // something of its kind selected; C opens the one for the selection.
    plat::Ref<GestoColorPickPopup> myColorPopup_skin;
    plat::Ref<GestoColorPickPopup> myColorPopup_CompleteModel;
    plat::Ref<GestoColorPickPopup> myColorPopup_prop;
    plat::Ref<GestoColorPickPopup> myColorPopup_Animal;
    void OpenColorPopup_Skin();
    void OpenColorPopup_Animal();
    void OpenColorPopup_Vehicle();
    void OpenColorPopup_Prop();
    // The figure's, else the animal's, the vehicle's or the free prop's picker.
    void OpenColorPopupOfSelection();
    // One undo step per changed colour; an index outside the colour table is refused.
    void OnClickModelMenu_ChangeColor(int index);
    void ChangeHairMaterial(int index);
    void ChangeGlassesMaterial(int index);
    void ChangeHairAcceMaterial(int index);
    void ChangeShoeMaterial(int index);
    void ChangeHandPropMaterial(int side, int index);
    void ChangeEyeMaterial(int side, int index);
    void ChangeCostumeMaterial(int index);
    void ChangeGlobalPropMaterial(int index);
    void ChangeHorseMaterial(int index);
    void ChangeDragonMaterial(int index);
    void ChangeDinoMaterial(int index);
    void ChangeVehicleMaterial(int index);
    void AcceptNewMaterial(int) {}
    // ---- end of appearance and physics -----------------------------------------------------------
    // ---- presets (main_manager_presets.cpp) ------------------------------------------------------
    // The preset catalogues of the pose library (pickers/pose_library.h): hand-pose sets by base
    // figure type, human pose groups, starting-pose and shoulder groups by base type, and the
    // horse, dragon and dinosaur groups.
    std::vector<plat::Ref<HandPresetManager>> ModelHandsPosePreset;
    std::vector<plat::Ref<gestoBodyPresetGorupController>> BodyPresetCategory;
    std::vector<plat::Ref<gestoBodyPresetGorupController>> StartPoseCategory;
    std::vector<plat::Ref<gestoBodyPresetGorupController>> ShoulderPresetCategory;
    std::vector<plat::Ref<gestoBodyPresetGorupController>> AnimalPresetCategory;
    plat::Ref<gestoModelPresetLoadPopupManager> modelPosePopupManager;
    plat::Ref<GestoPresetGroupManager> popupPresetGroupManager;
    plat::Ref<gestoPopupStartPoseManager> StartPoseManager;
    plat::Ref<gestoPresetLoadPopupManager> handPresetPopupManager;
    plat::Ref<GestoShoulderPresetPopupManager> shoulderPresetPopupManager;
    // Showcase components act only while it is set (it comes with the scene).
    bool isPromotionDebug = false;

    // The base figure type whose hand poses a figure type takes.
    static int GetHandBaseModelIndex(int modelIndex);
    // None when the base type or the index has no preset.
    const gestoFingerPresetController* GetHandPosePreset(int modelIndex, int handIndex) const;
    // The hand poses offered: those of the selected figure's base type (the first set without one).
    int GetCountHandPreset() const;
    void SetHandPose(int handIndex);
    void SetHandProp(int category, int handPropIndex);
    void SetHandPropExtend(int category, int handPropIndex);
    void CloseHandPresetPopup();
    void SetModelPreset(int tapIndex, int presetIndex, bool isAttacedProp);
    void SetModelPreset_Debug(gestoModelController& targetModel, int tapIndex, int presetIndex, bool isAttachedProp);
    void SetHorsePreset(int presetIndex);
    void SetDragonPreset(int presetIndex);
    void SetDinoPreset(int presetIndex);
    void AcceptModelPreset(int modelType);
    void OnClickShoulder();
    void SetShoulderPreset(int index, int side);
    void SetChangePresetShoulderAccept();
    void AcceptModelShoulderPreset() {}
    // The starting-pose picker for a figure type chosen in the model picker, and back from it.
    void OpenSelectStartingPosePopup(int modelID);
    void CloseStartingPosePopup();
    void SetFingerEditMode(bool bOn) { isFingerEditMode = bOn; }
    bool GetFingerEditMode() const { return isFingerEditMode; }
    // The lower menu's pose button: the chooser between preset poses and preset groups.
    void OnClickOpenPresetPosesAndGroup();
    void OnClickOpenModelPresetPopup();
    // The joint panel's hand button: the hand popup on the selected hand.
    void OnClickOpenHandPosePopup();
    // A preset's lowest point goes to its height above the floor (myPosition.y), so that the same
    // pose stands, sits or lies on the floor on every body family.
    static void GroundPresetPose(gestoModelController& figure, const RenewalGestoPresetController& preset);
    // Starting pose n (from 1) of the figure's starting-pose group, recorded as a set-preset step.
    void ApplyStartingPose(gestoModelController& figure, int startPose);
    // ---- end of presets --------------------------------------------------------------------------

    // ---- hand and dragon editors (main_manager_hands.cpp) ----------------------------------------
    plat::Ref<GestoHandPoseAndPropPopupManager> handPoseAndPropPopupManager;
    plat::Ref<GestoFingerEditManager> FingerEditManager;
    plat::Ref<GestoWingEditManager> wingEditManager;
    plat::Ref<DragonFootEditManager> dragonFootEditManager;
    // Back from the finger editor to the hand popup.
    void CloseHandEditMode();
    // The joint panel's foot button: the foot editor on the selected dragon's foot of
    // curDragonFootType and curDragonFootSide; nothing without a dragon.
    void OpenDragonFootManager();
    void CloseDragonFootEditor();
    // The wing editor on the selected dragon's wing (0 left, 1 right); nothing without a dragon.
    void OnClickOpenWingEdit(int wingSide);
    // ---- end of hand and dragon editors ----------------------------------------------------------

    // ---- start menu (main_manager_start_menu.cpp) ------------------------------------------------
    // The first screen: it covers the editing layer until the user starts; the first start of a
    // run brings the autosave back. Nothing is autosaved while it shows.
    plat::Ref<GestoStartMenu> startMenu;
    // On the interface's root: the layout for the screen's shape and the orientation lock.
    plat::Ref<GestoRotationChecker> rotaionChecker;
    bool isStartMenuShown() const;
    // The account area refreshed, then the menu shown (the main menu's return to the start menu).
    void OpenStartMenu();
    // The interface's reference size from the UI-mode option (960 large, else 720), laid out now.
    void RefreshDPI() override;
    void ChangeLanguage(int language) override;
    int CurrentLanguage() const override { return myOptionData.curLanguage; }
    std::string VersionString() const override { return GetVersionString(); }
    // The autosave slot -1 comes back, its missing packs downloaded first; until it is back the
    // autosave keeps the slot as it was.
    void ResumeAutoSave() override;
    void ShowEditingLayer() override;
    bool isStartMenuEscapeBlocked() const override;
    // The consent popup, opened at start while no consent is stored.
    plat::Ref<GestoPrivacyPolicyPopup> privacyPolicyPopup;
    void AgreePrivacyPolicy() override;
    // ---- end of start menu -----------------------------------------------------------------------

    // ---- account and cloud backup (main_manager_account.cpp, main_manager_backup.cpp) -------------
    // The stored sign-in, read when the manager starts.
    gestoCertificationInfo myOfflineCertification;
    plat::Ref<GestoUserAccountManager> userAccountManager;
    plat::Ref<GestoSelectAccount> selectAccountPopup;
    gestoCertificationInfo& Certification() override { return myOfflineCertification; }
    bool isSignedIn() const override { return myOfflineCertification.isSuccessCertification; }
    int SignedInType() const override { return myOfflineCertification.loginType; }
    std::string UserIDString() const override { return myOfflineCertification.GetUserIDString(); }
    std::string UserKey() const override;
    void OpenAccountPopup(int depth) override;
    bool isAccountPopupShown() const;
    // The backup file every press writes and uploads, and the file a download is written to.
    static constexpr const char* kBackupFileName = "cloudBackup.save";
    static constexpr const char* kDownloadFileName = "test.save";
    // Writes every occupied project slot into the backup file and uploads it for the signed-in user;
    // a toast tells the outcome.
    void OnClickOpenCloudBackupPopup() override;
    // Asks the server for the user's backup, downloads it and, when the whole file is sound, puts
    // its slots in place of the project slots.
    void OnClickRestoreCloudBackup() override;
    void ConvertSlotsToBackup(const std::string& name);
    bool ConvertBackupToSlots(const std::string& name);
    void OnRequestQueryBackupFile(const plat::http::Request& req, const plat::http::Response* resp);
    void OnRequestFinishedUpload(const plat::http::Request& req, const plat::http::Response* resp);
    // The running backup request, so that a second press does not start another one.
    plat::http::RequestRef backupRequest;
    // ---- end of account and cloud backup ---------------------------------------------------------

    // ---- main menu, top bar and work mode (main_manager_menus.cpp) -------------------------------
    static constexpr int kPopupExit = 6;
    // The work-mode button's caption and icon; ModelMove shows text 9 and the character icon,
    // CameraMove text 10 and the camera icon.
    plat::Ref<GestoFixedString> labelControlModeCurrent;
    plat::Ref<plat::ui::Sprite> spriteControlModeIcon;
    // Asks before leaving for the start menu (code 6).
    void onClickExitApplication();
    void ShowTopMainMenu(bool bOn);
    // The help page: the address is text 135.
    void OnClickOpenHelpURL();
    // The joint panel on the two lights, or on the orbit camera.
    void OnClickControlLight();
    void OnClickControlCamera();
    // Portrait, landscape-left, landscape-right, then portrait again.
    void OnClickScreenRotate();
    plat::Ref<gestoMainPopupController> mainPopupManager;
    plat::Ref<gestoPopupShortcutHelp> popupShortCutHelpManager;
    // Shows the shortcut help (the shortcuts button, F1).
    void OnClickShortCutHelp();
    // Opens the main menu on its main page (the menu button, Escape).
    void OnClickOpenMenu();
    void onClickCloseMainPopup();
    // The option operations behind the setup page (main_manager_settings.cpp). Anti-aliasing
    // stores 4 for 2, 2 for 1, 0 otherwise (taking effect at the next start); the renderer is set
    // to the stored step.
    void ToggleShadow(bool value);
    void ToggleAntiAlias(int value);
    void ToggleUIMode(int value);
    void ToggleGizmoGlobal(bool toggle);
    bool isGizmoGlobalToggle() const { return myOptionData.isGizmoToggle; }
    void ToggleSensitiveContents(bool toggle) { myOptionData.isSensitiveContents = toggle; }
    bool isVisibleSensitiveContents() const { return myOptionData.isSensitiveContents; }
    bool isIpadUser();
    // The options back to their defaults, applied and written at once (shadow distance, fog,
    // anti-aliasing, language, orientation and the run counter stay).
    void SetDefaultOption();
    // ---- end of main menu, top bar and work mode -------------------------------------------------
    // ---- object list (main_manager_object_list.cpp) ---------------------------------------------
    // The outliner: its entries follow every object and folder that comes, goes, joins or leaves
    // a folder or changes its model type; every selection marks its entry.
    plat::Ref<GestoUISelectorController> myModels_UISelector;
    // The top bar's list button: shows or hides the list.
    void OnClickObjectList();
    // The list's operations, or nothing before the list exists (headless tools).
    void ListAddIcon(ModelCategory category, int type, int uniqueID);
    void ListDeleteIcon(ModelCategory category, int uniqueID);
    void ListSetSelect(ModelCategory category, int uniqueID);
    // ---- end of object list ----------------------------------------------------------------------

    // ---- object context menus (main_manager_context_menu.cpp) -----------------------------------
    plat::Ref<GestoObjectSelecterSubPopupManager> modelSubMenuManager;
    static constexpr double kLongPressSeconds = 0.6;
    // The list's menu button: the menu of the list's current kind for the selected object.
    void OnClickOpenModelMenu();
    // Selects the object as a whole and opens its menu at the screen point.
    void OpenContextMenuFor(ModelCategory category, int uniqueID, plat::Vec2 screenPx);
    // The object whose pick part (or prop) lies under a screen pixel; a held prop gives its figure.
    std::optional<std::pair<ModelCategory, int>> ObjectAtPixel(plat::Vec2 px) const;
    // Each frame: a right click, or a long press held still, on an object opens its menu.
    void UpdateContextMenuGestures();
    // ---- end of object context menus -------------------------------------------------------------

    // ---- view settings and view layer (main_manager_view.cpp) -----------------------------------
    // The view layer (groupLayer2) is a presentation mode over the editing layer (groupLayer1):
    // its sliders set the field of view, the fish-eye strength, the shadow distance and the fog;
    // its shadow choice holds only while it shows (leaving restores the stored setting), and
    // anti-aliasing is 4 samples whenever it is entered or left.
    plat::Ref<plat::ui::Sprite> SpriteFishEyeToggle;
    plat::Ref<plat::ui::Sprite> SpriteLayer2ShadowToggle;
    plat::Ref<plat::ui::Label> fishEyeLabel;
    plat::Ref<plat::ui::Label> fishEyeValue;
    plat::Ref<GestoOptionSliderController> sliderLayer2_FOV;
    plat::Ref<GestoOptionSliderController> sliderLayer2_FishEYE;
    plat::Ref<GestoOptionSliderController> sliderLayer2_ShadowDist;
    plat::Ref<GestoOptionSliderController> sliderLayer2_FOG;
    plat::Ref<plat::ui::Sprite> materialIcon;
    void OnClickCameraMode();
    void OnClickCancelCameraMode();
    // Slider 0 field of view, 1 fish-eye strength, 2 shadow distance, 3 fog start (the end 200
    // further); any other id nothing.
    void SetChangeSlider(int id, float value) override;
    void SetFov(float value);
    void OnClickResetFOV_Layer2();
    void OnClickResetFOG_Layer2();
    bool isEnableFishEYEMode() const { return isEnableFishEYE; }
    float GetFishEyeLensValue() const { return curFishEyeValue; }
    void SetFishEyeLens(bool isOn, float value);
    void SetForcedToggleFishEYEMode(bool isOn);
    void SetToggleFishEYEMode();
    // The view layer's shadows; the stored setting is not touched.
    void _SetLayer2Shadow(bool isOn, float dist);
    void SetShadow(bool isOn, float dist);
    void SetLayer2ToggleShadow();
    void _SetLayer2AA(bool isOn);
    void SetLayer2ToggleAntiAlias();
    // Every figure, horse, dragon and dinosaur drawn in that mode (0 to 3); the button shows it.
    void SetMainVisibleMode(int mode);
    void OnClickChangeMaterial();
    // ---- end of view settings and view layer -----------------------------------------------------

    // ---- screenshots and sharing (main_manager_screenshot.cpp) -----------------------------------
    // F7 and F8 and the top bar's two camera buttons take a picture of the view without the
    // interface, opaque (flag 1) or with a transparent background and no floor (flag 2), into the
    // pictures folder; the interface comes back when the capture ends (or after kScreenShotTimeout
    // if it never reports), with a toast saying whether the picture was written.
    static constexpr double kScreenShotTimeout = 5.0;
    static constexpr int kTextScreenShotSaved = 20;
    static constexpr int kTextScreenShotFailed = 610;
    void OnclickTakeScreenShotNormal();
    void OnClickTakeScreenShotTransparent();
    void TakeScreenShot();
    void OnEndOfScreenshot(bool success);
    void HideUIObject_ForScreenShot();
    void ShowUIObject_ForScreenShot();
    // The whole screen with the logo, to the share sheet or the Twitter share view, with text 133.
    void NativeShare();
    void TwitterShare();
    plat::Routine PostScreenshot(bool isTwitter);
    void FinishedSharing(int result);
    void ShowUILayer2Left(bool bOn);
    static plat::Image ScaleTexture(const plat::Image& source, int targetWidth, int targetHeight);
    // ---- end of screenshots and sharing ----------------------------------------------------------

    // ---- animation mode (main_manager_animation.cpp) ---------------------------------------------
    // The animation categories (scene content, in the clip panel's order) and the animation layer's
    // playback control. The mode shows the selected figure or animal alone on groupLayer3.
    std::vector<plat::Ref<GestoAnimationGroupController>> animPresetCategory;
    plat::Ref<GestoAnimationManager> myAnimationManager;
    // The animation button: toast 1 with nothing that can play; a dragon or dinosaur whose pack is
    // missing reserves the mode and asks for the pack.
    void OnClickOpenAnimationPopup();
    void SetAnimationManager();
    void SetAnimationManager_Horse();
    void SetAnimationManager_Dragon();
    void SetAnimationManager_Dino();
    // Clip presetIndex of category tabIndex; the first clip of a stay backs the pose up.
    void SetAnim(int tabIndex, int presetIndex);
    void StartAnimationControl(int modeltype);
    void CloseAnimationLayer(bool bAccept);
    void testStartAnim();
    void testExportAnim();
    // After a reserved download: the mode for the animal of that pack (0 the human figure).
    void StartReservedAnimation(int pack);
    // ---- end of animation mode -------------------------------------------------------------------

    // The camera preset slots of the top menu; they read and apply the view settings.
    plat::Ref<GestoCameraPresetManager> myCameraPresetManager;

    // ---- content packs (main_manager_packs.cpp) --------------------------------------------------
    // The pack files and downloads, on the manager's own object; taken (or attached) at creation.
    plat::Ref<AssetBundleManager> myAssetBundleManager;
    // Attaches the pack manager, binds the presence tests to myDownloadedBundle, sets up the
    // material packs and fills the figures' pack and material hooks. Called once from onCreate.
    void InitContentPacks();
    bool CheckDLCState(int index, bool bShowIndicator);
    bool isDLCModelReady(int index, int& packName);
    std::string GetBundleFullPath(int index, const std::string& name) const;
    int GetBundleSize(int index) const;
    std::string GetBundleName(int index) const;
    void SetReserveAction(int index, ReserveAfterDownloadState subState);
    // Packaged costume materials by MaterialPackIndex: the program's own, and the armour tables,
    // which fill from the armour pack once it is loaded.
    std::vector<MaterialLoader> myMaterialPack;
    void InitPackagedMaterial(int arry, bool bShowIndicator);
    plat::Asset<plat::Material> GetPackagedMaterial(int arry, int index);
    // After the popup stored a pack: a queue moves on to its next pack (or, after the last, runs
    // the reserved load); a single pack is loaded and the creation that waited for it runs.
    void ExcuteReservedAction() override;
    // Reserved loads (main_manager_reserved.cpp). The checks queue, in download order, every pack
    // the slot needs that is not usable now (packs on the device are loaded instead) and reserve
    // the load; true when nothing had to be queued.
    static constexpr int kTextContentMissing = 613;
    bool CheckDLC_FromSavedFile(int slotNumber);
    bool CheckDLCForGroupLoad(int slot);
    // Opens the download popup for the queued pack at the cursor; nothing with an empty queue.
    void StartDownload_MultipleDLCs();
    // ExcuteReservedAction's queue step; false when no queue is reserved.
    bool ContinueReservedQueue();
    // The queued packs that are still not usable.
    std::vector<int> MissingReservedPacks();
    // Runs `load` at once when pack `pack` is usable (loading it with the indicator); otherwise
    // opens the download question and runs `load` once the pack has arrived. True when it ran.
    bool LoadWithPack(int pack, std::function<void()> load);
    // Loads the stored packs that a slot's objects need, so that rebuilding it finds them loaded
    // (packs that are not on the device stay absent and their objects are skipped).
    void LoadStoredPacksFor(const storage::ProjectSlot& slot);
    // The pickers' creation of pack-borne objects, through LoadWithPack.
    void AddNewHorse(int horseID);
    void AddNewDragon(int dragonID);
    void AddNewDino(int dinoID);
    void AddNewVehicle(int vehicleID);
    void AddNewProp(int category, int index);
    // ---- end of content packs --------------------------------------------------------------------

private:
    // Where the right button and the long press began (main_manager_context_menu.cpp).
    std::optional<plat::Vec2> rightPressAt_;
    std::optional<plat::Vec2> longPressAt_;
    double longPressSince_ = 0.0;
    // The fish-eye effect and its toggle and labels (main_manager_view.cpp).
    void ShowFishEye(bool on, const plat::Color& caption, const plat::Color& value);
    // The input that began the current touch; only its release ends the touch.
    enum class TouchSource { None, Touch, Mouse };

    std::optional<plat::RayHit> CastPickRay() const;
    void ForgetTouchOf(TouchedModelType type, int uniqueID);
    // The touch record, the joint panel and the ground cursor let go of an object being removed.
    void ForgetSceneObject(TouchedModelType type, int uniqueID, const plat::Node& object);
    // The selected horse, dragon, dinosaur or vehicle of that category (main_manager_objects_edit.cpp).
    GestoRigController* selectedRig(ModelCategory category) const;
    plat::Ref<plat::Node> ReplaceModel(gestoModelController& old, int modelType, int dressID);
    // Content packs: the presence tests over myDownloadedBundle, and the creation waiting for a download.
    std::unique_ptr<ContentPacks> contentPacks_;
    std::function<void()> reservedLoad_;
    std::vector<std::function<void()>> afterRestore_;
    // The capture being waited for: its end-event subscription and its number (for the time-out).
    plat::Token screenShotEnd_ = 0;
    int screenShotNumber_ = 0;
    bool prevState_JointPanel_ = false;
    plat::Routine ScreenShotTimeout(int number);
    bool ReserveQueue(const std::vector<int>& needed, ReserveAfterDownloadState follow, int slot);
    // Animation mode's helpers (main_manager_animation.cpp).
    void EnterAnimationWithPack(int pack);
    void EnterAnimal(GestoRigController& rig, int kind);
    void EnterAnimationLayer(plat::Node& object, int kind);
    void BackUpForAnimation(plat::Node& object);
    plat::Asset<plat::AnimSet> AnimationSetOf(int tabIndex, int pack);
    void PlayClip(plat::Node& object, plat::Asset<plat::AnimSet> set, int tabIndex, int presetIndex);
    void LeaveAnimal(GestoRigController& rig, bool bAccept, const std::function<void()>& restore);
    void LeaveFigure(gestoModelController& figure, bool bAccept);
    // Where the object stood (its local position) before the first clip, and its skirt cloth state.
    plat::Vec3 prevAnimLocalPosition{0.0f};
    bool animSkirtWasOn = false;
    bool animSkirtWasPaused = false;

    TouchSource touchSource_ = TouchSource::None;
    int touchId_ = 0;
    int mouseButton_ = 0;
    bool touchUpOverUi_ = false;
    bool touchCancelled_ = false;
};
