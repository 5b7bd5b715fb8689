/*
 * Keeps content packs in a folder under the user data folder and downloads them there. An index
 * picks a name from assetBundleNames; the name then finds size and digest in packs_ and forms the
 * file path, so both lists have to agree. StartDownloadDLC resets the shared flags and starts
 * SaveAssetBundleOnDisk, which follows the transfer frame by frame and hands the received bytes to
 * storeDownload. The outcome is reported through those flags, which stay set until workDone or the
 * next start clears them.
 */
#include "online/asset_bundle_manager.h"

#include "online/dlc_asset_index.h"

#include "platform/download.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/template_codec.h"

#include <filesystem>

PLAT_COMPONENT(AssetBundleManager, "AssetBundleManager");

namespace {

// 1 << 20 is 1,048,576 bytes. It limits the manifest request, as the configured pack size covers
// only the bundle.
constexpr std::size_t kMaxManifestBytes = 1 << 20;

// Any status other than 200 counts as failure, even when the answer has a body.
bool answered200(const plat::Download& d) { return !d.isNetworkError() && d.statusCode() == 200; }

}  // namespace

void AssetBundleManager::onCreate() {
    plat::registerTemplateDecoder();
    basePath = plat::app::userDataFolder();
    fullPath = basePath + "/" + assetBundleDirectory;
    // Names already set by the scene win over the shipped configuration. The paths above are built
    // first because both cases need them.
    if (!assetBundleNames.empty()) return;
    if (std::optional<PackConfig> config = loadPackConfig(defaultPacksFolder())) configure(*config);
}

// Rebuilds both public lists from packs_, so that one index means the same pack in all three.
// Pointers from packNamed do not outlive this call.
void AssetBundleManager::configure(const PackConfig& config) {
    packs_ = config.packs;
    baseURL = config.baseURL;
    assetBundleNames.clear();
    assetFileSize.clear();
    for (const PackInfo& pack : packs_) {
        assetBundleNames.push_back(pack.name);
        assetFileSize.push_back(displayedMegabytes(pack.bytes));
    }
}

// Built-in packs are passed over, so for them _CheckSum answers false and a download is refused.
const PackInfo* AssetBundleManager::packNamed(const std::string& name) const {
    for (const PackInfo& pack : packs_) {
        if (pack.name == name && !pack.builtIn) return &pack;
    }
    return nullptr;
}

// The name becomes part of a path, so it is checked before use. An empty result means there is no
// path, and callers test for it.
std::string AssetBundleManager::filePathOf(const std::string& name, const char* extension) const {
    if (!isSafePackName(name)) return {};
    return fullPath + "/" + name + extension;
}

std::string AssetBundleManager::bundleFilePath(int index) const {
    if (index < 0 || index >= static_cast<int>(assetBundleNames.size())) return {};
    return filePathOf(assetBundleNames[index], ".ovb");
}

bool AssetBundleManager::isDownloadedAsset(int index) {
    if (index < 0 || index >= static_cast<int>(assetBundleNames.size())) return false;
    return _CheckSum(assetBundleNames[index]);
}

bool AssetBundleManager::_CheckSum(const std::string& assetName) {
    const PackInfo* pack = packNamed(assetName);
    const std::string path = filePathOf(assetName, ".ovb");
    if (!pack || path.empty() || !plat::files::exists(path)) return false;
    // Without a valid digest the stored file cannot be matched, so the pack counts as not
    // downloaded.
    std::optional<plat::Bytes> digest = parseSha256(pack->sha256);
    if (!digest) {
        plat::log::warning("ContentPacks", "pack " + assetName + " has no valid digest configured");
        return false;
    }
    std::optional<plat::ContentBundle> bundle = plat::ContentBundle::open(path, *digest);
    if (!bundle) return false;
    // The bundle was opened only for the check; LoadAsset opens it again for use.
    bundle->close();
    return true;
}

std::optional<plat::ContentBundle> AssetBundleManager::LoadAsset(int index) {
    const std::string path = bundleFilePath(index);
    if (path.empty()) return std::nullopt;
    return plat::ContentBundle::open(path);
}

void AssetBundleManager::StartDownloadDLC(int index) {
    // The flags are shared: a second routine would report for both.
    stopRoutine(download_);
    // The flags are reset before the index check and the routine, since either may set
    // isFailedDownload.
    isSuccessDownload = false;
    isCancelMessage = false;
    isFailedDownload = false;
    curDownloadProgress = 0.0f;
    if (index < 0 || index >= static_cast<int>(assetBundleNames.size())) {
        failDownload(std::to_string(index), "no such pack");
        return;
    }
    download_ = startRoutine(SaveAssetBundleOnDisk(assetBundleNames[index]));
}

