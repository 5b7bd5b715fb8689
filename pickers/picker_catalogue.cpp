/*
 * Reads the picker tables from JSON data files and checks them before anything uses them. The
 * parse functions turn text into a table or refuse it with a logged reason; the accessors at the
 * end run them through loadOnce, which keeps the outcome. Callers get a pointer to a checked table
 * or null, so they must test for null but need not repeat the checks.
 */
#include "pickers/picker_catalogue.h"

#include "content/data_files.h"
#include "content/part_tables.h"
#include "platform/json.h"
#include "platform/log.h"

namespace pickers {
namespace {

constexpr int kModelTabs = 6;
constexpr int kPropTabs = 8;
constexpr int kHandPropTabs = 5;
// Icon numbers have two digits; an atlas index names one of the manager's four atlases.
constexpr int kMaxProps = 99;
constexpr int kAtlasCount = 4;

// Logs the reason with its source and returns an empty result, so a failed check can be a single
// return statement.
template <class T>
std::optional<T> refuse(const std::string& source, const std::string& why) {
    plat::log::error("Pickers", source + ": " + why);
    return std::nullopt;
}

// The static belongs to each combination of T and Parse, not to the file name: a second file with
// the same types would get the first file's table. Failure is kept as well, so a missing or
// refused file is read and logged once. The returned pointer stays valid until exit.
template <class T, class Parse>
const T* loadOnce(const char* file, Parse parse) {
    static const std::optional<T> table = [&]() -> std::optional<T> {
        const std::optional<std::string> text = content::readDataFile(file);
        if (!text) return refuse<T>(file, "missing");
        return parse(*text, file);
    }();
    return table ? &*table : nullptr;
}

}  // namespace

// One bad button refuses the whole catalogue, so no partly valid table gets out. A tab without
// buttons passes.
std::optional<ModelCatalogue> parseModelCatalogue(const std::string& text, const std::string& source) {
    std::optional<ModelCatalogue> table = plat::json::fromText<ModelCatalogue>(text);
    if (!table) return refuse<ModelCatalogue>(source, "not JSON");
    if (static_cast<int>(table->tabs.size()) != kModelTabs) return refuse<ModelCatalogue>(source, "needs six tabs");
    for (const ModelTabRow& tab : table->tabs) {
        for (const ModelButtonRow& b : tab.buttons) {
            if (b.index < 0 || b.portrait.empty()) return refuse<ModelCatalogue>(source, "a button needs an index and a portrait");
        }
    }
    return table;
}

std::optional<PropCatalogue> parsePropCatalogue(const std::string& text, const std::string& source) {
    std::optional<PropCatalogue> table = plat::json::fromText<PropCatalogue>(text);
    if (!table) return refuse<PropCatalogue>(source, "not JSON");
    if (static_cast<int>(table->tabs.size()) != kPropTabs) return refuse<PropCatalogue>(source, "needs eight tabs");
    for (const PropTabRow& tab : table->tabs) {
        // Each tab needs at least one prop; the upper bound keeps the last number within two
        // digits. With 99 props the icons run from 01 to 99, while 100 would be refused.
        if (tab.props < 1 || tab.props > kMaxProps || tab.atlas < 0 || tab.atlas >= kAtlasCount || tab.icon.empty() ||
            tab.slot.empty()) {
            return refuse<PropCatalogue>(source, "tab " + tab.icon + " needs 1 to 99 props, an atlas 0 to 3, an icon and a slot");
        }
    }
    return table;
}

// Holds no prop counts; handPropSlots takes those from the part tables.
std::optional<HandPropCatalogue> parseHandPropCatalogue(const std::string& text, const std::string& source) {
    std::optional<HandPropCatalogue> table = plat::json::fromText<HandPropCatalogue>(text);
    if (!table) return refuse<HandPropCatalogue>(source, "not JSON");
    if (static_cast<int>(table->tabs.size()) != kHandPropTabs) return refuse<HandPropCatalogue>(source, "needs five tabs");
    for (const HandPropTabRow& tab : table->tabs) {
        if (tab.icon.empty() || tab.caption < 0) return refuse<HandPropCatalogue>(source, "a tab needs a caption and an icon");
    }
    return table;
}

// The added slot is number 0, the empty hand: 4 props give 5 slots, 0 to 4. Missing part tables or
// a category out of range give 0, so a loop over the slots simply does not run.
int handPropSlots(int category) {
    const content::PartTables* parts = content::partTables();
    if (!parts || category < 0 || category >= static_cast<int>(parts->handPropCount.size())) return 0;
    return parts->handPropCount[static_cast<std::size_t>(category)] + 1;
}

// The parsers can also be called directly with any text; these accessors bind each one to its data
// file and read it on first use.
const ModelCatalogue* modelCatalogue() { return loadOnce<ModelCatalogue>("pickers/models.json", parseModelCatalogue); }
const PropCatalogue* propCatalogue() { return loadOnce<PropCatalogue>("pickers/props.json", parsePropCatalogue); }
const HandPropCatalogue* handPropCatalogue() {
    return loadOnce<HandPropCatalogue>("pickers/hand_props.json", parseHandPropCatalogue);
}

}  // namespace pickers
