// The manager's clock: keys while nothing takes the keyboard, then touch and mouse every frame;
// the touch-lock releases after every component's update; the frame-rate governor per fixed step.
#include "editor/gesto_main_manager.h"
#include "posing/gesto_joint_slider_controller.h"

#include "platform/log.h"

#include "platform/app.h"
#include "platform/render_settings.h"
#include "platform/ui.h"

#include <algorithm>

using namespace plat;
using input::Key;

namespace {

// An empty reference counts as inactive, so callers can pass layers and backdrops that were never
// assigned.
bool isActive(const Ref<Node>& n) { return n && n->activeInTree(); }

void hideIfActive(const Ref<Node>& n) {
    if (isActive(n)) n->setActive(false);
}

// The wheel zooms the camera only over the scene; over a panel it scrolls the panel.
float sceneWheel() { return ui::isOverUi(input::pointer()) ? 0.0f : input::wheel().y; }

}  // namespace

// Keys come first, then the press, then the release. A release mostly raises flags here: the locks
// themselves drop in onAfterUpdate, so during this frame the test for a tap still sees a lock that
// was held.
void gestoMainManager::onUpdate() {
    if (!isKeyboardBlocked()) {
        // A backdrop that is still on goes off in any frame whose keyboard is not blocked, so one
        // switched on for a popup stays up just as long as isKeyboardBlocked() holds.
        hideIfActive(popupsBG);
        hideIfActive(popupsBG2);
        // Escape is handled once per frame: whoever handles it consumes it, so a popup that closed
        // itself on it earlier in the frame leaves nothing here, and Tab waits for another frame.
        if (input::keyReleased(Key::Escape)) {
            input::consume(Key::Escape);
            if (GestoObjectSelecterSubPopupManager* menus = modelSubMenuManager.get(); menus && menus->isOpenPopup()) {
                menus->onClickCloseSubMenu();
            } else {
                OnClickOpenMenu();
            }
        } else if (input::keyPressed(Key::Tab)) {
            OnClickChangeWorkMode();
        }
        // With Control held, UpdateWASD and UpdateShortcutSingleKey return at once. That keeps
        // Ctrl+S from also moving the camera and Ctrl+R from also resetting a joint.
        UpdateWASD();
        UpdateShortCut_WithCtrl();
        UpdateShortcutSingleKey();
    }

    if (isTouchDown()) {
        // While this flag is down onFixedStep holds the full rate; raising m_curFPS as well gives
        // the later fall its starting point.
        isTouchUpFlag = false;
        m_curFPS = m_maxFPS;
        updateTouchDown();
    }
    if (bCheckModeUnselectJoint) dtSelectJoint += static_cast<float>(clock::delta());
    // Set before the release is tested, and not cleared here when the count drops to one, so
    // lifting the fingers of a pinch one after the other does not pass for a tap.
    if (input::touchCount() >= 2) isTwoTouchGesture = true;
    UpdateContextMenuGestures();
    if (isTouchUp()) {
        reserveReleaseTouchLock = true;
        if (!isTouchLock && !isReleaseUI() && !isTouchCancelled() && !isTouchGizmo && !isTwoTouchGesture) {
            updateTouchUP_ModelControl();
        }
        // Must be read before the next line clears isTouchGizmo, or the gizmo's own unlock would
        // not be reserved.
        if (isTouchGizmo) reservUnlockTouchUP_Gizmo = true;
        isTouchGizmo = false;
        isTouchUpFlag = true;
    }
    RefreshFolderBillboard();
}

void gestoMainManager::RefreshFolderBillboard() {
    GestoBillboardButton* billboard = folderBillboard.get();
    if (!billboard) return;
    const GestoFolderController* folder = curSelectedFolder.get();
    // Taken before setActive below, which would make a billboard that is just appearing look as if
    // it had been on already.
    const bool appears = folder && !billboard->node().ownActive();
    billboard->node().setActive(folder != nullptr);
    billboard->parentTransform = folder ? folder->nodeRef() : Ref<Node>{};
    // Where it belongs from its first frame on.
    if (appears) billboard->Reposition();
    ui::Label* label = billboard->labelNumber.get();
    const std::string count = folder ? std::to_string(folder->myChildrenList.size()) : std::string();
    if (folder && label && label->text() != count) label->setText(count);
}

