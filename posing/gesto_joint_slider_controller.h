// gesto_joint_slider_controller.h: the joint panel, the transform panel of the editing scene.
//
// Four spring-back sliders (X, Y, Z, W; 0.5 is rest), mode switches, a caption, a title icon, a
// row of buttons and the eye-direction grid, shown for whatever is selected: a joint of a human
// figure, horse, dragon, dinosaur or vehicle, a whole object, a free or held prop, a light or the
// camera. Each frame the slider deflections move the target at the rate
//   r(v, K) = (|v - 0.5| * K) ^ sliderAcce * sliderPower   (positive below 0.5, per second);
// when the primary touch or mouse button is let go the sliders return to 0.5 and the change since
// the before-state becomes undo steps through the history's recorders.
//
//   auto panel = GestoJointSliderController::Create(uiParent);   // widgets from data/ui/joint_panel.json
//   panel->commands = &managerCommands;                          // camera, eyes, hand poses
//   panel->SetData(figure.uniqueID, "LeftArm", arm, twist, mirrorArm, 0.0f, mirrorTwist, plat::kUp);
//
// The methods are split by family: joint_slider_setup.cpp (fields, layout, objects, props,
// lights, camera, eyes), joint_slider_setup_joints.cpp (joints), joint_slider_motion.cpp (frame
// step, rate law, joints), joint_slider_motion_objects.cpp (objects, props, lights, camera),
// joint_slider_release.cpp (release, undo capture, hiding), joint_slider_buttons.cpp (mode
// switch, reset, mirror, lock), joint_slider_guides.cpp (axis guides), joint_slider_widgets.cpp
// (building and binding the widgets); manager_panel_recorders.cpp forwards the recorders to the
// manager's edit history.
//
// Targets are weak handles: a target destroyed elsewhere reads as none, and every set-up clears
// them. The six transform gizmos and their binding come with the gizmo binding; the set-ups here
// only state what they want bound (gizmoTarget, gizmoType, the ring and axis flags).
#pragma once

#include "editor/gesto_folder_controller.h"
#include "figures/gesto_dino_controller.h"
#include "figures/gesto_dragon_controller.h"
#include "figures/gesto_horse_controller.h"
#include "figures/gesto_joint_infomation.h"
#include "figures/gesto_model_controller.h"
#include "figures/gesto_prop_controller.h"
#include "figures/gesto_vehicle_controller.h"
#include "platform/gizmo.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui_button.h"
#include "platform/ui_label.h"
#include "platform/ui_slider.h"
#include "platform/ui_sprite.h"
#include "posing/gesto_fill_button.h"
#include "posing/gizmo_controller.h"
#include "posing/joint_panel_services.h"
#include "shell/gesto_fixed_string.h"
#include "shell/gesto_switch_button.h"
#include "shell/toggle_eye_element_controller.h"

#include <array>
#include <string>

// A label that shows a string-table entry, remembering which; its fixed string re-texts it when
// the language changes (the scene's labels registry finds it).
struct PanelCaption {
    plat::Ref<plat::ui::Label> label;
    plat::Ref<GestoFixedString> fixed;
    int index = -1;
};

// A mode switch: a button that cycles through its modes and sends OnClickSwitchButton(mode) to
// the panel; `value` is the mode the panel last showed on it.
struct PanelSwitch {
    plat::Ref<plat::Node> node;
    plat::Ref<GestoSwitchButton> button;
    int value = 0;
};

class GestoJointSliderController : public plat::Component, public plat::NamedCallReceiver {
public:
    enum class GizmoType { GizmoMove = 0, GizmoScale = 1, GizmoRotate = 2 };
    enum class VehicleJointType { eSingle = 0, eWithSubJointMover = 1, eWithSubJointRot = 2 };

    static constexpr float kRest = 0.5f;

    // The panel's widgets from data/ui/joint_panel.json under `parent` (a node under a canvas),
    // with the controller attached to the layout's root. None, with one log line, when the layout
    // cannot be read; widgets the layout lacks are simply left out.
    static plat::Ref<GestoJointSliderController> Create(plat::Ref<plat::Node> parent);

    // The history's recorders (the manager's unless replaced) and the other subsystems' commands.
    JointPanelRecorders* recorders = nullptr;
    JointPanelCommands* commands = nullptr;

