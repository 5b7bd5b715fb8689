// ui_skirt_group_manager.h: the skirt panel, shown while a costume figure whose skirt simulation is
// on is selected: pause or resume the cloth, regenerate the skirt at rest, switch the scene-wide
// skirt-drag mode. The manager shows and hides it (ShowAll, HideAll); its buttons go back to the
// manager's skirt commands and then redraw the icon and the drag-mode caption.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"
#include "platform/ui_sprite.h"

class UISkirtGroupManager : public plat::Component {
public:
    static constexpr const char* kPausedIcon = "Img_GestoUI_SkirtPhysics01";
    static constexpr const char* kRunningIcon = "Img_GestoUI_SkirtPhysics02";

    plat::Ref<plat::ui::Sprite> spriteResetIcon;
    plat::Ref<plat::ui::Sprite> spritePauseResumeIcon;
    plat::Ref<plat::ui::Label> labelReset;
    plat::Ref<plat::ui::Label> labelPauseResume;
    plat::Ref<plat::ui::Label> labelDragMode;

    void ShowAll(bool isPaused, bool isDragEnabled);
    void HideAll();
    void RefreshButtonState_Resume(bool isPaused);
    // "{0}\n{1}": text 333, then 334 (on) or 335 (off).
    void RefreshButtonState_Drag(bool isDragEnabled);
    void OnClickPauseResume();
    void OnClickReset();
    void OnClickDragMode();

    PLAT_FIELDS(UISkirtGroupManager, spriteResetIcon, spritePauseResumeIcon, labelReset, labelPauseResume, labelDragMode)
};
