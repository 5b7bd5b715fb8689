/*
 * Keeps one slot per content pack and answers whether a pack, or the pack a figure type needs, can
 * be used now. Questions about figure types are first turned into a pack number and then go
 * through CheckDLCState, which loads a stored bundle into its slot on first need. StartLoadAsset
 * reaches the same function at the end of a frame. GetBundleFullPath reads only filled slots, so a
 * pack must be loaded before its assets can be looked up.
 */
#include "online/content_packs.h"

#include "online/dlc_asset_index.h"

#include "platform/format.h"

namespace {

// Figure types 18 to 32 live in packs; the rest need none.
int packOfFigureType(int type) {
    switch (type) {
        case 18: case 19: case 20: case 21: case 22: case 27: case 28: case 29:
            return eCostumeModels1;
        case 23: case 24: case 25: case 26:
            return eCollaboration1;
        case 30: case 31:
            return eArmorPack1;
        case 32:
            return eSkeleton;
        default:
            return eNone;
    }
}

// "a/b/Prefab_Horse_01.prefab" -> "a/b/prefab_horse_01"
std::string withoutExtension(std::string_view name) {
    // A dot counts only after the last slash, so "v1.2/horse" keeps its folder name whole.
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) name = name.substr(0, dot);
    return plat::toLowerAscii(name);
}

bool namesAsset(const std::string& assetStem, const std::string& wanted) {
    if (assetStem == wanted) return true;
    // The character before the match must be a slash: for "prefab_horse_01" in
    // "a/b/prefab_horse_01" that is index 19 - 15 - 1 = 3, while "a/b/old_prefab_horse_01" is
    // refused. The size test comes first because the subtraction would wrap for a stem that is not
    // longer.
    return assetStem.size() > wanted.size() && assetStem[assetStem.size() - wanted.size() - 1] == '/' &&
           assetStem.ends_with(wanted);
}

}  // namespace

// ownTable_ is only bound by reference here. It is declared ahead of that reference, so it is
// built before the other constructor's body resizes it.
ContentPacks::ContentPacks(plat::Ref<AssetBundleManager> manager) : ContentPacks(manager, ownTable_) {}

ContentPacks::ContentPacks(plat::Ref<AssetBundleManager> manager, std::vector<std::optional<plat::ContentBundle>>& table)
    : myDownloadedBundle(table), manager_(manager) {
    const AssetBundleManager* m = manager_.get();
    if (m && myDownloadedBundle.size() < m->assetBundleNames.size()) myDownloadedBundle.resize(m->assetBundleNames.size());
}

bool ContentPacks::CheckDLCState(int index, bool bShowIndicator) {
    // Tested before the slot, so built-in packs are usable even with no manager and an empty
    // table.
    if (isBuiltInPack(index)) return true;
    if (!hasSlot(index)) return false;
    if (myDownloadedBundle[index]) return true;
    AssetBundleManager* m = manager_.get();
    if (!m || !m->isDownloadedAsset(index)) return false;
    if (bShowIndicator && startLoadingIndicator) startLoadingIndicator();
    // A failed load leaves the slot empty, so the next call tries again.
    myDownloadedBundle[index] = m->LoadAsset(index);
    if (bShowIndicator && stopLoadingIndicator) stopLoadingIndicator();
    return myDownloadedBundle[index].has_value();
}

bool ContentPacks::isDLCModelReady(int index, int& packName) {
    packName = packOfFigureType(index);
    if (packName == eNone) return true;
    // Type 30 gives pack 7, which has to be downloaded; type 18 gives pack 5, which is built in
    // and passes at once.
    return CheckDLCState(packName, false);
}

bool ContentPacks::isDLCModel(int index, int& packIndex) {
    packIndex = packOfFigureType(index);
    return packIndex != eNone;
}

std::string ContentPacks::GetBundleFullPath(int index, std::string_view name) const {
    if (!hasSlot(index) || !myDownloadedBundle[index] || name.empty()) return {};
    const plat::ContentBundle& bundle = *myDownloadedBundle[index];
    const std::string wanted = withoutExtension(name);
    for (const std::string& asset : bundle.assetNames()) {
        if (namesAsset(withoutExtension(asset), wanted)) return asset;
    }
    return bundle.findFirstContaining(name);
}

int ContentPacks::GetBundleSize(int index) const {
    const AssetBundleManager* m = manager_.get();
    if (!m || index < 0 || index >= static_cast<int>(m->assetFileSize.size())) return 0;
    return m->assetFileSize[index];
}

std::string ContentPacks::GetBundleName(int index) const {
    const AssetBundleManager* m = manager_.get();
    if (!m || index < 0 || index >= static_cast<int>(m->assetBundleNames.size())) return {};
    return m->assetBundleNames[index];
}

void ContentPacks::StartLoadAsset(int index) {
    // The routine uses this object after the call returns, so the object must still exist at the
    // end of the frame.
    if (AssetBundleManager* m = manager_.get()) m->startRoutine(loadAtEndOfFrame(index));
}

// Runs on the manager's component, which lives as long as the table that owns this routine. The
// stored bundle is still verified before it is loaded.
plat::Routine ContentPacks::loadAtEndOfFrame(int index) {
    co_await plat::endOfFrame();
    CheckDLCState(index, false);
}
