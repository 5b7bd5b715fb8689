// dlc_download_popup.h: the download mode of the confirmation popup, apart from its widgets.
//
// The popup controller owns one and forwards to it while in download mode: InitDLCDownloadPopup
// opens it, OnClickYes/OnClickNo come from the buttons, update() runs each frame while shown.
//
//   DLCDownloadPopup download(refOf(abm), {.text = ..., .setShown = ..., .setTitle = ...,
//                                          .setDesc = ..., .setYes = ..., .setNo = ...,
//                                          .onSucceeded = [&] { manager.ExcuteReservedAction(); }});
//   download.InitDLCDownloadPopup(eHorsePack);
//
// Asking -> Yes -> downloading (the progress bar follows the download) -> success: the popup hides
// and the reserved action runs. A failed download hides the bar, shows text 493 and waits for No or
// Escape, which close it; the reserved action never runs for it.
#pragma once

#include "online/asset_bundle_manager.h"

#include "platform/handle.h"

#include <functional>
#include <string>

struct DLCDownloadPopupView {
    std::function<std::string(int)> text;  // the localized text of an id (GetXmlString)
    std::function<void(bool)> setShown;
    std::function<void(const std::string&)> setTitle;
    std::function<void(const std::string&)> setDesc;
    std::function<void(const std::string&)> setYes;
    std::function<void(const std::string&)> setNo;
    // The progress bar: shown at `progress` (0 to 1) while downloading, hidden otherwise.
    std::function<void(bool shown, float progress)> setProgress;
    std::function<void()> onSucceeded;  // the main manager's ExcuteReservedAction
};

class DLCDownloadPopup {
public:
    DLCDownloadPopup(plat::Ref<AssetBundleManager> manager, DLCDownloadPopupView view);

    int curIndex = -1;
    int downloadDepth = 0;  // 0 asking, 1 downloading
    int bundleFullSize = 0;
    std::string bundleName;
    bool isShown = false;

    void InitDLCDownloadPopup(int packIndex);
    void OnClickYes();
    void OnClickNo();
    // Each frame while shown: Escape, the progress text, and the end of the download.
    void update();

private:
    void hide();
    void showProgress(bool shown, float progress);

    plat::Ref<AssetBundleManager> manager_;
    DLCDownloadPopupView view_;
};
