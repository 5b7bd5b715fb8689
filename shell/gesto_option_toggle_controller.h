// gesto_option_toggle_controller.h: an option that cycles through its elements on each click and
// reports the new element to the main menu (SetChangeOption_Toggle). A toggle that was never set
// up, has fewer than two elements or is locked ignores clicks; each set-up keeps its own copy of
// the element texts.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"

#include <string>
#include <vector>

// Who hears the option toggles (the main menu).
class GestoOptionToggleReceiver {
public:
    virtual ~GestoOptionToggleReceiver() = default;
    virtual void SetChangeOption_Toggle(int id, int value) = 0;
};

class GestoOptionToggleController : public plat::Component {
public:
    plat::Ref<plat::ui::Label> labelText;
    int myID = 0;
    int curElement = 0;
    int maxElement = 0;
    std::vector<std::string> myElementStrList;
    // A component that is also a GestoOptionToggleReceiver, or none.
    plat::Ref<plat::Component> myParent;
    bool isInit = false;
    bool bLockOption = false;

    // The caption is not shown by the toggle (the page labels it). A current element outside the
    // list shows nothing.
    void Init(plat::Ref<plat::Component> parent, int id, const std::string& caption, int count, int current,
              std::vector<std::string> elements, bool locked);
    void OnClickThis();

    PLAT_FIELDS(GestoOptionToggleController, labelText, myID, curElement, maxElement, myElementStrList, myParent, isInit,
                bLockOption)

private:
    void ShowElement();
};
