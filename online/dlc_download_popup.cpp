/*
 * Asks whether to download a pack, then follows the download by polling the manager once per
 * frame. InitDLCDownloadPopup resets the state to asking, OnClickYes moves downloadDepth to 1, and
 * update() then turns the manager's progress and result flags into text, bar and closing. Closing
 * leaves downloadDepth as it was; the next InitDLCDownloadPopup sets it back to 0.
 */
#include "online/dlc_download_popup.h"

#include "platform/format.h"
#include "platform/input.h"

namespace {

constexpr int kTextDownloadQuestion = 394;  // {0} size, {1} name
constexpr int kTextDownload = 395;
constexpr int kTextDownloading = 396;       // {0} done, {1} size, {2} name
constexpr int kTextNo = 101;
constexpr int kTextNetworkError = 493;

}  // namespace

DLCDownloadPopup::DLCDownloadPopup(plat::Ref<AssetBundleManager> manager, DLCDownloadPopupView view)
    : manager_(manager), view_(std::move(view)) {}

void DLCDownloadPopup::InitDLCDownloadPopup(int packIndex) {
    isShown = true;
    view_.setShown(true);
    curIndex = packIndex;
    downloadDepth = 0;
    bundleFullSize = 0;
    bundleName.clear();
    // An unknown pack or a lost manager still opens the popup, with size 0 and no name. Each array
    // is checked against its own length.
    if (const AssetBundleManager* m = manager_.get(); m && packIndex >= 0) {
        if (packIndex < static_cast<int>(m->assetFileSize.size())) bundleFullSize = m->assetFileSize[packIndex];
        if (packIndex < static_cast<int>(m->assetBundleNames.size())) bundleName = m->assetBundleNames[packIndex];
    }
    view_.setTitle(view_.text(kTextDownload));
    view_.setDesc(plat::format(view_.text(kTextDownloadQuestion), bundleFullSize, bundleName));
    view_.setYes(view_.text(kTextDownload));
    view_.setNo(view_.text(kTextNo));
    showProgress(false, 0.0f);
}

void DLCDownloadPopup::OnClickYes() {
    // A second Yes during a download, or after it failed, is ignored, so one opening starts at
    // most one download.
    if (!isShown || downloadDepth != 0) return;
    if (AssetBundleManager* m = manager_.get()) m->StartDownloadDLC(curIndex);
    downloadDepth = 1;
    showProgress(true, 0.0f);
}

void DLCDownloadPopup::OnClickNo() {
    if (!isShown) return;
    hide();
    // Still 1 after a failed download, so No calls StopDownload then too.
    if (downloadDepth == 1) {
        if (AssetBundleManager* m = manager_.get()) m->StopDownload();
    }
}

void DLCDownloadPopup::update() {
    if (!isShown) return;
    const bool escape = plat::input::keyReleased(plat::input::Key::Escape);
    if (escape) plat::input::consume(plat::input::Key::Escape);
    AssetBundleManager* m = manager_.get();
    if (downloadDepth == 0 || !m) {
        if (escape) hide();
        return;
    }
    if (escape) {
        m->StopDownload();
        hide();
        return;
    }
    // Returning here on each frame keeps the error text from being overwritten by the progress
    // text below.
    if (m->isFailedDownload) {
        showProgress(false, 0.0f);
        view_.setDesc(view_.text(kTextNetworkError));
        return;
    }
    // The fraction is cut off: half of size 37 shows as 18.
    const int done = static_cast<int>(m->curDownloadProgress * static_cast<float>(bundleFullSize));
    view_.setDesc(plat::format(view_.text(kTextDownloading), done, bundleFullSize, bundleName));
    showProgress(true, m->curDownloadProgress);
    if (m->isSuccessDownload) {
        m->workDone();
        // Hidden before the callback runs, so a callback that opens this popup again does not have
        // it closed straight afterwards.
        hide();
        view_.onSucceeded();
    }
}

void DLCDownloadPopup::hide() {
    isShown = false;
    showProgress(false, 0.0f);
    view_.setShown(false);
}

void DLCDownloadPopup::showProgress(bool shown, float progress) {
    if (view_.setProgress) view_.setProgress(shown, progress);
}
