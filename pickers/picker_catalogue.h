// picker_catalogue.h: the pickers' tables from data/pickers/: the model picker's buttons per tab
// and the props picker's tabs. A file that is missing or malformed, or a row out of range, is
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

// Read once and kept for the run.
const ModelCatalogue* modelCatalogue();
const PropCatalogue* propCatalogue();

// The same checks on text, for the tests; `source` names it in the message.
std::optional<ModelCatalogue> parseModelCatalogue(const std::string& text, const std::string& source);
std::optional<PropCatalogue> parsePropCatalogue(const std::string& text, const std::string& source);

}  // namespace pickers
