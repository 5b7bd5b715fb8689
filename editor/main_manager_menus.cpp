// The top bar's commands: the main menu, the exit to the start menu, the light and camera panels,
// the screen rotation, the shortcut help and the help page.
#include "editor/gesto_main_manager.h"

#include "platform/app.h"
#include "platform/log.h"

using namespace plat;

namespace {

// Accepts a null figure, so the callers can pass the current selection without testing it.
void unselectJointsOf(gestoModelController* figure) {
    if (figure) figure->SelectAll(false);
}

}  // namespace

void gestoMainManager::OnClickOpenMenu() {
    if (gestoMainPopupController* menu = mainPopupManager.get()) menu->OpenPopup(0);
}

void gestoMainManager::onClickCloseMainPopup() {
    if (gestoMainPopupController* menu = mainPopupManager.get()) menu->node().setActive(false);
}

void gestoMainManager::onClickExitApplication() {
    if (gestoPopupController* popup = popupManager.get()) popup->InitPopup(kPopupExit, GetXmlString(4), GetXmlString(18), 0);
}

void gestoMainManager::ShowTopMainMenu(bool bOn) {
    // Empty entries in the group list are skipped, so one missing button group does not keep the
    // rest from switching.
    for (const Ref<Node>& group : GroupTopButtons) {
        if (Node* n = group.get()) n->setActive(bOn);
    }
}

void gestoMainManager::OnClickShortCutHelp() {
    if (gestoPopupShortcutHelp* help = popupShortCutHelpManager.get()) help->node().setActive(true);
}

void gestoMainManager::OnClickOpenHelpURL() { app::openLink(GetXmlString(135)); }

void gestoMainManager::OnClickControlLight() {
    // The same slider panel serves joints, light and camera, so the figure's joints are deselected
    // before the panel is given the light's data.
    unselectJointsOf(curSelectedModel.get());
    if (GestoJointSliderController* panel = mainJointController.get()) {
        panel->SetDataForLight(lightDirection, lightBack, Vec3(45.0f, 177.0f, 0.0f), Vec3(30.0f, 1.0f, 1.0f));
    }
}

void gestoMainManager::OnClickControlCamera() {
    unselectJointsOf(curSelectedModel.get());
    const TactraOrbitScript* orbit = gestureCameraConroller.get();
    GestoJointSliderController* panel = mainJointController.get();
    // The panel and the camera script must both exist; if either is missing, the joints are still
    // deselected but the panel keeps its content.
    if (panel && orbit) panel->SetDataForCamera(GetXmlString(123), orbit->Orbiter, Vec3(0.0f, 180.0f, 0.0f));
}

void gestoMainManager::OnClickScreenRotate() {
    // A reference, so the step below changes the stored option itself, even if no rotation checker
    // exists to apply it.
    float& rot = myOptionData.screen_rot;
    rot += 1.0f;
    // Cycles 1, 2, 3, 1: from 3 the sum is 4, which wraps to 1. Small whole numbers are exact in a
    // float, so the equality tests below hold.
    if (rot > 3.0f) rot = 1.0f;
    GestoRotationChecker* checker = rotaionChecker.get();
    if (!checker) return;
    if (rot == 1.0f) {
        checker->LockPortrait();
    } else if (rot == 2.0f) {
        checker->LockLandscapeLeft();
    } else if (rot == 3.0f) {
        checker->LockLandscapeRight();
    }
}
