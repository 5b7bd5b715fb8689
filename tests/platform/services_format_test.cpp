/*
 * Compares text conversions with fixed expected strings: number formatting, parsing, time
 * patterns, name helpers, Base64 and URL escaping. The calls work on their arguments alone, so the
 * tests need no fixture and no order. Tables hold the ordinary cases and the rejected input, while
 * cases with a reason of their own stand alone.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <ctime>

namespace plat {
namespace {

struct FormatCase {
    std::string expected;
    std::string actual;
};

TEST(Format, CompositeTable) {
    // Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 0.375 gives 0.38.
    // Zeros in a pattern set a minimum width, so 100 is not cut by two of them, and the sign is
    // not counted. A placeholder that is malformed, or has no argument, is copied through
    // unchanged, while doubled braces become single ones.
    const FormatCase cases[] = {
        {"7", format("{0}", 7)},
        {"0.1", format("{0}", 0.1f)},
        {"0.1", format("{0}", 0.1)},
        {"05", format("{0:00}", 5)},
        {"100", format("{0:00}", 100)},
        {"-05", format("{0:00}", -5)},
        {"007", format("{0:000}", 7)},
        {"007", format("{0:D3}", 7)},
        {"03", format("{0:00}", 2.6f)},
        {"02", format("{0:00}", 2.5)},
        {"0.10", format("{0:F2}", 0.1)},
        {"2", format("{0:F0}", 2.5)},
        {"4", format("{0:F0}", 3.5)},
        {"0.38", format("{0:f2}", 0.375)},
        {"1.50", format("{0:F2}", 1.5f)},
        {"5.00", format("{0:F2}", 5)},
        {"1,234.50", format("{0:N2}", 1234.5)},
        {"0.10", format("{0:N2}", 0.1)},
        {"-1,234,567", format("{0:N0}", -1234567)},
        {"999", format("{0:N0}", 999)},
        {"True False", format("{0} {1}", true, false)},
        {"b a b", format("{1} {0} {1}", "a", std::string("b"))},
        {"{0} }", format("{{0}} }}", 1)},
        {"{1} {x} {0 {0:Q} {0:} x}", format("{1} {x} {0 {0:Q} {0:} x}", 1)},
        {"{0}", format("{0}")},
        {"-1", toString(-1)},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(c.expected, c.actual);
}

TEST(Format, FixedRoundsExactBinaryValueTiesToEven) {
    EXPECT_EQ("0.12", format("{0:F2}", 0.125));  // exactly representable: tie goes to even
    EXPECT_EQ("1.00", format("{0:F2}", 1.005f));  // the float lies just below 1.005
    EXPECT_EQ("2.67", format("{0:F2}", 2.675));   // so does the double
    EXPECT_EQ("1.01", format("{0:F2}", 1.0051f));
    EXPECT_EQ("0", format("{0:F0}", 0.5));
    EXPECT_EQ("2", format("{0:F0}", 1.5));
}

TEST(Format, ParseInvariantNumbers) {
    EXPECT_EQ(42, parseInt("42"));
    EXPECT_EQ(-7, parseInt("-7"));
    EXPECT_EQ(3, parseInt("+3"));
    // The whole text has to be a number: no blanks, separators, fractions or second sign.
    // 2147483648 is one more than a 32-bit int can hold and is refused instead of wrapping.
    for (const char* bad : {"", "+", "4 2", " 1", "1.0", "2147483648", "0x10", "1,000", "++1"}) {
        EXPECT_FALSE(parseInt(bad)) << bad;
    }
    EXPECT_EQ(1.5f, parseFloat("1.5"));
    EXPECT_EQ(-0.25f, parseFloat("-0.25"));
    EXPECT_EQ(1e3f, parseFloat("1e3"));
    // Infinity and NaN are refused as words, and 1e99 because it exceeds the range of a float.
    for (const char* bad : {"", "1,5", "1.5x", "inf", "nan", "1e99", " 1"}) EXPECT_FALSE(parseFloat(bad)) << bad;
}

TEST(Format, LocalTimePatterns) {
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    // Months count from zero here, so 2 is March and prints as 03 or 3.
    tm.tm_mon = 2;
    tm.tm_mday = 7;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 3;
    // Lets mktime decide whether daylight saving applies. Since it reads the fields as local time,
    // the expected text is the same in every time zone.
    tm.tm_isdst = -1;
    auto time = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    EXPECT_EQ("2024-03-07. 09:05", formatLocalTime("yyyy-MM-dd. HH:mm", time));
    EXPECT_EQ("3/7 9:5:3", formatLocalTime("M/d H:m:s", time));
    // Quoted text is copied literally; without the quotes its letters could be taken for pattern
    // letters. The line break passes through as well.
    EXPECT_EQ("at 09\n03", formatLocalTime("'at' HH\nss", time));
}

TEST(Format, NameHelpers) {
    EXPECT_TRUE(contains("Shoes_Male", "Male"));
    EXPECT_FALSE(contains("Shoes_Male", "male"));
    EXPECT_TRUE(startsWith("props/shoe", "props/"));
    EXPECT_FALSE(equals("a", "A"));
    EXPECT_TRUE(equalsIgnoreCase("Props/Shoe", "pROPS/sHOE"));
    EXPECT_FALSE(equalsIgnoreCase("\xc3\x84", "\xc3\xa4"));  // ASCII only
    EXPECT_EQ("props/shoe\xc3\x84", toLowerAscii("Props/SHOE\xc3\x84"));
    EXPECT_EQ("a-b-c", replaceAll("a..b..c", "..", "-"));
    // An empty search text matches at every position without advancing, so the input is returned
    // as it is.
    EXPECT_EQ("aaa", replaceAll("aaa", "", "x"));
    // Matches do not overlap and replaced text is not searched again: four letters hold two pairs.
    EXPECT_EQ("xx", replaceAll("aaaa", "aa", "x"));
}

TEST(Format, Base64) {
    // One byte "f" is 01100110: the first six bits give 25, Z, the rest padded with zeros gives
    // 32, g, and two signs fill the group. The last row reaches the slash of the standard
    // alphabet.
    const std::pair<std::string, std::string> table[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
    };
    for (const auto& [plain, coded] : table) {
        Bytes bytes(plain.begin(), plain.end());
        EXPECT_EQ(coded, base64Encode(bytes));
        EXPECT_EQ(bytes, base64Decode(coded));
    }
    // Decoding is strict: missing or excess padding, blanks, stray characters and the URL alphabet
    // with - and _ each give no value.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!", "Zm 9v", "-_4="}) EXPECT_FALSE(base64Decode(bad)) << bad;
}

TEST(Format, EscapeUrl) {
    // A blank becomes a plus, so a real plus must be escaped as %2b below to stay distinguishable.
    EXPECT_EQ("a+b", escapeUrl("a b"));
    EXPECT_EQ("%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60",
              escapeUrl("@&;:<>=?\"'/\\!#%+$,{}|^[]`"));
    // Escaping works byte by byte with lower-case hex, so the two UTF-8 bytes of one letter give
    // two escapes.
    EXPECT_EQ("%0a%7f%c3%a4", escapeUrl("\n\x7f\xc3\xa4"));
    EXPECT_EQ("aZ09-_.~*()", escapeUrl("aZ09-_.~*()"));
}

}  // namespace
}  // namespace plat
