// gesto_popup_controller.h: the one confirmation popup of the editing scene (message mode).
//
//   popup->receiver = plat::Ref<plat::Component>(manager);        // a gestoPopupReceiver
//   popup->InitPopup(5, GetXmlString(4), GetXmlString(19), 0);    // title, text; code 5
//
// The popup shows the title, the text and the buttons Yes (text 100) and No (text 101). Yes, or
// the Return key released, hides it and then calls receiver's OnPopupMessageYes(code); No, or
// Escape released, OnPopupMessageNo(code). Escape wins when both come in one frame, and the key
// acted on is consumed. Hiding comes first, so a handler may open the popup again at once.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"
#include "platform/ui_layout.h"

#include <string>

class gestoPopupReceiver;

class gestoPopupController : public plat::Component {
public:
    plat::Ref<plat::ui::Label> labelTitle;
    plat::Ref<plat::ui::Label> labelDesc;
    plat::Ref<plat::ui::Label> labelYes;
    plat::Ref<plat::ui::Label> labelNo;
    // The popup code of the open question; -1 before the first.
    int curIndex = -1;
    // As given to InitPopup; nothing depends on it.
    int popupType = 0;
    // Gets the answers; a component implementing gestoPopupReceiver.
    plat::Ref<plat::Component> receiver;

    // Builds data/ui/confirm_popup.json under options.parent, hidden; the layout's root carries
    // the controller and is the object shown and hidden.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void InitPopup(int code, const std::string& title, const std::string& text, int type);
    void OnClickYes();
    void OnClickNo();

    void onUpdate() override;

    PLAT_FIELDS(gestoPopupController, labelTitle, labelDesc, labelYes, labelNo, curIndex, popupType, receiver)

private:
    void hide();
    // The receiver, or nullptr with one log line naming the dropped answer.
    gestoPopupReceiver* answerTo(const char* answer);
};
