/*
 * Loads the shipped part tables and checks their sizes, then damages one value at a time and
 * expects the parser to refuse the whole document.
 */
#include "content/part_tables.h"
#include "content/data_files.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

std::string shipped() { return content::readDataFile("parts/parts.json").value_or(""); }

TEST(PartTables, ShippedTablesHoldEveryCatalogue) {
    const content::PartTables* t = content::partTables();
    ASSERT_NE(t, nullptr);
    // Table indices run from 0 to 16, and costume scheme 6 reads the last one, so a shorter list
    // would break it.
    EXPECT_EQ(t->packagedTables.size(), 17u);
    EXPECT_EQ(t->eyeCells.size(), 9u);
    EXPECT_GE(t->handPropCount[0], 11);  // the armour pack replaces props 9 to 11
    EXPECT_EQ(t->propColours.size(), 16u);
    ASSERT_NE(t->costume(18), nullptr);
    EXPECT_TRUE(t->costume(18)->skirt);
    // A figure type without a costume yields null, so callers have to test the result before using
    // it.
    EXPECT_EQ(t->costume(0), nullptr);
}

TEST(PartTables, MalformedTablesAreRefused) {
    struct Case {
        const char* what;
        const char* pointer;  // JSON pointer of the value replaced
        nlohmann::json value;
    } cases[] = {
        {"hair counts for seven families", "/counts/hair", nlohmann::json::array({1, 1, 1, 1, 1, 1, 1})},
        {"a colour that is not #rrggbb", "/propColours/0", "red"},
        {"eight eye cells", "/eyeCells", nlohmann::json::array({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}})},
        {"a colour set of three", "/packagedTables/0/sets/0", nlohmann::json::array({"#000000", "#000000", "#000000"})},
        {"a costume without a type", "/costumes/0", nlohmann::json::object({{"version", 1}, {"family", 0}})},
        {"a preset joint angle of two numbers", "/presetCategories/0/presets/1/joints/Rot_LeftArm", nlohmann::json::array({0, 1})},
    };
    const nlohmann::json good = nlohmann::json::parse(shipped());
    // Proves that the undamaged document parses after a round trip through dump(); otherwise a
    // refusal below could have some other cause.
    ASSERT_TRUE(content::parsePartTables(good.dump()).has_value());
    for (const Case& c : cases) {
        // Works on a fresh copy, so that the faults of earlier cases do not add up.
        nlohmann::json bad = good;
        // Indexing by JSON pointer creates a member that does not exist instead of failing. A
        // pointer must therefore match the shipped layout, or the case adds a stray value and
        // damages nothing.
        bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
        EXPECT_FALSE(content::parsePartTables(bad.dump()).has_value()) << c.what;
    }
    // The first text is not JSON at all; the second is valid JSON but has an array where an object
    // is needed.
    EXPECT_FALSE(content::parsePartTables("{ not json").has_value());
    EXPECT_FALSE(content::parsePartTables("[]").has_value());
}

}  // namespace