    // Widgets.
    plat::Ref<plat::ui::Slider> sliderXAxis, sliderYAxis, sliderZAxis, sliderWAxis;
    PanelCaption labelJointName;
    PanelCaption labelXName, labelYName, labelZName, labelWName;
    plat::Ref<plat::ui::Button> buttonResetJoint, buttonMirrorJoint, buttonHandPose, buttonCamLeft, buttonCamFoward,
        buttonCamRight, buttonHeadProp, buttonStepSnapRot, buttonStepSnapMove, buttonDragonWing, buttonDragonFoot,
        buttonShoeProp, buttonShoulderPreset, buttonEquipState, buttonLockJoint;
    // The lock button's on look.
    plat::Ref<GestoFillButton> lockFill;
    plat::Ref<plat::ui::Sprite> spriteBackground, spriteTitleIcon;
    plat::Ref<plat::ui::Sprite> mainBackground, mainBackground_TouchArea;
    PanelSwitch objSwitchButton, objSwitchButtonLight, objSwitchButtonFolder, objSwitchButtonCamera, objSwitchFoot,
        objSwitchButtonEyeOrHead;
    plat::Ref<plat::Node> groupMainController, groupEyeDirController;
    plat::Ref<plat::ui::Button> toggleEyeControl_Same;
    plat::Ref<plat::ui::Button> tapLeftEye, tapRightEye;
    std::array<plat::Ref<toggleEyeElementController>, 9> dirEyeControllers;

    // Guides: on the joint or prop, on the sub joint, and the folder centre marker.
    plat::Ref<plat::Node> AxisGuide, SubAxisGuide, GizmoCenter;
    plat::Ref<plat::Node> lightGizmo;

    // Targets.
    int curSelectedModelID = 0;
    plat::Ref<plat::Node> targetJoint, targetSubJoint, targetMirrorJoint, targetMirrorSubJoint;
    plat::Ref<plat::Node> targetJointLeft, targetJointRight;
    float subJointForce = 0.6666f;
    plat::Vec3 SubJointAxis = plat::kUp;

    bool isChangeValue = false;
    bool isChangeValueLeft = false, isChangeValueRight = false, isChangeValuePos = false;
    bool isLightMode = false, isCameraMode = false;
    int lightType = 0;
    int cameraType = 0;
    plat::Vec3 defaultLight{0.0f}, defaultLightBack{0.0f}, defaultCamera{0.0f};

    // Before-state of the current edit.
    plat::Quat targetJointPrevValue = plat::identityQuat();
    plat::Quat targetSubJointPrevValue = plat::identityQuat();
    plat::Quat targetJointLeftPrevValue = plat::identityQuat();
    plat::Quat targetJointRightPrevValue = plat::identityQuat();
    plat::Vec3 targetJointPrevScale{1.0f};
    plat::Vec3 targetJointPrevPos{0.0f};
    plat::Vec3 prevPositionValue{0.0f}, prevRotationValue{0.0f}, prevScaleValue{0.0f};
    plat::Vec3 prevDirectLight{0.0f}, prevBackLight{0.0f};

    bool isModelMover = false, isHorseMover = false, isDragonMover = false, isVehicleMover = false,
         isFolderMover = false, isDinoMover = false;
    plat::Ref<gestoModelController> targetModel;
    plat::Ref<gestoHorseController> targetHorse;
    plat::Ref<GestoDragonController> targetDragon;
    plat::Ref<GestoVehicleController> targetVehicle;
    plat::Ref<GestoDinoController> targetDino;

    bool isGlobalPropMode = false;
    int modeTypePropControl = 0;
    bool isStepSnapRot = false, isStepSnapMove = false;
    float stepSnapValue = 0.0f, stepSnapDelay = 0.0f;
    int modeTypeModelControl = 0, modeTypeHorseControl = 0, modeTypeDragonControl = 0, modeTypeHorseStirrup = 0,
        modeTypeFolderControl = 0, modeTypeVehicleControl = 0, modeTypeDinoControl = 0;
    plat::Ref<plat::Node> dirLight, backLight;

    // Eye controls of a head.
    bool isSameEyeControl = true;
    bool isHead_or_EyeMode = false;
    int workmode_Eye_or_Head = 0;
    int currentEyeDirection = 4;
    int currentEyeSide = 0;

    bool isFootRot_or_ScaleMode = false;
    int workmode_FootRot_or_ScaleMode = 0;
    bool isChangeVehicleSubJointPosition = false;
    bool isHorseStirrupMode = false;
    plat::Ref<GestoJointInfomation> curSelectedJointInfo;
    bool isVehiclePedalMode = false;
    plat::Vec3 VehicleBreakDir = plat::kRight;
    plat::Ref<gestoPropController> targetProp;
    bool isHandPropMode = false;
    int curSelectedHandSide = 0;
    int curSelectedProp_UniqueID = 0;
    bool isVehiclePositionMode = false;
    bool isForkHandle = false;
    bool isVehicleHandleMode = false;
    bool is4WheelVehicle = false;
    plat::Ref<GestoVehicleController> curSelectedVehicle;
    VehicleJointType _vehicleJointType = VehicleJointType::eSingle;
    plat::Ref<GestoDragonController> curSelectedDragon;
    plat::Ref<gestoHorseController> curSelectedHorse;
    plat::Ref<GestoDinoController> curSelectedDino;