// Opposite keys do not cancel: D wins over A, S over W and E over Q. Wheel movement over the scene
// replaces Q and E for that frame. With Control held all three axes are zero.
Vec3 gestoMainManager::GetWASDAxes() const {
    Vec3 axes{0.0f};
    if (input::keyHeld(leftCtrl)) return axes;
    axes.x = input::keyHeld(Key::D) ? -1.0f : input::keyHeld(Key::A) ? 1.0f : 0.0f;
    axes.y = input::keyHeld(Key::S) ? 1.0f : input::keyHeld(Key::W) ? -1.0f : 0.0f;
    const float wheel = sceneWheel();
    if (wheel != 0.0f) {
        axes.z = wheel * 4.0f * myOptionData.MouseSensitivity;
    } else {
        axes.z = input::keyHeld(Key::E) ? -1.0f : input::keyHeld(Key::Q) ? 1.0f : 0.0f;
    }
    return axes;
}

void gestoMainManager::UpdateWASD() {
    // Clearing isKeyDown here lets the frame rate fall again even if a camera key is still held
    // along with Control.
    if (input::keyHeld(leftCtrl)) {
        isKeyDown = false;
        return;
    }
    static constexpr Key kCameraKeys[] = {Key::A, Key::D, Key::Q, Key::E, Key::W, Key::S};
    const bool moving = sceneWheel() != 0.0f ||
                        std::any_of(std::begin(kCameraKeys), std::end(kCameraKeys), [](Key k) { return input::keyHeld(k); });
    isKeyDown = moving;
    if (!moving) return;
    m_curFPS = m_maxFPS;
    // The axes are scaled by frame time, so held keys move the camera at the same speed at any
    // frame rate. With D held, a delta of 0.02 and a sensitivity of 1.5, x is -1 * 0.02 * 4 * 1.5
    // = -0.12.
    const Vec3 axes = GetWASDAxes() * (static_cast<float>(clock::delta()) * 4.0f * myOptionData.WASDSensitivity);
    if (TactraOrbitScript* orbit = gestureCameraConroller.get()) orbit->CameraMoveManual(axes.x, axes.y, axes.z);
}

void gestoMainManager::UpdateShortCut_WithCtrl() {
    // Undo and redo act first; the other Control shortcuts wait for the next frame.
    if (UpdateShortCut_History() || !input::keyHeld(leftCtrl)) return;
    if (input::keyPressed(Key::S)) {
        OnClickSaveProject();
    } else if (input::keyPressed(Key::L)) {
        OnClickLoadProject();
    } else if (input::keyPressed(Key::N)) {
        onClickNewProject();
    } else if (input::keyPressed(Key::R)) {
        ResetAllWork();
    } else if (input::keyPressed(Key::D)) {
        CopySelectedObject();
    }
}

void gestoMainManager::UpdateShortcutSingleKey() {
    // The first key pressed this frame in this order acts; the others wait for their next press.
    if (input::keyHeld(leftCtrl)) return;
    GestoJointSliderController* panel = mainJointController.get();
    const bool transparent = input::keyPressed(Key::F8);
    if (transparent || input::keyPressed(Key::F7)) {
        // The screenshot needs layer 1 or layer 2 on screen, and layer 1 wins if both are. With
        // neither, the key does nothing and both flags keep their old values.
        if (isActive(groupLayer1)) {
            ScreenShotFlag_Layer = 0;
        } else if (isActive(groupLayer2)) {
            ScreenShotFlag_Layer = 1;
        } else {
            return;
        }
        // The mode and the layer travel in fields, not arguments, so both are set before
        // TakeScreenShot. If F7 and F8 are pressed in the same frame, F8 decides.
        ScreenShotFlag = transparent ? 2 : 1;
        TakeScreenShot();
    } else if (input::keyPressed(Key::F5)) {
        // Saving by hand makes the scene the autosave again, whatever the start could not restore.
        isAutoSaveSlotIncomplete = false;
        if (SaveFile_AutoWorks()) {
            ShowToast(462, 2.0f);
        } else {
            log::error("Autosave", "the preference store could not save");
        }
    } else if (input::keyPressed(Key::F1)) {
        OnClickShortCutHelp();
        input::consume(Key::F1);
    } else if (input::keyPressed(Key::Delete)) {
        OnClickDeleteModel();
    } else if (input::keyPressed(Key::R)) {
        if (panel && panel->node().activeInTree()) panel->OnClickResetJoint();
    } else if (input::keyPressed(Key::M)) {
        if (curSelectedModel) {
            OnClickModelMenu_Symm();
        } else {
            OnClickAnimalMenu_Symm();
        }
    } else if (input::keyPressed(Key::C)) {
        OpenColorPopupOfSelection();
    } else if (GestoUISelectorController* list = myModels_UISelector.get()) {
        if (input::keyPressed(Key::V)) {
            if (list->isShown()) list->OnClickVisibleModel();
        } else if (input::keyPressed(Key::RightBracket)) {
            list->SetNextElement();
        } else if (input::keyPressed(Key::LeftBracket)) {
            list->SetPrevElement();
        }
    }
}

