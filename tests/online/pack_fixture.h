// Small pack bundles and a twelve-pack configuration for the content-pack tests.
#pragma once

#include "online/asset_bundle_manager.h"
#include "online/dlc_asset_index.h"
#include "online/pack_config.h"

#include "platform/content.h"
#include "platform/files.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace packtest {

inline const std::vector<std::string> kNames = {
    "humananimation", "dragonpack", "horsepack",  "vehiclepack1", "fantasypack", "costumemodels1",
    "collaboration1", "armorpack1", "dinopack",   "carpack1",     "skeleton",    "asianweapon"};

constexpr std::uint32_t kFixtureTag = 0x54534554;

// Writes a bundle of `assets` (small payloads) to `path`.
inline plat::Bytes writeBundle(const std::string& path, const std::vector<std::string>& assets) {
    std::vector<plat::ContentBundle::Entry> entries;
    for (const std::string& a : assets) entries.push_back({a, kFixtureTag, plat::Bytes(a.begin(), a.end())});
    EXPECT_TRUE(plat::ContentBundle::write(path, entries));
    return *plat::files::readAllBytes(path);
}

// Every pack with a bundle name; downloadable packs get the size and digest of `bundles[i]` when
// given (an unpublished pack keeps size 0 and no digest).
inline PackConfig makeConfig(const std::string& baseURL, const std::vector<std::pair<int, plat::Bytes>>& bundles) {
    PackConfig config;
    config.baseURL = baseURL;
    for (int i = 0; i < static_cast<int>(kNames.size()); ++i) {
        config.packs.push_back({kNames[i], isBuiltInPack(i), 0, ""});
    }
    for (const auto& [index, bytes] : bundles) {
        // Per process: test cases run in parallel.
        const std::string tmp = std::string(::testing::TempDir()) + "/digest-" + std::to_string(getpid()) + ".tmp";
        plat::files::writeAllBytes(tmp, bytes);
        config.packs[index].bytes = static_cast<std::int64_t>(bytes.size());
        config.packs[index].sha256 = toHex(*plat::ContentBundle::sha256Of(tmp));
        plat::files::remove(tmp);
    }
    return config;
}

// A manager on its own node, configured with `config`.
inline AssetBundleManager& makeManager(const PackConfig& config) {
    plat::Ref<plat::Node> node = plat::Node::create("gestoMainManager");
    AssetBundleManager& abm = node->attach<AssetBundleManager>();
    abm.configure(config);
    return abm;
}

}  // namespace packtest
