// pack_content.h: the templates that ship in the downloadable content packs, by pack number.
//
// The pack build encodes each of them into its pack's bundle under its asset name; the program
// gets them only from a stored, verified bundle (never from the content library or its builders):
//
//   buildPacks(definitions, folder, server, content::packEntries);   // the pack build
//   plat::registerTemplateDecoder();                                  // once, before a bundle is loaded
//   auto horse = bundle.load<plat::Template>("assets/resources/assetbundleresources/horsepack/prefabs/prefab_horse_01.prefab");
#pragma once

#include "content/template_sink.h"

#include "platform/content.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace content {

// Human figure types whose templates ship in a pack (the armour figures).
bool isPackFigureType(int type);

// Asset names inside the packs (lower case, with the ".prefab" extension).
std::string armourFigureAsset(int type);
std::string armourHandPropAsset(int index);
std::string weaponHandPropAsset(int index);

using PackTemplateSink = std::function<void(int pack, const std::string& asset, TemplateMaker make)>;

// Every template of every downloadable pack, pack by pack in asset order.
void forEachPackTemplate(const PackTemplateSink& add);

// Packaged costume tables whose materials ship in the armour pack (the armour's inner layer,
// armour and weapon tables), and the name fragments that find colour 0, 1, ... of one in the pack.
bool isPackMaterialTable(int table);
std::vector<std::string> packMaterialFragments(int table);

// The bundle entries of pack `index`: each template, then each material, encoded in asset order.
// None (logged) when one of them cannot be built or encoded.
std::optional<std::vector<plat::ContentBundle::Entry>> packEntries(int index);

}  // namespace content
