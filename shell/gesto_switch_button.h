// gesto_switch_button.h: a button that cycles through a list of modes. A click slides the next
// mode's sprite in from the right and sends "OnClickSwitchButton" with the new mode to the
// parent's components as the slide starts; the caption changes when it ends.
//
//   switch->buttonNameList = {"icon_arrow_up", "icon_reset", "icon_grid"};
//   switch->buttonDescIndex = {980, 981, 982};
//   switch->SetInit(panel.nodeRef(), 0);   // shows mode 0 at once
//
// Modes outside the lists show nothing new; each control keeps its own copy of the lists.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_sprite.h"
#include "shell/gesto_fixed_string.h"

#include <string>
#include <vector>

class GestoSwitchButton : public plat::Component {
public:
    plat::Ref<plat::Node> myParent;
    int currentID = 0;
    plat::Ref<GestoFixedString> labelButtonName;
    plat::Ref<plat::ui::Sprite> spriteCurrent, spriteNext;
    std::vector<std::string> buttonNameList;
    float distanceButtons = 80.0f;
    std::vector<int> buttonDescIndex;
    bool isChanging = false;
    float dt = 0.0f;
    float duration = 0.2f;

    void Init();
    void SetInit(plat::Ref<plat::Node> parent, int startIndex);
    // Starts the slide to the next mode and returns it.
    int SetNext(float slideDuration);
    void OnClickThis();

    void onUpdate() override;

    PLAT_FIELDS(GestoSwitchButton, myParent, currentID, labelButtonName, spriteCurrent, spriteNext, buttonNameList,
                distanceButtons, buttonDescIndex, isChanging, dt, duration)

private:
    void showMode(plat::ui::Sprite* sprite) const;
    void showCaption() const;
};