    // What the gizmo binding is asked to bind.
    plat::Ref<plat::Node> gizmoTarget;
    GizmoType gizmoType = GizmoType::GizmoMove;
    plat::Gizmo::Space gizmoAxisSpace = plat::Gizmo::Space::Local;
    bool bGizmoScale_OnlyTotal = true;
    bool bShowGizmo = true;
    GizmoType gizmoSubType = GizmoType::GizmoMove;
    bool bShowSubGizmo = false;
    plat::Ref<plat::Node> gizmoSubTarget;
    plat::Gizmo::Space gizmoSubAxisSpace = plat::Gizmo::Space::Global;
    bool bShowX_Gizmo = false, bShowY_Gizmo = false, bShowZ_Gizmo = false;
    bool bShowX_MoveGizmo = true, bShowY_MoveGizmo = true, bShowZ_MoveGizmo = true;

    bool isLockJoint = false;
    bool isScaleParts = false;
    int curSelectedJointArry = -1;
    bool curEquipState = false;
    int resetCameraType = 0;
    bool isHorseJoint = true;
    bool isModelJoint = false, isDragonJoint = false, isDinoJoint = false, isVehicleJoint = false;

    // Hooks.
    void onStart() override;
    void onUpdate() override;

    // Set-ups (joint_slider_setup.cpp).
    void SetDataForModel(gestoModelController& model, const std::string& unused);
    void SetDataForHorse(gestoHorseController& horse);
    void SetDataForDragon(GestoDragonController& dragon);
    void SetDataForDino(GestoDinoController& dino);
    void SetDataForVehicle(GestoVehicleController& vehicle);
    void SetDataForGlobalProps(int uniqueID, plat::Ref<plat::Node> prop);
    void SetDataForHandProps(gestoPropController& prop);
    void SetDataForLight(plat::Ref<plat::Node> mainLight, plat::Ref<plat::Node> back, const plat::Vec3& defaultMain,
                         const plat::Vec3& defaultBack);
    void SetDataForCamera(const std::string& caption, plat::Ref<plat::Node> camera, const plat::Vec3& defaultValue);
    void StartingInitAll();
    void SetButtonXPosition(const plat::Ref<plat::Node>& item, int slot);
    void SetSliderSize(int count);
    void RefreshStepSnapButton();
    void ChangeLightMode(int index);
    void ChangeCameraMode(int index);
    void ResetOldValue();
    void ChangeEyeOrHead(int mode);
    void SetEyeDirection(int direction, bool bothEyes, bool record);
    void EyeControlSelectTap(int tab);
    void onClickEyeControl_Same();
    void OnSelectedChild_EyeDirection(int direction);
    bool isAlive() const;
    bool isJointMode() const;
    static float GetSliderValue(float value, float min, float max);
    // Bound to buttons of the panel; they do nothing.
    void ResetAll_Folder() {}
    void OnClickSnapStepXUP() {}
    void OnClickSnapStepXDown() {}
    void OnClickSnapStepYUP() {}
    void OnClickSnapStepYDown() {}
    void OnClickSnapStepZUP() {}
    void OnClickSnapStepZDown() {}
    // Detaches and hides the two axis guides and the centre marker.
    void ResetAxisGuide();

    // Joint set-ups (joint_slider_setup_joints.cpp).
    void SetData(int uniqueID, const std::string& jointName, plat::Ref<plat::Node> joint, plat::Ref<plat::Node> subJoint,
                 plat::Ref<plat::Node> mirrorJoint, float subForce, plat::Ref<plat::Node> mirrorSubJoint,
                 const plat::Vec3& subJointAxis);
    void SetDataHorseJoint(int uniqueID, const std::string& jointName, plat::Ref<plat::Node> joint,
                           plat::Ref<plat::Node> mirrorJoint, plat::Ref<plat::Node> root);
    void SetDataDragonJoint(int uniqueID, const std::string& jointName, plat::Ref<plat::Node> joint,
                            plat::Ref<plat::Node> mirrorJoint, plat::Ref<plat::Node> root);
    void SetDataDinoJoint(int uniqueID, const std::string& jointName, plat::Ref<plat::Node> joint,
                          plat::Ref<plat::Node> mirrorJoint, plat::Ref<plat::Node> root);
    void SetDataVehicleJoint(int uniqueID, const std::string& jointName, plat::Ref<plat::Node> joint,
                             plat::Ref<plat::Node> root);

