// The XML table reader: row windows, member binding by name, and what a faulty table gives.
#include "shell/mono_xml_parser.h"
#include "shell/xml_records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The row type of most tests here. Expected rows are written in member order (index, name, weight,
// flag, tags), and a member that the table does not set keeps the default given here.
struct Probe {
    int index = 0;
    std::string name;
    float weight = 0;
    bool flag = false;
    // Not a type the reader converts; it is here so that a table naming it gives the log line for
    // an unsupported member.
    std::vector<int> tags;
    PLAT_FIELDS(Probe, index, name, weight, flag, tags)
    bool operator==(const Probe&) const = default;
};

// Found by GoogleTest through the type's namespace, so a failed comparison shows the values
// instead of raw bytes.
void PrintTo(const Probe& p, std::ostream* os) {
    *os << "{" << p.index << ", \"" << p.name << "\", " << p.weight << ", " << p.flag << "}";
}

// The search resumes one character after each match, so overlapping matches would count
// separately.
int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Fixture tables are found as files of the user data folder.
class XmlTableReader : public ::testing::Test {
protected:
    void SetUp() override { setenv("GESTO_DATA_DIR", GESTO_TEST_FIXTURES, 1); }
    void TearDown() override { unsetenv("GESTO_DATA_DIR"); }
};

// One table and what reading it has to give: the rows, and how many lines of each of the two log
// messages.
struct ReaderCase {
    const char* name;
    const char* table;
    bool caseSensitive;
    std::vector<Probe> rows;
    int errorLines;
    int unsupportedLines;
};

TEST_F(XmlTableReader, ReadsFixtureTables) {
    // In the rows column {} means no rows at all, while {{}} means one row left at its defaults,
    // as when no member name matches. After an error the rows read so far stay: in "bad_index" the
    // second row has its name but keeps index 0 and weight 0.
    const std::vector<ReaderCase> cases = {
        {"root row and nested row", "two_rows", false,
         {{3, "first & <one>", 1.5f, true, {}}, {-7, "second", -0.25f, false, {}}}, 0, 0},
        {"rows are runs of attributes, not elements", "window", false,
         {{1, "a", 0, false, {}}, {2, "b", 0, false, {}}, {3, "c", 0, false, {}}}, 0, 0},
        {"member names ignore case", "mixed_case", false, {{5, "upper", 2, true, {}}}, 0, 0},
        {"member names keep case when asked", "mixed_case", true, {{}}, 0, 0},
        {"unknown member skipped", "unknown_member", false, {{8, "kept", 4, false, {}}}, 0, 0},
        {"lower-case row end not counted", "lower_case_row", false, {{2, "two", 0, false, {}}}, 0, 0},
        {"later value of a name wins", "duplicate_member", false, {{1, "later", 0, false, {}}}, 0, 0},
        {"no row end tag", "no_row", false, {}, 0, 0},
        {"not well formed", "malformed", false, {}, 1, 0},
        {"element without attributes", "element_without_attributes", false, {}, 1, 0},
        {"non-numeric index stops the read", "bad_index", false,
         {{1, "one", 1, false, {}}, {0, "two", 0, false, {}}}, 1, 0},
        {"unsupported member type logged and skipped", "unsupported_member", false, {{1, "after", 0, false, {}}},
         0, 1},
        {"missing table", "no_such_table", false, {}, 1, 0},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const std::vector<Probe> rows = MonoXmlParser::Read<Probe>(c.table, c.caseSensitive, false);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rows, c.rows);
        // Both counts are checked for each table, so a case that expects 0 also fails when a good
        // table is reported.
        EXPECT_EQ(occurrences(log, "XmlParserXml: Error encountered: "), c.errorLines) << log;
        EXPECT_EQ(occurrences(log, "XmlParser: Field of type ["), c.unsupportedLines) << log;
    }
}

