/*
 * Turns an object's category, type and id into an atlas and sprite name by searching the picker
 * catalogues. Models are matched by button number within chosen tabs, while a prop's sprite name
 * is put together from its tab's icon prefix and its number. A failed lookup ends in an empty
 * Portrait.
 */
#include "editor/object_list_icons.h"

#include "common/gesto_kinds.h"
#include "editor/gesto_main_manager.h"
#include "pickers/icon_atlases.h"
#include "pickers/picker_catalogue.h"
#include "platform/format.h"

namespace objectlist {
namespace {

// The model picker's tabs that hold each kind's buttons, and the button number of a type there.
constexpr int kHumanTabs[] = {0, 1, 2, 5};
constexpr int kAnimalTab = 3;
constexpr int kVehicleTab = 4;
constexpr int kHorseButton = 0;
constexpr int kDragonButton = 1;

// Tabs are searched in the order given and the first button with the number wins, so a number
// listed in two tabs takes its picture from the earlier one.
Portrait modelPortrait(std::initializer_list<int> tabs, int index) {
    const pickers::ModelCatalogue* models = pickers::modelCatalogue();
    if (!models) return {};
    for (int t : tabs) {
        if (t >= static_cast<int>(models->tabs.size())) continue;
        for (const pickers::ModelButtonRow& b : models->tabs[static_cast<std::size_t>(t)].buttons) {
            if (b.index == index) return {pickers::iconAtlas(pickers::IconAtlas::Models), b.portrait};
        }
    }
    return {};
}

Portrait propPortrait(int uniqueID, int index) {
    const gestoMainManager* m = gestoMainManager::instance.get();
    const gestoPropController* prop = m ? m->GetPropController(uniqueID).get() : nullptr;
    const pickers::PropCatalogue* props = pickers::propCatalogue();
    if (!prop || !props || prop->propCategory < 0 || prop->propCategory >= static_cast<int>(props->tabs.size())) return {};
    const pickers::PropTabRow& tab = props->tabs[static_cast<std::size_t>(prop->propCategory)];
    // Prop numbers start at 1 and run to the tab's count: with 12 props, 1 and 12 pass while 0 and
    // 13 give no picture.
    if (index < 1 || index > tab.props) return {};
    const pickers::IconAtlas atlas = tab.atlas == 2 ? pickers::IconAtlas::PresetIcons1 : pickers::IconAtlas::PresetIcons2;
    // The number is padded to two digits, so prop 7 asks for the icon prefix followed by 07.
    return {pickers::iconAtlas(atlas), tab.icon + plat::format("{0:00}", index)};
}

}  // namespace

Portrait portraitOf(int category, int modelType, int uniqueID) {
    switch (static_cast<ModelCategory>(category)) {
        case ModelCategory::eHuman: return modelPortrait({kHumanTabs[0], kHumanTabs[1], kHumanTabs[2], kHumanTabs[3]}, modelType);
        case ModelCategory::eProps: return propPortrait(uniqueID, modelType);
        case ModelCategory::eHorse: return modelPortrait({kAnimalTab}, kHorseButton);
        case ModelCategory::eDragon: return modelPortrait({kAnimalTab}, kDragonButton);
        // Dino buttons are numbered one above the type, so type 3 looks for button 4.
        case ModelCategory::eDino: return modelPortrait({kAnimalTab}, modelType + 1);
        case ModelCategory::eVehicle: return modelPortrait({kVehicleTab}, modelType);
        default: return {};
    }
}

}  // namespace objectlist
