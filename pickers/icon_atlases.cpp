/*
 * Decides which sprite names belong in each icon atlas and hands out the atlases. iconNames
 * gathers the names from the catalogues and tables; iconAtlas loads an atlas on first request and
 * caches it. When the rendered atlas cannot be had, placeholder packs a plain mark under each of
 * the same names. A name left out of iconNames therefore has no placeholder either.
 */
#include "pickers/icon_atlases.h"

#include "content/anim_clips_catalogue.h"
#include "editor/group_presets.h"
#include "pickers/head_prop_icons.h"
#include "pickers/picker_catalogue.h"
#include "pickers/pose_library.h"
#include "platform/format.h"
#include "platform/log.h"

#include <array>
#include <filesystem>

namespace pickers {
namespace {

constexpr int kPlaceholderSize = 88;
// The shoulder-preset picker's icons live with the prop icons of atlas 2.
constexpr int kShoulderIcons = 15;
// Has to match the icon name and slot count of the shoulder-preset picker, whose slots ask for
// numbers 00 to 14.
constexpr const char* kShoulderIcon = "Img_GestoUI_Icon_Posepreset_Shoulder";

// Each mark is an 88 by 88 sprite with a rounded outline inset by 14, so the frame spans 14 to 74
// both ways.
plat::Asset<plat::Atlas> placeholder(IconAtlas which) {
    std::vector<plat::SpriteRecipe> recipes;
    for (const std::string& name : iconNames(which)) {
        recipes.push_back({name, kPlaceholderSize, kPlaceholderSize, [](plat::SpritePainter& p) {
                               const float s = static_cast<float>(kPlaceholderSize);
                               p.strokeRoundedRect({14, 14}, {s - 14, s - 14}, 8, 2, plat::Color(0.7f, 0.7f, 0.72f, 1.0f));
                           }});
    }
    return plat::Atlas::pack(recipes);
}

plat::Asset<plat::Atlas> load(IconAtlas which) {
    const std::string description = std::string(GESTO_BUILD_ICONS_DIR) + "/" + iconAtlasStem(which) + ".json";
    // A description that exists but yields no atlas ends in the placeholder too, just like an
    // absent one.
    if (std::filesystem::exists(description)) {
        if (plat::Asset<plat::Atlas> atlas = plat::Atlas::load(description)) return atlas;
    }
    plat::log::warning("Icons", description + " is missing: the pickers show placeholder icons");
    return placeholder(which);
}

}  // namespace

// PoseIcons is served by the default branch, so a new enumerator without its own case would read
// the pose atlas.
const char* iconAtlasStem(IconAtlas which) {
    switch (which) {
    case IconAtlas::Models: return "ModelIcons";
    case IconAtlas::PresetIcons1: return "PresetIcons1";
    case IconAtlas::HairIcons: return "HairIcons";
    case IconAtlas::GroupPresets: return "GroupPresetIcons";
    case IconAtlas::PresetIcons2: return "PresetIcons2";
    case IconAtlas::AnimationIcons: return "AnimationIcons";
    case IconAtlas::HandPropIcons: return "HandPropIcons";
    default: return "PoseIcons";
    }
}

// Most atlases have one source and return early; the two preset atlases run on to the prop tabs at
// the end. A catalogue that is unavailable contributes no names instead of failing.
std::vector<std::string> iconNames(IconAtlas which) {
    std::vector<std::string> names;
    if (which == IconAtlas::Models) {
        if (const ModelCatalogue* models = modelCatalogue()) {
            for (const ModelTabRow& tab : models->tabs) {
                for (const ModelButtonRow& b : tab.buttons) names.push_back(b.portrait);
            }
        }
        return names;
    }
    if (which == IconAtlas::PoseIcons) return poseIconNames();
    if (which == IconAtlas::HairIcons) {
        for (const HairRow& row : hairRows()) {
            // Starts at 1 because slot 0 means no hair and gets no picture here: a row of 22 slots
            // gives 21 names, 01 to 21.
            for (int i = 1; i < row.slots; ++i) names.push_back(hairIcon(row, i));
        }
        return names;
    }
    // No return here: the head-prop and shoe names come first, then the prop tabs and shoulder
    // icons are appended below.
    if (which == IconAtlas::PresetIcons1) names = headPropPresetIcons();
    if (which == IconAtlas::GroupPresets) {
        for (const GroupPresetInfo& category : groupPresetCategories()) {
            for (int s = 0; s < category.GetChildCount(); ++s) names.push_back(groupPresetIconName(category, s));
        }
        return names;
    }
    if (which == IconAtlas::HandPropIcons) {
        if (const HandPropCatalogue* hands = handPropCatalogue()) {
            for (std::size_t c = 0; c < hands->tabs.size(); ++c) {
                // Slot 0 is included, so a category with 4 props gives five names, 00 to 04.
                for (int i = 0; i < handPropSlots(static_cast<int>(c)); ++i) names.push_back(hands->tabs[c].icon + plat::format("{0:00}", i));
            }
        }
        return names;
    }
    if (which == IconAtlas::AnimationIcons) {
        if (const auto* categories = content::animationCategories()) {
            for (const content::AnimationCategoryRow& row : *categories)
                for (const std::string& clip : row.clipNames) names.push_back(plat::format(row.icon, clip));
        }
        return names;
    }
    // Only the two preset atlases get this far. The numbers are the atlas values used in the prop
    // catalogue: 2 for PresetIcons1, 3 for PresetIcons2.
    const int atlasIndex = which == IconAtlas::PresetIcons1 ? 2 : 3;
    if (const PropCatalogue* props = propCatalogue()) {
        for (const PropTabRow& tab : props->tabs) {
            if (tab.atlas != atlasIndex) continue;
            // Prop icons count from 1, so a tab with 3 props gives 01, 02 and 03.
            for (int i = 1; i <= tab.props; ++i) names.push_back(tab.icon + plat::format("{0:00}", i));
        }
    }
    if (which == IconAtlas::PresetIcons1) {
        for (int i = 0; i < kShoulderIcons; ++i) names.push_back(kShoulderIcon + plat::format("{0:00}", i));
    }
    return names;
}

plat::Asset<plat::Atlas> iconAtlas(IconAtlas which) {
    // One entry per IconAtlas value, indexed by the enumerator; adding an enumerator means
    // enlarging this array, or the access below runs past its end.
    static std::array<plat::Asset<plat::Atlas>, 8> atlases;
    plat::Asset<plat::Atlas>& atlas = atlases[static_cast<std::size_t>(which)];
    // A placeholder is cached like a loaded atlas, so icons that appear on disk later are not
    // picked up in the same run.
    if (!atlas) atlas = load(which);
    return atlas;
}

}  // namespace pickers