// The name is taken by value because the routine outlives the call that started it; a reference
// into assetBundleNames could dangle after configure.
plat::Routine AssetBundleManager::SaveAssetBundleOnDisk(std::string assetName) {
    const PackInfo* pack = packNamed(assetName);
    if (!pack || !isSafePackName(assetName) || pack->bytes <= 0) {
        failDownload(assetName, "not a downloadable pack");
        co_return;
    }
    // A copy, since configure may replace packs_ while the routine is suspended and leave the
    // pointer dangling.
    const PackInfo expected = *pack;
    plat::Download manifest = plat::download(baseURL + assetName + ".manifest", kMaxManifestBytes);
    co_await manifest;
    if (!answered200(manifest)) {
        failDownload(assetName, "manifest request failed (status " + std::to_string(manifest.statusCode()) + ")");
        co_return;
    }
    curDownloadProgress = 0.0f;
    // A body longer than the configured size ends the transfer as soon as it goes over.
    // The content server holds each bundle under its bare name.
    plat::Download bundle = plat::download(baseURL + assetName, static_cast<std::size_t>(expected.bytes));
    // Cancelling is noticed here once per frame. It ends the routine with neither the success nor
    // the failure flag set.
    while (!bundle.isDone()) {
        if (isCancelMessage) {
            bundle.abort();
            co_return;
        }
        co_await plat::nextFrame();
        curDownloadProgress = bundle.progress();
    }
    // The transfer may finish in the same frame as the cancel, in which case the loop ends without
    // seeing it.
    if (isCancelMessage) co_return;
    if (!answered200(bundle)) {
        failDownload(assetName, "bundle request failed (status " + std::to_string(bundle.statusCode()) + ")");
        co_return;
    }
    if (storeDownload(expected, manifest.bytes(), bundle.bytes())) isSuccessDownload = true;
}

// Stores the bundle only once it is known good; the manifest follows it.
bool AssetBundleManager::storeDownload(const PackInfo& pack, const plat::Bytes& manifest, const plat::Bytes& bundle) {
    // The transfer limit stops only bodies that are too long; this also catches short ones, such
    // as 900 bytes where 1000 are configured.
    if (static_cast<std::int64_t>(bundle.size()) != pack.bytes) {
        failDownload(pack.name, "received " + std::to_string(bundle.size()) + " bytes, expected " +
                                    std::to_string(pack.bytes));
        return false;
    }
    std::optional<plat::Bytes> digest = parseSha256(pack.sha256);
    if (!digest) {
        failDownload(pack.name, "no valid digest configured");
        return false;
    }
    const std::string target = filePathOf(pack.name, ".ovb");
    // The bytes go to a .part file first, so the .ovb name never refers to a half-written or
    // unchecked download.
    const std::string partial = target + ".part";
    if (!plat::files::createDirectories(fullPath) || !plat::files::writeAllBytes(partial, bundle)) {
        failDownload(pack.name, "cannot write to " + fullPath);
        return false;
    }
    if (!plat::ContentBundle::open(partial, *digest)) {
        plat::files::remove(partial);
        failDownload(pack.name, "digest differs or not a bundle");
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        plat::files::remove(partial);
        failDownload(pack.name, "cannot store " + target);
        return false;
    }
    // The result of this write is not consulted: _CheckSum looks at the .ovb alone.
    plat::files::writeAllBytes(filePathOf(pack.name, ".manifest"), manifest);
    return true;
}

void AssetBundleManager::failDownload(const std::string& name, const std::string& why) {
    plat::log::warning("ContentPacks", "download of pack " + name + " failed: " + why);
    isFailedDownload = true;
}

void AssetBundleManager::StopDownload() { isCancelMessage = true; }

// Belongs after the routine has ended. Clearing isCancelMessage before the routine has seen it
// would let the download go on.
void AssetBundleManager::workDone() {
    isSuccessDownload = false;
    isCancelMessage = false;
    isFailedDownload = false;
    curDownloadProgress = 0.0f;
}

// Addresses of five characters or fewer are ignored without a log line. Pack names are appended
// directly, so the address has to bring its own final slash.
void AssetBundleManager::SetServerIP(const std::string& ip) {
    if (ip.size() <= 5) return;
    if (!isHttpsUrl(ip)) {
        plat::log::warning("ContentPacks", "content server move refused: not an https address");
        return;
    }
    baseURL = ip;
}
