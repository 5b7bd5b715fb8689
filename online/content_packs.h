// content_packs.h: the main manager's side of the content packs — the table of loaded bundles and
// the presence tests of packs and figure types.
//
//   ContentPacks packs(refOf(abm));
//   if (packs.CheckDLCState(eHorsePack, true)) {
//       auto horse = packs.myDownloadedBundle[eHorsePack]->load<Template>(
//           packs.GetBundleFullPath(eHorsePack, "prefab_horse_01"));
//   }
//
// A slot is filled the first time its pack is found usable and is never emptied or replaced.
#pragma once

#include "online/asset_bundle_manager.h"

#include "platform/content.h"
#include "platform/handle.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ContentPacks {
    std::vector<std::optional<plat::ContentBundle>> ownTable_;

public:
    // One empty slot per bundle name of `manager`, which must be created (configured) already.
    explicit ContentPacks(plat::Ref<AssetBundleManager> manager);
    // The same over `table`, which outlives this (the main manager's table); it grows to one slot
    // per bundle name and keeps the bundles it holds.
    ContentPacks(plat::Ref<AssetBundleManager> manager, std::vector<std::optional<plat::ContentBundle>>& table);
    ContentPacks(const ContentPacks&) = delete;
    ContentPacks& operator=(const ContentPacks&) = delete;

    std::vector<std::optional<plat::ContentBundle>>& myDownloadedBundle;
    // The manager's loading indicator around a load that may stall.
    std::function<void()> startLoadingIndicator;
    std::function<void()> stopLoadingIndicator;

    // Whether pack `index` is usable now; loads its bundle when it is stored but not yet loaded.
    bool CheckDLCState(int index, bool bShowIndicator);
    // For human figure type `index`: whether its pack is usable; packName -1 when it needs none.
    bool isDLCModelReady(int index, int& packName);
    static bool isDLCModel(int index, int& packIndex);
    // The asset of loaded pack `index` named `name` (ignoring case and extension), else the first
    // whose name contains it; "" when none does or the pack is not loaded.
    std::string GetBundleFullPath(int index, std::string_view name) const;
    int GetBundleSize(int index) const;
    std::string GetBundleName(int index) const;
    // Loads pack `index` at the end of the frame, without the indicator.
    void StartLoadAsset(int index);

private:
    bool hasSlot(int index) const { return index >= 0 && index < static_cast<int>(myDownloadedBundle.size()); }
    plat::Routine loadAtEndOfFrame(int index);

    plat::Ref<AssetBundleManager> manager_;
};