    // Frame step and joint motion (joint_slider_motion.cpp).
    // The signed rate of a slider value with gain K; 0 at rest.
    float SliderRate(float v, float gain) const;
    void updateRotateValue();
    void updateHorseJoint();
    void updateVehicleJoint();
    void updateJointValue_Vehicle4Wheels();
    void updateVehicleMoverValue();
    void updateRotateValue_Vehicle();
    void updateVehicleMoverSubValue();
    void updateRotateValue_VehicleHandle();
    void updateMover_HorseStirrup(plat::Node& target);

    // Objects, props, lights, camera (joint_slider_motion_objects.cpp).
    void updateMover(plat::Node& target, int mode);
    void updateMover_NormalMove(plat::Node& target);
    void updateMover_StepMover(plat::Node& target);
    void updateMover_Scale(plat::Node& target);
    void updateMover_Rotate(plat::Node& target);
    void updateMover_RotateStepSnap(plat::Node& target);
    void updatePropControl();
    void updatePropControl_move();
    void updatePropControl_scale();
    void updatePropControl_Rotate();
    void updateRotateValue_Light();
    void updateCameraGesture();

    // Release, undo capture, hiding (joint_slider_release.cpp).
    bool isTouchUP() const;
    // Mouse button 0 pressed this frame, or the first touch began.
    bool isTouchDown() const;
    void UpdateTouchUP();
    void AddWorkHistory_Prop();
    void AddWorkHistory_HandProp();
    void RefreshOldValue_WorkHistory();
    void RefreshOldValueModel();
    void SetOldPosition();
    bool CheckSelectedJoint(int uniqueID, const plat::Node* joint, const plat::Node* subJoint) const;
    bool CheckSelectedJointHorse(int uniqueID, const plat::Node* joint) const;
    bool CheckSelectedJointDragon(int uniqueID, const plat::Node* joint) const;
    bool CheckSelectedJointDino(int uniqueID, const plat::Node* joint) const;
    bool CheckSelectedJointVehicle(int uniqueID, const plat::Node* joint, bool isSubJoint) const;
    void RefreshPrevValue(const plat::Quat& main, const plat::Quat& sub);
    void RefreshPrevPos(const plat::Vec3& position);
    void SetHideAll();

    // Buttons (joint_slider_buttons.cpp).
    void OnClickSwitchButton(int value);
    // The mode switches' and eye cells' messages.
    void onNamedCall(const std::string& method, int value) override;
    void SetSwitchMode(int targetMode);
    void ChangeFoot_RotOrScale(int mode);
    void SetSliderToggle(bool x, bool y, bool z, bool w);
    void OnClickResetJoint();
    void OnClickMirrorJoint();
    void OnClickLockJoint();
    // The visor: flips curEquipState onto the selected figure's extend joint; no undo step.
    void OnClickEquip();
    void OnClickStepSnap();
    void OnClickStepSnapMove();
    void OnClickResetCameraLeft();
    void OnClickResetCameraRight();
    void OnClickResetCameraFoward();

    // Axis guides (joint_slider_guides.cpp).
    void resetGuide();

    // Slider values, 0.5 when the slider is missing.
    float valueX() const;
    float valueY() const;
    float valueZ() const;
    float valueW() const;
    // Whether a slider is held by a finger or the mouse now.
    bool isDraggingSlider() const;

    // ---- folders (joint_slider_setup_folders.cpp) -----------------------------------------------
    // A folder moves, scales and turns as a whole (modes 0, 1, 2); mode 3 moves only its pivot,
    // shown by the centre marker GizmoCenter, while its children stay in place.
    plat::Ref<GestoFolderController> targetFolder;
    // The pivot during a centre drag of the move gizmo: at the last update and at its begin.
    plat::Vec3 prevFolderCenter{0.0f}, prevFolderCenter_First{0.0f};