TEST_F(XmlTableReader, ParsesGivenTextAndEveryConversion) {
    struct Numbers {
        std::int16_t s16 = 0;
        std::int64_t s64 = 0;
        std::uint16_t u16 = 0;
        std::uint32_t u32 = 0;
        std::uint64_t u64 = 0;
        std::uint8_t u8 = 0;
        std::int8_t s8 = 0;
        char letter = 0;
        double wide = 0;
        PLAT_FIELDS(Numbers, s16, s64, u16, u32, u64, u8, s8, letter, wide)
    };
    // The values sit on a Row and its nested elements but form one row. They probe the edges of
    // the types: 4000000000 does not fit a signed 32-bit number, 18000000000000000000 does not fit
    // a signed 64-bit one, and 255, -128 and 65535 are limits. Spaces around a number and a
    // leading plus are accepted. The 8-bit integers are read as numbers, while a plain char takes
    // the letter itself.
    const std::string text = R"(<Row s16="-300"><C s64=" 9000000000 "/><C u16="+65535"/><C u32="4000000000"/>
        <C u64="18000000000000000000"/><C u8="255"/><C s8="-128"/><C letter="x"/><C wide="1e-3"/></Row>)";
    const auto rows = MonoXmlParser::ReadInternal<Numbers>(text, false, false, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].s16, -300);
    EXPECT_EQ(rows[0].s64, 9000000000);
    EXPECT_EQ(rows[0].u16, 65535);
    EXPECT_EQ(rows[0].u32, 4000000000u);
    EXPECT_EQ(rows[0].u64, 18000000000000000000u);
    EXPECT_EQ(rows[0].u8, 255);
    EXPECT_EQ(rows[0].s8, -128);
    EXPECT_EQ(rows[0].letter, 'x');
    EXPECT_DOUBLE_EQ(rows[0].wide, 0.001);
}

TEST_F(XmlTableReader, OutOfRangeValueStopsTheRead) {
    struct Small {
        std::uint8_t u8 = 0;
        std::string name;
        PLAT_FIELDS(Small, u8, name)
    };
    // Four ways to fail for an 8-bit unsigned member: above 255, below 0, no digits, and a
    // fraction.
    for (const char* value : {"256", "-1", "", "1.5"}) {
        SCOPED_TRACE(value);
        const std::string text = std::string(R"(<Row u8=")") + value + R"("><C name="n"/></Row>)";
        ::testing::internal::CaptureStderr();
        const auto rows = MonoXmlParser::ReadInternal<Small>(text, false, false, true);
        const std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(rows.size(), 1u);
        // The name follows the bad value in the text, so its default shows that the read stopped
        // there; the row that was begun is still returned.
        EXPECT_EQ(rows[0].name, "");
        EXPECT_EQ(occurrences(log, "XmlParserXml: Error encountered: "), 1) << log;
    }
}

TEST_F(XmlTableReader, DamagedTablesAreLoggedCappedAndStillRead) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<Probe> rows;
    };
    // T carries index 0 and the rows continue from 1, so the attribute numbered i holds the value
    // i. In all there are kMaxAttributes + 10 attributes, ten more than the cap.
    std::string many = "<T index=\"0\">";
    for (std::size_t i = 1; i < MonoXmlParser::kMaxAttributes + 10; ++i) many += "<Row index=\"" + std::to_string(i) + "\"/>";
    many += "</T>";
    const std::string longName(MonoXmlParser::kMaxAttributeBytes + 5, 'n');
    // In "uneven rows" three attributes meet two row ends, so each row gets a run of one: index 1,
    // then the name. The third, index 2, is left out. An overlong value is cut to
    // kMaxAttributeBytes and the row is kept.
    const std::vector<Case> cases = {
        {"uneven rows", R"(<T index="1"><Row name="a"/><Row index="2"/></T>)",
         {{1, "", 0, false, {}}, {0, "a", 0, false, {}}}},
        {"a value far too long", "<Row index=\"4\"><C name=\"" + longName + "\"/></Row>",
         {{4, longName.substr(0, MonoXmlParser::kMaxAttributeBytes), 0, false, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const auto rows = MonoXmlParser::ReadInternal<Probe>(c.text, false, false, true);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rows, c.rows);
        // Damage is reported once per table, however much of it is affected.
        EXPECT_EQ(occurrences(log, "is damaged"), 1) << log;
    }
    ::testing::internal::CaptureStderr();
    const auto capped = MonoXmlParser::ReadInternal<Probe>(many, false, false, true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(log, "is damaged"), 1);
    ASSERT_EQ(capped.size(), MonoXmlParser::kMaxAttributes - 1);
    // The first row holds the 0 from T, so kMaxAttributes - 1 rows run from 0 to kMaxAttributes -
    // 2.
    EXPECT_EQ(capped.back().index, static_cast<int>(MonoXmlParser::kMaxAttributes - 2));
}

}  // namespace
