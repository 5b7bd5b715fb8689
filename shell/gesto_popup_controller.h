// gesto_popup_controller.h: the one confirmation popup of the editing scene (message mode).
//
//   popup->receiver = plat::Ref<plat::Component>(manager);        // a gestoPopupReceiver
//   popup->InitPopup(5, GetXmlString(4), GetXmlString(19), 0);    // title, text; code 5
//
// The popup shows the title, the text and the buttons Yes (text 100) and No (text 101). Yes, or
// the Return key released, hides it and then calls receiver's OnPopupMessageYes(code); No, or
// Escape released, OnPopupMessageNo(code). Escape wins when both come in one frame, and the key
// acted on is consumed. Hiding comes first, so a handler may open the popup again at once.
//
// The same popup asks to download a content pack (download mode):
//
//   popup->downloads = plat::refOf(assetBundleManager);
//   popup->InitDLCDownloadPopup(eHorsePack);    // Yes downloads; the bar shows the progress
//
// No (or Escape) closes it and cancels a running download; a failed download says so and waits for
// No; a successful one closes the popup and calls the receiver's ExcuteReservedAction.
#pragma once

#include "online/asset_bundle_manager.h"
#include "online/dlc_download_popup.h"

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"
#include "platform/ui_layout.h"
#include "platform/ui_sprite.h"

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
    // Download mode: set while the popup is about a content pack.
    bool bLockClosePopup = false;
    // The scene's pack downloads, and the progress bar (its track and the fill that grows over it).
    plat::Ref<AssetBundleManager> downloads;
    plat::Ref<plat::ui::Sprite> progressTrack;
    plat::Ref<plat::ui::Sprite> progressFill;
    // The state of the download question (pack, asking or downloading).
    DLCDownloadPopup download{plat::Ref<AssetBundleManager>(), {}};

    // Builds data/ui/confirm_popup.json under options.parent, hidden; the layout's root carries
    // the controller and is the object shown and hidden.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void InitPopup(int code, const std::string& title, const std::string& text, int type);
    void InitDLCDownloadPopup(int packIndex);
    void OnClickYes();
    void OnClickNo();

    void onUpdate() override;

    PLAT_FIELDS(gestoPopupController, labelTitle, labelDesc, labelYes, labelNo, curIndex, popupType, receiver,
                bLockClosePopup, downloads, progressTrack, progressFill)

private:
    void hide();
    void show();
    void setProgress(bool shown, float progress);
    // The receiver, or nullptr with one log line naming the dropped answer.
    gestoPopupReceiver* answerTo(const char* answer);
};
