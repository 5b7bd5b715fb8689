// gesto_main_manager.h: the one manager of the editing scene.
//
// It owns what the editor shares: the option record and the settings keys, the per-kind lists of
// scene objects with their unique-id seeds and limits, the touch and key state of the frame loop,
// the selection, the frame-rate governor, and references to the scene's layers. Every other class
// reaches it through `instance` (none before the editing scene exists and after it is gone).
//
// The methods are split by family over main_manager_*.cpp: core (start-up, texts, consent),
// settings, frame (keys, deferred releases, governor), registry (lists, ids, limits, catalogue),
// create (new objects of every kind, replaced figures), touch (picking and selection) and popup
// (the confirmation popup's answers). It is the shell's text source and the popup's receiver.
#pragma once

#include "common/dino_pose_data.h"
#include "common/dragon_pose_data.h"
#include "common/gesto_kinds.h"
#include "common/gesto_model_save_data.h"
#include "common/gesto_option_data.h"
#include "common/horse_pose_data.h"
#include "figures/gesto_dino_controller.h"
#include "figures/gesto_dragon_controller.h"
#include "figures/gesto_highlight_controller.h"
#include "figures/gesto_horse_controller.h"
#include "figures/gesto_model_controller.h"
#include "figures/gesto_prop_controller.h"
#include "figures/gesto_vehicle_controller.h"
#include "platform/app.h"
#include "platform/atlas.h"
#include "platform/content.h"
#include "platform/fisheye.h"
#include "platform/font.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/material.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "shell/gesto_popup_controller.h"
#include "shell/gesto_popup_receiver.h"
#include "shell/gesto_text_source.h"
#include "shell/gesto_toast_message_controller.h"
#include "shell/gesto_ui_labels.h"
#include "shell/xml_records.h"

#include <optional>
#include <string>
#include <vector>

class gestoMainManager : public plat::Component, public gestoTextSource, public gestoPopupReceiver {
public:
    enum class TouchedModelType { eNone = -1, eHumanModel = 0, eDragon = 1, eHorse = 2, eVehicle = 3, eDino = 4, eProps = 5 };
    enum class ControlModeType { CameraMove = 0, ModelMove = 1 };
    enum class myAtlasType { eMainIconPack = 0, eHairIconPack = 1, ePresetIconPack1 = 2, ePresetIconPack2 = 3 };

    static plat::Ref<gestoMainManager> instance;

    static constexpr int limitCountHuman = 100;
    static constexpr int limitCountProps = 1500;
    static constexpr int limitCountHorse = 32;
    static constexpr int limitCountDragon = 32;
    static constexpr int limitCountVehicle = 32;
    static constexpr int limitCountDino = 32;
    static constexpr int limitCountFolder = 100;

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
    int reservedAction = 0;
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
    void onAfterUpdate() override;
    void onFixedStep() override;

    // Core (main_manager_core.cpp).
    std::string GetXmlString(int index) override;
    plat::Asset<plat::Atlas> GetAtlas(int type) const;
    plat::Asset<plat::Font> GetFont(int language) override;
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
    // Any open layer or popup that takes the keyboard.
    bool isKeyboardBlocked() const;
    void OnClickChangeWorkMode();
    // Adds a standing figure of the default type, as the model picker will (Insert key, button).
    void AddDefaultFigure();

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
    // Take an object out of the scene: its list, the selections and the touch record forget it,
    // and it is destroyed. Every removal goes through these.
    void RemoveSceneObject(plat::Ref<gestoModelController> model);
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

private:
    // The input that began the current touch; only its release ends the touch.
    enum class TouchSource { None, Touch, Mouse };

    std::optional<plat::RayHit> CastPickRay() const;
    void ForgetTouchOf(TouchedModelType type, int uniqueID);
    plat::Ref<plat::Node> ReplaceModel(gestoModelController& old, int modelType, int dressID);

    TouchSource touchSource_ = TouchSource::None;
    int touchId_ = 0;
    int mouseButton_ = 0;
    bool touchUpOverUi_ = false;
    bool touchCancelled_ = false;
};