    void SetDataForFolder(GestoFolderController& folder);
    void updateFolderMover();
    // Folder mode 3: the sliders move the pivot by world x, -y and z.
    void updateMover_Center(plat::Node& target);
    // After undo or redo of a folder move, while the folder is shown.
    void RefreshOldValueFolder();
    void _RefreshOldValueFolder();
    // The release of a folder edit: a pivot step in mode 3, a move step otherwise.
    void AddWorkHistory_Folder();
    // The centre marker's guide, when the marker exists.
    void SetFolderGuide(GizmoController::GizmoType type, const plat::Vec3& axis);
    // Gizmo drags of the pivot (folder mode 3 with the main move gizmo).
    bool isFolderCentreDrag(const plat::Gizmo& gizmo) const;
    void beginFolderCentreDrag();
    void updateFolderCentreDrag();
    void endFolderCentreDrag();
    // ---- end of folders --------------------------------------------------------------------------

    // ---- gizmo binding (joint_slider_gizmo.cpp) -------------------------------------------------
    // What the binding asks of the manager.
    class GizmoHooks {
    public:
        virtual ~GizmoHooks() = default;
        // The gizmo option: false shows no gizmo at all.
        virtual bool isGizmoGlobalToggle() const = 0;
        // A gizmo drag began: its touch selects nothing, and the orbit camera stays locked until
        // the frame in which the touch ends.
        virtual void lockTouchForGizmo() = 0;
    };
    GizmoHooks* gizmoHooks = nullptr;

    // Main and sub gizmo of each kind; made once, then only disabled between uses.
    plat::Ref<plat::Gizmo> _objectRotationGizmo, _objectMoveGizmo, _objectScaleGizmo;
    plat::Ref<plat::Gizmo> _objectSubRotationGizmo, _objectSubScaleGizmo, _objectSubMoveGizmo;
    // Light mode: the first camera change after a drag event skips the rebinding.
    bool needRefreshVexa = false;
    plat::Vec3 oldCamPosition{0.0f}, oldRotation{0.0f};

    void InitVexa();
    // Rebinds the six gizmos to the current binding.
    void RefreshVexa();
    // Sizes the three main gizmos for a 720-pixel short screen side.
    void SetVexaScale(float v);
    void SetVexa(GizmoType type, plat::Ref<plat::Node> target, plat::Gizmo::Space space, bool wanted, bool ringX,
                 bool ringY, bool ringZ);
    void SetVexaSub(GizmoType type, plat::Ref<plat::Node> target, plat::Gizmo::Space space, bool wanted);
    void SetToggleGizmo();
    // A figure about to be replaced or removed by undo: its gizmo targets are dropped.
    void DestoryGizmo(int category, int uniqueID);
    void OnGizmoPostDragBegin(plat::Gizmo& gizmo, int handleId);
    void OnGizmoPostDragUpdate(plat::Gizmo& gizmo, int handleId);
    void OnGizmoPostDragEnd(plat::Gizmo& gizmo, int handleId);
    void onAfterUpdate() override;
    // The gizmos go with the panel, at the end of the scene.
    void onDestroyed() override;
    // ---- end of gizmo binding --------------------------------------------------------------------

private:
    friend struct PanelWidgetBinder;

    void setLook(const std::string& background, const std::string& icon);
    void setObjectLook();
    void setJointLook();
    void setCaption(PanelCaption& caption, int index);
    void setCaptionText(const std::string& text);
    // Labels are centred on their node: the title keeps its start beside the icon whatever its length.
    void placeTitle();
    void showSwitch(PanelSwitch& s, bool shown, int value);
    void setAllSliders(float v);
    // The current target's local position, scale and Euler angles as the before-state.
    void readBeforeState();
    void placeGuide(const plat::Ref<plat::Node>& guide, const plat::Ref<plat::Node>& on);
    void openWholeObject(plat::Node& root, int uniqueID);
    void openJoint(int uniqueID, const std::string& caption, plat::Ref<plat::Node> joint,
                   plat::Ref<plat::Node> mirrorJoint);
    void setMainGizmo(GizmoType type, plat::Ref<plat::Node> target, plat::Gizmo::Space space, bool x, bool y, bool z);
    void setSubGizmo(GizmoType type, plat::Ref<plat::Node> target);
    void closeWingEditor();
    void setupCarJoint(plat::Node& joint);
    void setupBicycleJoint(const std::string& jointName, plat::Node& joint);
    void refreshEyeCells(int direction);
    void resetTarget();
    void resetLight();
    void resetWholeObject();
    void resetRigJoint(GestoRigController& rig, int uniqueID);
    void resetVehicleJoint();
    void resetHumanJoint();
    void mirrorRigJoint();
    void mirrorHumanJoint();
    int& currentKindMode();
    void recordWholeObjectEdit(int mode);
    plat::Light* currentLight() const;
    void recordRigJointRotation();

    ManagerPanelRecorders managerRecorders_;
    // A slider let go this frame by its own finger (its drag ended), read by the release test.
    bool sliderReleased_ = false;
};
