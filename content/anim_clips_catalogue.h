// anim_clips_catalogue.h: the animation categories of the scene (data/animations/categories.json)
// and where their sets come from.
//
// A category names its title text, its clips' icon pattern, its clip file and its rig. The human
// categories are built-in: their sets are registered in the content library under
// "AssetBundleResources/" + asset. An animal category's set ships in its pack (asset name `asset`)
// as a template whose root carries an animation player with the set.
//
//   for (const AnimationCategoryRow& row : *content::animationCategories()) ...
//   plat::Asset<plat::AnimSet> set = plat::content::load<plat::AnimSet>("AssetBundleResources/HumanAnimation/Basic");
#pragma once

#include "content/template_sink.h"

#include "platform/anim.h"
#include "platform/content.h"
#include "platform/handle.h"

#include <string>
#include <vector>

namespace content {

struct AnimationCategoryRow {
    std::string name;
    int title = 0;     // text id
    std::string icon;  // "{0}" is the clip's state name
    int pack = -1;     // -1: built in
    std::string asset;
    std::string clips;  // the clip file under data/
    std::string rig;    // "human", "horse", "dragon", "dino1" .. "dino6"
    std::vector<std::string> clipNames;  // the clip file's states, in order
};

// The shipped categories; none when data/ is broken.
const std::vector<AnimationCategoryRow>* animationCategories();

// Registers the built-in categories' sets with the content library.
void registerAnimationSets();

// The set of one category, built from its clip file for its rig; none (logged) when it cannot be.
plat::Asset<plat::AnimSet> buildCategorySet(const AnimationCategoryRow& row);

// The pack templates that carry the animal categories' sets, for the pack build.
void forEachAnimationPackTemplate(const std::function<void(int pack, const std::string& asset, TemplateMaker make)>& add);

// The set a pack's animation template carries; none for another kind of asset.
plat::Asset<plat::AnimSet> animationSetOf(const plat::Asset<plat::Template>& carrier);

// A built-in category's set made for the body of human model type `modelType` (its own feet on the
// floor and hip height), kept for the run; none for an unknown category or type.
plat::Asset<plat::AnimSet> humanClipsFor(const std::string& asset, int modelType);

}  // namespace content
