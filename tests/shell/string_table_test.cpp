// Language columns of the three text tables, the lookup by text id, and the shipped tables.
#include "shell/gesto_string_table.h"
#include "shell/mono_xml_parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// A row whose every column holds its own column name.
xmlSystemStrings namedSystemRow(int index) {
    xmlSystemStrings row;
    row.index = index;
    // Only members that are exactly std::string are written; the index keeps its value, so the row
    // can still be found by id. A lookup then returns the name of the column it read.
    plat::fields::forEach(row, [](const std::string& name, auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>) field = name;
    });
    return row;
}

// The same for the sign-in texts; there is no id to set because the test reads the column from the
// row directly.
xmlLogin namedLoginRow() {
    xmlLogin row;
    plat::fields::forEach(row, [](const std::string& name, auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>) field = name;
    });
    return row;
}

// The column name expected from each of the three tables for one language number. They are kept
// apart because the tables do not cover the same languages.
struct ColumnCase {
    int language;
    const char* system;
    const char* login;
    const char* privacy;
};

// Checks the number-to-column mapping, including the fallback to English. Language 3 reads
// str_cn_kan in the first two tables but str_en in the privacy policy, and 16 has its own column
// only in the system table. The numbers -1 and 17 lie outside the range and give English in all
// three.
TEST(StringTable, LanguageSelectsColumn) {
    const std::vector<ColumnCase> cases = {
        {0, "str_kr", "str_kr", "str_kr"},
        {1, "str_en", "str_en", "str_en"},
        {2, "str_jp", "str_jp", "str_jp"},
        {3, "str_cn_kan", "str_cn_kan", "str_en"},
        {4, "str_cn_simp", "str_cn_simp", "str_en"},
        {5, "str_id", "str_id", "str_en"},
        {6, "str_ru", "str_ru", "str_en"},
        {7, "str_de", "str_de", "str_en"},
        {8, "str_es", "str_es", "str_en"},
        {9, "str_pt", "str_pt", "str_en"},
        {10, "str_en", "str_en", "str_en"},
        {11, "str_fr", "str_fr", "str_en"},
        {12, "str_vi", "str_vi", "str_en"},
        {13, "str_ar", "str_ar", "str_en"},
        {14, "str_Finnish", "str_Finnish", "str_en"},
        {15, "str_Hu", "str_Hu", "str_en"},
        {16, "str_IT", "str_en", "str_en"},
        {17, "str_en", "str_en", "str_en"},
        {-1, "str_en", "str_en", "str_en"},
    };
    const std::vector<xmlSystemStrings> table = {namedSystemRow(7)};
    const xmlLogin login = namedLoginRow();
    // Filled by hand with the three columns the expectations name; a language with no column of
    // its own here has to land on str_en.
    xmlPrivacyPolicy privacy;
    privacy.str_kr = "str_kr";
    privacy.str_en = "str_en";
    privacy.str_jp = "str_jp";
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(gestoStringTable::GetXmlString(table, c.language, 7), c.system);
        // loginColumn returns a pointer to a member, which is applied to the row here;
        // privacyPolicyColumn works the same way.
        EXPECT_EQ(login.*gestoStringTable::loginColumn(c.language), c.login);
        EXPECT_EQ(privacy.*gestoStringTable::privacyPolicyColumn(c.language), c.privacy);
    }
}

TEST(StringTable, LookupTakesFirstRowOfAnIdAndGivesEmptyForMissingIds) {
    // Id 2 is there twice, and the two rows get different English texts below so that the result
    // shows which one was taken.
    std::vector<xmlSystemStrings> table = {namedSystemRow(1), namedSystemRow(2), namedSystemRow(2)};
    table[1].str_en = "first";
    table[2].str_en = "second";
    // An empty translation stays empty: the lookup does not fall back to English for a row that
    // exists.
    table[0].str_jp.clear();
    EXPECT_EQ(gestoStringTable::GetXmlString(table, 1, 2), "first");
    EXPECT_EQ(gestoStringTable::GetXmlString(table, 2, 1), "");
    // Runs one step past both ends of the language range, so the fallback column is covered for a
    // missing id as well.
    for (int language = -1; language <= 17; ++language) EXPECT_EQ(gestoStringTable::GetXmlString(table, language, 3), "");
    EXPECT_EQ(gestoStringTable::GetXmlString({}, 1, 1), "");
}

// Collects the format placeholders of a text. A multiset keeps repeats but no order, so "{1} of
// {0}" matches "{0} of {1}", while a text that uses {0} twice differs from one that uses it once.
std::multiset<std::string> placeholders(const std::string& text) {
    // Matches digits in braces with an optional format part. The whole match is kept, so {0} and
    // {0:N2} count as different, and {name} is not a placeholder.
    static const std::regex pattern(R"(\{\d+(:[^}]*)?\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The shipped tables read through the shipped data folder, as the app reads them.
class ShippedTables : public ::testing::Test {
protected:
    // The last argument replaces a value that is already set, so the tests read the source data
    // folder whatever the environment says.
    void SetUp() override { setenv("GESTO_SHIPPED_DIR", GESTO_SOURCE_DATA_DIR, 1); }
    void TearDown() override { unsetenv("GESTO_SHIPPED_DIR"); }

    // Every text column set, and each translation keeps the English text's placeholders.
    template <class Row>
    static void expectComplete(const Row& row, const std::string& where) {
        const auto english = placeholders(row.str_en);
        // forEach is given a row it may write to, hence the cast; the lambda only reads the
        // fields.
        plat::fields::forEach(const_cast<Row&>(row), [&](const std::string& name, auto& field) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>) {
                EXPECT_FALSE(field.empty()) << where << " " << name;
                // The English column is compared with itself here, which holds trivially; for the
                // other columns a lost, added or changed placeholder fails.
                EXPECT_EQ(placeholders(field), english) << where << " " << name << ": " << field;
            }
        });
    }
};

TEST_F(ShippedTables, UiStringsAreCompleteWithUniqueIds) {
    ::testing::internal::CaptureStderr();
    const auto rows = MonoXmlParser::Read<xmlSystemStrings>("xmlData/StringAll", false, false);
    // The reader reports faults on stderr, so the read has to be silent, not merely give rows.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Without a lower bound an empty result would pass, since the loop below would check nothing.
    ASSERT_GT(rows.size(), 100u);
    std::set<int> ids;
    for (const xmlSystemStrings& row : rows) {
        // The lookup takes the first row of an id, so the text of a second row with the same id
        // could never be shown.
        EXPECT_TRUE(ids.insert(row.index).second) << "duplicate id " << row.index;
        expectComplete(row, "id " + std::to_string(row.index));
    }
}

TEST_F(ShippedTables, SignInGuideAndPrivacyPolicyHaveRowZero) {
    ::testing::internal::CaptureStderr();
    const auto guide = MonoXmlParser::Read<xmlLogin>("xmlData/Serverguide", false, false);
    const auto policy = MonoXmlParser::Read<xmlPrivacyPolicy>("xmlData/PrivacyPolicy", false, false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Exactly one row each, and ASSERT because row 0 is indexed below.
    ASSERT_EQ(guide.size(), 1u);
    ASSERT_EQ(policy.size(), 1u);
    expectComplete(guide[0], "sign-in guide");
    expectComplete(policy[0], "privacy policy");
}

}  // namespace