// Switches between moving the camera and moving the model. Any mode other than CameraMove leads
// back to CameraMove, and the toast, label and icon follow the same flag.
void gestoMainManager::OnClickChangeWorkMode() {
    const bool toModelMove = curControlMode == ControlModeType::CameraMove;
    curControlMode = toModelMove ? ControlModeType::ModelMove : ControlModeType::CameraMove;
    if (gestoToastMessageController* toast = toastMessageController.get()) {
        toast->SetText(GetXmlString(8), GetXmlString(toModelMove ? 11 : 12), 2.0f);
    }
    if (GestoFixedString* label = labelControlModeCurrent.get()) label->SetText(toModelMove ? 9 : 10);
    if (ui::Sprite* icon = spriteControlModeIcon.get()) {
        icon->setSprite(toModelMove ? "Img_GestoUI_Icon_CharacterMove01" : "Img_GestoUI_Icon_CameraMove01");
        icon->sizeToSprite();
    }
    gestoModelController* model = curSelectedModel.get();
    if (!model) return;
    model->SelectAll(toModelMove);
    // Back in camera mode the highlight shows again what the panel edits.
    const GestoJointSliderController* panel = mainJointController.get();
    // SelectAll(false) has just cleared the highlight, so in camera mode it is rebuilt from the
    // panel: the whole model if the panel moves this model, or the one joint if the model still
    // has it selected. A hidden panel leaves the model without highlight.
    if (toModelMove || !panel || !panel->node().activeInTree()) return;
    if (panel->isModelMover && panel->targetModel.get() == model) {
        model->SelectAll(true);
    } else if (panel->targetJoint && panel->targetJoint == model->GetSelectedJoint()) {
        model->ShowJointHighlight();
    }
}

// Carries out the unlocks that onUpdate reserved. The lock flag is cleared even without an orbit
// script, so a missing camera controller cannot leave touches locked.
void gestoMainManager::onAfterUpdate() {
    TactraOrbitScript* orbit = gestureCameraConroller.get();
    if (reserveReleaseTouchLock) {
        if (orbit) orbit->SetAllGestureLock(false);
        isTouchLock = false;
        reserveReleaseTouchLock = false;
        if (orbit) orbit->SetGetureLockTwoTouch(false);
    }
    if (reservUnlockTouchUP_Gizmo) {
        if (orbit) orbit->SetAllGestureLock(false);
        isTouchLock = false;
        reservUnlockTouchUP_Gizmo = false;
    }
    if (!isInitVexa) isInitVexa = true;
    RefreshAppearanceButtons();
}

// Layer 3 fixes the rate at 60; a touch or a camera key holds it at m_maxFPS; otherwise it sinks
// by 50 per second down to m_minFPS. From 60 with a delta of 0.02 the next value is 59.
void gestoMainManager::onFixedStep() {
    float rate = 0.0f;
    if (isActive(groupLayer3)) {
        rate = 60.0f;
    } else if (!isTouchUpFlag || isKeyDown) {
        rate = m_maxFPS;
    } else {
        rate = std::max(m_minFPS, m_curFPS - 50.0f * static_cast<float>(clock::delta()));
    }
    m_curFPS = rate;
    // Settings are written just when the rate has changed, so an idle editor resting at m_minFPS
    // does not set them again on every step. The target gets the whole part: 59.5 becomes 59.
    if (m_curFPS != m_oldFPS) {
        render::settings().setVSyncCount(0);
        app::setTargetFrameRate(static_cast<int>(m_curFPS));
        m_oldFPS = m_curFPS;
    }
}
