// head_prop_icons.h: the slots and icon names of the head-prop and shoe pickers. Hair styles
// depend on the figure's model type (its family's icon prefix and number of slots, slot 0 none);
// glasses, hair accessories and shoes have one set of slots for every figure. The icon step
// renders the same names from the real meshes.
#pragma once

#include <string>
#include <vector>

namespace pickers {

constexpr const char* kHairIconBase = "Img_GestoUI_Icon_Poseset_Hair_";
constexpr const char* kGlassesIcon = "Img_GestoUI_Icon_Prop_Glasses";
constexpr const char* kHairAcceIcon = "Img_GestoUI_Icon_Props_HairAcce_";
constexpr const char* kShoeIcon = "Img_GestoUI_Icon_Prop_shoe";
constexpr int kGlassesSlots = 6;
constexpr int kHairAcceSlots = 12;
constexpr int kShoeSlots = 11;

struct HairRow {
    std::string prefix;  // after kHairIconBase
    int slots = 0;       // slot 0 (none) included
    int modelType = 0;   // a model type that wears these styles
};

// The hair row of a model type (the last row for types that wear none or are unknown).
const HairRow& hairRow(int modelType);
const std::vector<HairRow>& hairRows();
// kHairIconBase + prefix + index in two digits.
std::string hairIcon(const HairRow& row, int index);
// The names the preset atlas holds for these pickers: glasses, hair accessories, shoes.
std::vector<std::string> headPropPresetIcons();

}  // namespace pickers
