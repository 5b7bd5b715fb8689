/*
 * Supplies the hair rows and sprite names that the pickers and the icon atlases share, so both
 * sides spell each name the same way. A model type goes through an index table to its row, and
 * hairIcon turns row and slot number into a name.
 */
#include "pickers/head_prop_icons.h"

#include "platform/format.h"

namespace pickers {

// The order matters: hairRow addresses these rows by position. The table is built on the first
// call and lives until exit, so references into it stay valid.
const std::vector<HairRow>& hairRows() {
    static const std::vector<HairRow> rows = {
        {"Male_Standard_", 22, 0},   {"Female_Standard_", 40, 1}, {"Male_Shorty_", 7, 2},      {"Female_Shorty_", 24, 3},
        {"Tiny_", 29, 4},            {"Male_Superhero_", 13, 9},  {"Female_Superhero_", 9, 10}, {"Male_Bigman_", 6, 11},
        {"", 3, 23},
    };
    return rows;
}

const HairRow& hairRow(int modelType) {
    // Entry n is the row for model type n: type 9 gives row 5, "Male_Superhero_". Each row's own
    // modelType leads back to that row, which has to hold when rows are added or moved.
    static const int rowOfType[32] = {0, 1, 2, 3, 4, 4, 1, 1, 3, 5, 6, 7, 0, 1, 1, 0,
                                      0, 0, 6, 6, 5, 5, 5, 8, 8, 8, 8, 4, 4, 4, 5, 5};
    const std::vector<HairRow>& rows = hairRows();
    const bool known = modelType >= 0 && modelType < 32;
    return rows[static_cast<std::size_t>(known ? rowOfType[modelType] : 8)];
}

std::string hairIcon(const HairRow& row, int index) { return kHairIconBase + row.prefix + plat::format("{0:00}", index); }

// Numbers start at 0 in each group, giving 6 + 12 + 11 = 29 names.
std::vector<std::string> headPropPresetIcons() {
    std::vector<std::string> names;
    for (int i = 0; i < kGlassesSlots; ++i) names.push_back(kGlassesIcon + plat::format("{0:00}", i));
    for (int i = 0; i < kHairAcceSlots; ++i) names.push_back(kHairAcceIcon + plat::format("{0:00}", i));
    for (int i = 0; i < kShoeSlots; ++i) names.push_back(kShoeIcon + plat::format("{0:00}", i));
    return names;
}

}  // namespace pickers
