// asset_bundle_manager.h: the content-pack files on the device and their download.
//
// Sits on the main manager's scene object. Once created it knows the pack folder
// (<user data>/VantloDLC) and, unless the scene configured it, reads the pack configuration shipped
// with the program. A download runs as a routine on this component, one at a time:
//
//   abm.StartDownloadDLC(eHorsePack);      // the popup's Yes
//   ... each frame: abm.curDownloadProgress, abm.isSuccessDownload, abm.isFailedDownload
//   abm.StopDownload();                    // the popup's No or Escape
//
// The content server holds the files as the pack folder does: baseURL + "<name>.manifest" and
// baseURL + "<name>.ovb", so the folder of packs shipped with the program serves as one (file URL).
// A download becomes "<name>.ovb" only when both requests answered 200 and the bundle has the
// configured size and SHA-256 and opens; otherwise nothing is stored and isFailedDownload is set.
#pragma once

#include "online/pack_config.h"

#include "platform/content.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/routine.h"

#include <optional>
#include <string>
#include <vector>

class AssetBundleManager : public plat::Component {
public:
    // Pack configuration, one entry per pack number.
    std::vector<std::string> assetBundleNames;
    std::vector<int> assetFileSize;  // megabytes, as the download popup shows them

    // Files on the device.
    std::string basePath;
    std::string assetBundleDirectory = "VantloDLC";
    std::string fullPath;

    // Download state, read by the download popup each frame.
    std::string baseURL;
    float curDownloadProgress = 0.0f;
    bool isSuccessDownload = false;
    bool isCancelMessage = false;
    bool isFailedDownload = false;

    PLAT_FIELDS(AssetBundleManager, assetBundleNames, assetFileSize, assetBundleDirectory, baseURL, packs_)

    void onCreate() override;

    // Takes names, sizes, digests and the content server from a pack configuration.
    void configure(const PackConfig& config);

    // Whether pack `index` has a stored bundle that matches its configured digest and opens.
    bool isDownloadedAsset(int index);
    bool _CheckSum(const std::string& assetName);
    // The pack's bundle, open; none when it does not open.
    std::optional<plat::ContentBundle> LoadAsset(int index);
    // fullPath/<name>.ovb, or "" for an unknown index or an unsafe name.
    std::string bundleFilePath(int index) const;

    // Starts the download of pack `index`, stopping one still running.
    void StartDownloadDLC(int index);
    plat::Routine SaveAssetBundleOnDisk(std::string assetName);
    void StopDownload();
    void workDone();
    // Moves the content server; only https addresses longer than 5 characters are taken.
    void SetServerIP(const std::string& ip);

private:
    const PackInfo* packNamed(const std::string& name) const;
    std::string filePathOf(const std::string& name, const char* extension) const;
    bool storeDownload(const PackInfo& pack, const plat::Bytes& manifest, const plat::Bytes& bundle);
    void failDownload(const std::string& name, const std::string& why);

    std::vector<PackInfo> packs_;
    plat::RoutineHandle download_;
};
