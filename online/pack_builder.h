// pack_builder.h: the content-pack build. Turns the pack definitions (data/packs/packs.json: per
// pack its bundle name, and templates of the content library to encode into it) and the program's
// own pack entries into "<name>.ovb" and "<name>.manifest" per downloadable pack, and "packs.json",
// the configuration the program checks downloads and stored packs against.
//
//   std::optional<PackDefinitions> defs = readPackDefinitions("data/packs/packs.json");
//   std::optional<PackConfig> config = buildPacks(*defs, "build/packs", "", content::packEntries);
//
// Listed templates come from the content library by resource path; every component in them must
// be a packed component (template_codec.h). A downloadable pack that ends up empty is refused.
#pragma once

#include "online/pack_config.h"

#include "platform/content.h"
#include "platform/fields.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct PackAsset {
    std::string name;      // the asset name inside the bundle
    std::string resource;  // the template's resource path in the content library
    PLAT_FIELDS(PackAsset, name, resource)
};

struct PackDefinition {
    std::string name;
    bool builtIn = false;
    std::vector<PackAsset> assets;
    PLAT_FIELDS(PackDefinition, name, builtIn, assets)
};

struct PackDefinitions {
    std::vector<PackDefinition> packs;  // one per pack number, from 0
    PLAT_FIELDS(PackDefinitions, packs)
};

// What "<name>.manifest" holds: the pack as it was built.
struct PackManifest {
    std::string name;
    std::int64_t bytes = 0;
    std::string sha256;
    std::vector<std::string> assets;
    PLAT_FIELDS(PackManifest, name, bytes, sha256, assets)
};

std::optional<PackDefinitions> readPackDefinitions(const std::string& path);

// Writes every downloadable pack and the configuration into `folder`. `contentServer` is an https
// base address, or empty for the folder itself. None (one log line) when a definition is unusable,
// a template is missing or cannot be packed, a downloadable pack is empty, or a file cannot be
// written.
// The entries the program itself puts into pack `index`, after the listed ones; none when they
// cannot be made.
using PackEntries = std::function<std::optional<std::vector<plat::ContentBundle::Entry>>(int index)>;

std::optional<PackConfig> buildPacks(const PackDefinitions& definitions, const std::string& folder,
                                     const std::string& contentServer, const PackEntries& programEntries = {});
