// icon_atlases.h: the atlases of the pickers' icons: pictures of the models and props rendered
// from their templates at build time (gesto-icons) under the sprite names the catalogues use.
// Where no rendered atlas is found (a build without the icon step), a placeholder atlas with a
// plain mark under every name stands in, so every slot still shows something.
#pragma once

#include "platform/atlas.h"

#include <string>
#include <vector>

namespace pickers {

// GroupPresets: a picture of every built-in group preset, placed as the group popup places it.
// PoseIcons: the pose library's slot icons, pack icons, hand-pose icons and starting-pose portraits.
// AnimationIcons: one frame of every preset animation clip on its figure or animal.
// HandPropIcons: the hand popup's hand props, as held in a hand (slot 0 of each tab: the empty hand).
enum class IconAtlas { Models, PresetIcons1, PresetIcons2, HairIcons, GroupPresets, PoseIcons, AnimationIcons, HandPropIcons };

// The file stem of each atlas in the icon folder ("<stem>.json" and its PNG).
const char* iconAtlasStem(IconAtlas which);
// The sprite names each atlas holds, from the pickers' catalogues.
std::vector<std::string> iconNames(IconAtlas which);
// Loaded once per run from the build's icon folder, else the placeholder.
plat::Asset<plat::Atlas> iconAtlas(IconAtlas which);

}  // namespace pickers
