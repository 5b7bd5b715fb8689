// Screenshots of the view into the pictures folder, shared captures, and the thumbnail resampling.
#include "editor/gesto_main_manager.h"

#include "platform/log.h"
#include "platform/native.h"
#include "platform/permissions.h"
#include "platform/render.h"
#include "platform/screenshot.h"
#include "shell/scale_texture.h"

using namespace plat;

namespace {

constexpr const char* kWritePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
constexpr int kTextPermissionTitle = 286;
constexpr int kTextPermission = 243;
constexpr int kTextShare = 133;

// An empty reference is ignored, so callers need not check whether a scene node is assigned.
void setShown(const Ref<Node>& n, bool shown) {
    if (Node* node = n.get()) node->setActive(shown);
}

bool shownNow(const Ref<Node>& n) { return n && n->activeInTree(); }

// Runs `take` once the storage write permission is granted: at once, or after the alert's button
// asked for it. A refusal takes nothing.
void withWritePermission(Ref<gestoMainManager> manager) {
    // Holds a Ref and resolves it when run, because the user may answer the permission dialog
    // after the manager has gone.
    const auto take = [manager] {
        if (gestoMainManager* m = manager.get()) m->TakeScreenShot();
    };
    if (permissions::isGranted(kWritePermission)) {
        take();
        return;
    }
    gestoMainManager* m = manager.get();
    native::alert(m->GetXmlString(kTextPermissionTitle), m->GetXmlString(kTextPermission), "OK", [take](std::string) {
        permissions::request(kWritePermission, [take](std::string, bool granted) {
            if (granted) take();
        });
    });
}

}  // namespace

void gestoMainManager::OnclickTakeScreenShotNormal() {
    // 1 stands for an opaque capture. It is set before the permission step because TakeScreenShot
    // reads it, and that may run at once.
    ScreenShotFlag = 1;
    withWritePermission(refOf(*this));
}

void gestoMainManager::OnClickTakeScreenShotTransparent() {
    // 2 stands for a capture with an alpha channel and without the floor, which would otherwise
    // fill the background.
    ScreenShotFlag = 2;
    withWritePermission(refOf(*this));
}

void gestoMainManager::TakeScreenShot() {
    // One capture at a time: the interface is already hidden for the one under way.
    if (screenShotEnd_ != 0 || (ScreenShotFlag != 1 && ScreenShotFlag != 2)) return;
    HideUIObject_ForScreenShot();
    setShown(groupLayer1, false);
    setShown(groupLayer2, false);
    const bool transparent = ScreenShotFlag == 2;
    if (transparent) setShown(floorObject, false);
    if (toastMessageController) toastMessageController->node().setActive(false);
    Screenshots& service = screenshots();
    service.setColorFormat(transparent ? Screenshots::ColorFormat::Rgba : Screenshots::ColorFormat::Rgb);
    service.setFileFormat(Screenshots::FileFormat::Png);
    const Ref<gestoMainManager> self = refOf(*this);
    // The subscription id also marks a capture under way: nonzero from here until
    // OnEndOfScreenshot. It is added before capture() so that the end can't be missed.
    screenShotEnd_ = service.onCaptureEnd().add([self](bool success, const std::string&) {
        if (gestoMainManager* m = self.get()) m->OnEndOfScreenshot(success);
    });
    service.capture();
    // Each capture gets a new number, and its timer keeps a copy to tell whether it still belongs
    // to the current one.
    startRoutine(ScreenShotTimeout(++screenShotNumber_));
}

// Brings the interface back if the service does not report an end. If capture 3 has finished and
// capture 4 is running when the timer of 3 fires, 3 differs from 4 and the timer leaves capture 4
// alone. Unscaled time keeps the wait going when the scene's time is slowed or stopped.
Routine gestoMainManager::ScreenShotTimeout(int number) {
    co_await waitUnscaledSeconds(kScreenShotTimeout);
    if (number != screenShotNumber_ || screenShotEnd_ == 0) co_return;
    log::error("Screenshot", "the capture did not end; the interface is shown again");
    OnEndOfScreenshot(false);
}

