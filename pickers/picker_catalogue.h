// picker_catalogue.h: the pickers' tables from data/pickers/: the model picker's buttons per tab,
// the props picker's tabs and the hand popup's hand-prop tabs. A file that is missing or malformed, or a row out of range, is
// reported once and gives no table (the picker then has nothing to show).
#pragma once

#include "platform/fields.h"

#include <optional>
#include <string>
#include <vector>

namespace pickers {

struct ModelButtonRow {
    int index = -1;
    int name = -1;
    std::string portrait;
    PLAT_FIELDS(ModelButtonRow, index, name, portrait)
};

struct ModelTabRow {
    std::vector<ModelButtonRow> buttons;
    PLAT_FIELDS(ModelTabRow, buttons)
};

struct ModelCatalogue {
    std::vector<ModelTabRow> tabs;  // the six tabs in order
    PLAT_FIELDS(ModelCatalogue, tabs)
};

struct PropTabRow {
    int caption = -1;
    std::string icon;
    int props = 0;
    int atlas = 2;
    std::string slot;
    int pack = -1;
    PLAT_FIELDS(PropTabRow, caption, icon, props, atlas, slot, pack)
};

struct PropCatalogue {
    std::vector<PropTabRow> tabs;  // the eight categories in order
    PLAT_FIELDS(PropCatalogue, tabs)
};

// One hand-prop tab of the hand popup, in hand-prop category order: its caption, the prefix of its
// icons (slot i shows prefix + i in two digits from the hand-prop icons) and the content pack its
// props need (-1: none).
struct HandPropTabRow {
    int caption = -1;
    std::string icon;
    int pack = -1;
    PLAT_FIELDS(HandPropTabRow, caption, icon, pack)
};

struct HandPropCatalogue {
    std::vector<HandPropTabRow> tabs;  // the five hand-prop categories in order
    PLAT_FIELDS(HandPropCatalogue, tabs)
};

// Read once and kept for the run.
const ModelCatalogue* modelCatalogue();
const PropCatalogue* propCatalogue();
const HandPropCatalogue* handPropCatalogue();
// The slots of a hand-prop category: slot 0 empties the hand, slot i holds prop i of the figure
// parts' hand props; 0 for a category the parts do not have.
int handPropSlots(int category);

// The same checks on text, for the tests; `source` names it in the message.
std::optional<ModelCatalogue> parseModelCatalogue(const std::string& text, const std::string& source);
std::optional<PropCatalogue> parsePropCatalogue(const std::string& text, const std::string& source);
std::optional<HandPropCatalogue> parseHandPropCatalogue(const std::string& text, const std::string& source);

}  // namespace pickers
