/*
 * Turns the preset file into a checked table that lasts for the whole run. The first call of
 * groupPresetCategories reads and parses it, and later calls return the same list.
 * parseGroupPresets rejects the whole table when one category fails its checks, so callers get
 * either the full set or an empty list.
 */
#include "editor/group_presets.h"

#include "content/data_files.h"
#include "platform/format.h"
#include "platform/json.h"
#include "platform/log.h"

namespace {

constexpr const char* kFile = "groups/group_presets.json";
// Slot icons carry two digits.
constexpr int kMaxPresets = 99;

std::optional<GroupPresetTable> refuse(const std::string& source, const std::string& why) {
    plat::log::error("GroupPresets", source + ": " + why);
    return std::nullopt;
}

}  // namespace

std::optional<GroupPresetTable> parseGroupPresets(const std::string& text, const std::string& source) {
    std::optional<GroupPresetTable> table = plat::json::fromText<GroupPresetTable>(text);
    if (!table) return refuse(source, "not JSON");
    for (const GroupPresetInfo& c : table->categories) {
        if (c.name_Index < 0 || c.iconName.empty() || c.GetChildCount() > kMaxPresets)
            return refuse(source, "a category needs a caption, an icon prefix and at most 99 presets");
    }
    return table;
}

const std::vector<GroupPresetInfo>& groupPresetCategories() {
    // A failed load is kept too, as an empty list: later calls do not read the file again.
    static const std::vector<GroupPresetInfo> categories = [] {
        const std::optional<std::string> text = content::readDataFile(kFile);
        std::optional<GroupPresetTable> table = text ? parseGroupPresets(*text, kFile) : std::nullopt;
        return table ? std::move(table->categories) : std::vector<GroupPresetInfo>{};
    }();
    return categories;
}

std::string groupPresetIconName(const GroupPresetInfo& category, int slot) {
    // Slot 0 ends in 01 and slot 98 in 99, the last one that kMaxPresets lets through.
    return category.iconName + plat::format("{0:00}", slot + 1);
}