// Reached from the service's callback or from the timeout. The first to arrive resets the id, and
// a later one returns here without a second toast.
void gestoMainManager::OnEndOfScreenshot(bool success) {
    if (screenShotEnd_ == 0) return;
    screenshots().onCaptureEnd().remove(screenShotEnd_);
    screenShotEnd_ = 0;
    // Both layers were hidden, but only the one that ScreenShotFlag_Layer selects comes back.
    setShown(ScreenShotFlag_Layer == 0 ? groupLayer1 : groupLayer2, true);
    setShown(floorObject, true);
    if (toastMessageController) toastMessageController->node().setActive(true);
    ShowToast(success ? kTextScreenShotSaved : kTextScreenShotFailed, 3.0f);
    ScreenShotFlag = 0;
    ShowUIObject_ForScreenShot();
}

// Records what is visible before hiding it, so each call needs its ShowUIObject_ForScreenShot
// before the next one. A second call in between would record everything as hidden, and the panel
// and guides would then stay hidden.
void gestoMainManager::HideUIObject_ForScreenShot() {
    GestoJointSliderController* panel = mainJointController.get();
    prevState_AxisGuide = panel && shownNow(panel->AxisGuide);
    prevState_SubAxisGuide = panel && shownNow(panel->SubAxisGuide);
    prevState_GizmoCenter = panel && shownNow(panel->GizmoCenter);
    // The joint panel stands over the view outside the interface layers; it is left out too.
    prevState_JointPanel_ = panel && panel->node().activeInTree();
    if (panel) {
        setShown(panel->AxisGuide, false);
        setShown(panel->SubAxisGuide, false);
        setShown(panel->GizmoCenter, false);
        panel->node().setActive(false);
    }
    if (GestoCursorController* cursor = cursorController.get()) cursor->SetHideCursor();
}

void gestoMainManager::ShowUIObject_ForScreenShot() {
    if (GestoJointSliderController* panel = mainJointController.get()) {
        // Only what was visible before the capture returns; a guide that was already off stays
        // off.
        if (prevState_AxisGuide) setShown(panel->AxisGuide, true);
        if (prevState_SubAxisGuide) setShown(panel->SubAxisGuide, true);
        if (prevState_GizmoCenter) setShown(panel->GizmoCenter, true);
        if (prevState_JointPanel_) panel->node().setActive(true);
    }
    if (GestoCursorController* cursor = cursorController.get()) cursor->SetShowCursor();
}

void gestoMainManager::NativeShare() { startRoutine(PostScreenshot(false)); }

void gestoMainManager::TwitterShare() { startRoutine(PostScreenshot(true)); }

Routine gestoMainManager::PostScreenshot(bool isTwitter) {
    HideUIObject_ForScreenShot();
    ShowUILayer2Left(false);
    // The editing layer holds the share buttons; the shared picture is of the view.
    const bool editing = shownNow(groupLayer1);
    setShown(groupLayer1, false);
    setShown(GroupLogo, true);
    if (toastMessageController) toastMessageController->node().setActive(false);
    // The changes above show only once a frame has been drawn. Reading the screen without this
    // wait would catch the interface and miss the logo.
    co_await endOfFrame();
    const Image screen = render::readScreen({0, 0, app::screenWidth(), app::screenHeight()}, PixelFormat::Rgb24);
    // The pixels are already copied into the image, so the interface can return before the share
    // begins.
    setShown(GroupLogo, false);
    ShowUILayer2Left(true);
    if (editing) setShown(groupLayer1, true);
    if (toastMessageController) toastMessageController->node().setActive(true);
    const Ref<gestoMainManager> self = refOf(*this);
    native::share(isTwitter ? native::ShareTarget::Twitter : native::ShareTarget::Sheet, GetXmlString(kTextShare), screen,
                  [self](int result) {
                      if (gestoMainManager* m = self.get()) m->FinishedSharing(result);
                  });
    ShowUIObject_ForScreenShot();
}

void gestoMainManager::FinishedSharing(int) {}

// The two nodes form one part of the interface and are switched together.
void gestoMainManager::ShowUILayer2Left(bool bOn) {
    setShown(UIlayer2Group, bOn);
    setShown(UILayer2Group_Under, bOn);
}

Image gestoMainManager::ScaleTexture(const Image& source, int targetWidth, int targetHeight) {
    // The leading :: picks the free function. Without it the name would find this member and call
    // itself without end.
    return ::ScaleTexture(source, targetWidth, targetHeight);
}
