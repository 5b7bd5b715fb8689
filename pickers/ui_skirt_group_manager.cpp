/*
 * Carries the manager's state to the panel's icon and caption, and button presses back to the
 * manager, which is looked up again on each use so no copy of its state is kept here.
 */
#include "pickers/ui_skirt_group_manager.h"

#include "editor/gesto_main_manager.h"
#include "platform/format.h"

PLAT_COMPONENT(UISkirtGroupManager, "UISkirtGroupManager");

namespace {

constexpr int kTextDragMode = 333;
constexpr int kTextDragOn = 334;
constexpr int kTextDragOff = 335;

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

}  // namespace

void UISkirtGroupManager::ShowAll(bool isPaused, bool isDragEnabled) {
    node().setActive(true);
    RefreshButtonState_Resume(isPaused);
    RefreshButtonState_Drag(isDragEnabled);
}

void UISkirtGroupManager::HideAll() { node().setActive(false); }

void UISkirtGroupManager::RefreshButtonState_Resume(bool isPaused) {
    if (plat::ui::Sprite* icon = spritePauseResumeIcon.get()) icon->setSprite(isPaused ? kPausedIcon : kRunningIcon);
}

void UISkirtGroupManager::RefreshButtonState_Drag(bool isDragEnabled) {
    const gestoMainManager* m = manager();
    plat::ui::Label* caption = labelDragMode.get();
    if (!m || !caption) return;
    caption->setText(plat::format("{0}\n{1}", m->GetXmlString(kTextDragMode),
                                  m->GetXmlString(isDragEnabled ? kTextDragOn : kTextDragOff)));
}

void UISkirtGroupManager::OnClickPauseResume() {
    gestoMainManager* m = manager();
    // The value returned by the toggle is used as the new paused state. With no manager the &&
    // yields false, and the icon shows running.
    RefreshButtonState_Resume(m && m->ToggleSkirtPhysicsPauseResume());
}

void UISkirtGroupManager::OnClickReset() {
    if (gestoMainManager* m = manager()) m->ResetSkirtPhysics();
}

void UISkirtGroupManager::OnClickDragMode() {
    gestoMainManager* m = manager();
    if (!m) return;
    m->OnClickSkirtDragButton();
    // Read after the click call, so the caption shows the mode that call left behind rather than
    // the one before it.
    RefreshButtonState_Drag(m->skirtDragModeOn);
}
