// gesto_popup_receiver.h: who gets the confirmation popup's answers.
//
// The main manager implements this and hands itself to the popup:
//   popupManager->receiver = plat::Ref<plat::Component>(this);
// The answer carries the popup code the asker chose (InitPopup's first argument).
#pragma once

class gestoPopupReceiver {
public:
    virtual ~gestoPopupReceiver() = default;
    virtual void OnPopupMessageYes(int code) = 0;
    virtual void OnPopupMessageNo(int code) = 0;
    // After a content pack that the popup downloaded has been stored.
    virtual void ExcuteReservedAction() {}
};
