/*
 * Checks that structs listing their fields with PLAT_FIELDS survive the trip to JSON text and
 * back, first in memory and then on disk. The Json tests turn Pose into text, compare it letter by
 * letter, and feed back damaged or odd text to see which fields keep their defaults. The Records
 * tests use a fixture that points GESTO_DATA_DIR at a new temp folder before each test, so saved
 * records and hand-written files meet in the same place. A failed read is expected as an empty
 * optional, while a bad field inside readable text costs that field alone.
 */
#include "platform/files.h"
#include "platform/json.h"
#include "platform/records.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace plat {
namespace {

// Written as its number: Right appears as "side":1 in the expected text.
enum class Side { Left = 0, Right = 1 };

struct Joint {
    std::string name;
    Vec3 angles{0, 0, 0};
    // The order of the names here is the order of the keys in the written text.
    PLAT_FIELDS(Joint, name, angles)
    bool operator==(const Joint&) const = default;
};

// Several defaults are not zero (id -1, scale 1, weight 0.5, title "untitled"), so a test can tell
// a field left alone from one overwritten with zero.
struct Pose {
    bool locked = false;
    int id = -1;
    std::int64_t stamp = 0;
    float scale = 1.0f;
    double weight = 0.5;
    std::string title = "untitled";
    std::optional<std::string> note;
    Side side = Side::Left;
    Vec2 offset{0, 0};
    Vec4 extra{0, 0, 0, 0};
    Quat rotation = identityQuat();
    Color tint;
    Joint root;
    std::vector<Joint> joints;
    std::vector<int> tags;
    PLAT_FIELDS(Pose, locked, id, stamp, scale, weight, title, note, side, offset, extra, rotation, tint, root, joints,
                tags)
    bool operator==(const Pose&) const = default;
};

// Shares the field name id with Pose, so a mix-up of the two types has to be caught by the
// record's header and not by its fields.
struct Other {
    int id = 0;
    PLAT_FIELDS(Other, id)
};

Pose samplePose() {
    Pose p;
    p.locked = true;
    p.id = 42;
    p.stamp = 1'700'000'000'123;
    // 0.1 and one third have no exact binary form, and the title below holds Korean letters and
    // quotes, so the round trip also covers number precision and escaping.
    p.scale = 0.1f;
    p.weight = 1.0 / 3.0;
    p.title = "저장 \"1\"";
    p.note = "n";
    p.side = Side::Right;
    p.offset = {1.5f, -2};
    p.extra = {1, 2, 3, 4};
    p.rotation = quatXYZW(0.1f, 0.2f, 0.3f, 0.9f);
    p.tint = {0.25f, 0.5f, 0.75f, 1};
    p.root = {"Hips", {10, 20, 30}};
    p.joints = {{"Spine", {1, 2, 3}}, {"Head", {0.3f, 0, 0}}};
    p.tags = {3, 1, 2};
    return p;
}

TEST(Json, WritesCompactDeclaredOrderAndReadsBack) {
    Pose p = samplePose();
    std::string text = json::toText(p);
    // The float prints as 0.1 and not as the longer digits of its double value. Whole floats keep
    // ".0" while ints have none.
    EXPECT_EQ(
        "{\"locked\":true,\"id\":42,\"stamp\":1700000000123,\"scale\":0.1,\"weight\":0.3333333333333333,"
        "\"title\":\"저장 \\\"1\\\"\",\"note\":\"n\",\"side\":1,\"offset\":[1.5,-2.0],\"extra\":[1.0,2.0,3.0,4.0],"
        "\"rotation\":[0.1,0.2,0.3,0.9],\"tint\":[0.25,0.5,0.75,1.0],\"root\":{\"name\":\"Hips\",\"angles\":[10.0,"
        "20.0,30.0]},\"joints\":[{\"name\":\"Spine\",\"angles\":[1.0,2.0,3.0]},{\"name\":\"Head\",\"angles\":[0.3,"
        "0.0,0.0]}],\"tags\":[3,1,2]}",
        text);
    // Compares with an optional, so a failed parse fails here too.
    EXPECT_EQ(p, json::fromText<Pose>(text));
}

TEST(Json, NullsAndNonFiniteValues) {
    Pose p;
    // JSON has no infinity, so it is written as null, and null on reading leaves the default 1.0f.
    p.scale = std::numeric_limits<float>::infinity();
    std::string text = json::toText(p);
    EXPECT_NE(text.find("\"scale\":null"), std::string::npos);
    EXPECT_NE(text.find("\"note\":null"), std::string::npos);
    std::optional<Pose> back = json::fromText<Pose>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(1.0f, back->scale);
    EXPECT_FALSE(back->note);
}

TEST(Json, MissingWrongTypedAndUnknownFieldsKeepDefaults) {
    // One bad field must not spoil its neighbours: scale takes the integer 2, and root.angles is
    // read although the name beside it is a number.
    std::optional<Pose> p = json::fromText<Pose>(
        "{\"id\":\"7\",\"scale\":2,\"title\":null,\"unknown\":{\"deep\":[1]},\"offset\":[1],\"side\":1.5,"
        "\"root\":{\"name\":5,\"angles\":[1,2,3]},\"tags\":[1,\"x\",3],\"locked\":1,\"stamp\":1e3,"
        "\"joints\":{\"name\":\"x\"}}");
    ASSERT_TRUE(p);
    Pose defaults;
    EXPECT_EQ(defaults.id, p->id);
    EXPECT_EQ(2.0f, p->scale);
    EXPECT_EQ("untitled", p->title);
    // A list of the wrong length is refused whole; the 1 does not reach offset.x.
    EXPECT_EQ(defaults.offset, p->offset);
    EXPECT_EQ(Side::Left, p->side);
    EXPECT_EQ("", p->root.name);
    EXPECT_EQ(Vec3(1, 2, 3), p->root.angles);
    // A wrong element keeps its place as 0 instead of being dropped, so the 3 stays at index 2.
    EXPECT_EQ((std::vector<int>{1, 0, 3}), p->tags);
    EXPECT_FALSE(p->locked);
    // 1e3 is a whole number in floating form, which an integer field does not take.
    EXPECT_EQ(0, p->stamp);
    EXPECT_TRUE(p->joints.empty());
    // 2^32 does not fit an int. Cutting off the high bits would give 0, so the expected -1 shows
    // the value was refused.
    EXPECT_EQ(defaults.id, json::fromText<Pose>("{\"id\":4294967296}")->id);
    // Fits a double but lies far above the largest float, about 3.4e38.
    EXPECT_EQ(1.0f, json::fromText<Pose>("{\"scale\":1e300}")->scale);
}

TEST(Json, TextThatIsNotJson) {
    // The text must be JSON to its end: "[1] x" fails although its first part would parse alone.
    for (const char* bad : {"", "{", "{\"id\":1,}", "nul", "{'id':1}", "[1] x"}) EXPECT_FALSE(json::fromText<Pose>(bad)) << bad;
    std::optional<json::Value> v = json::parse("{\"b\":[1,{\"c\":null}],\"a\":true}");
    ASSERT_TRUE(v);
    // "b" stays before "a": keys keep the order of the source and are not sorted.
    EXPECT_EQ("{\"b\":[1,{\"c\":null}],\"a\":true}", json::dump(*v));
}

class Records : public ::testing::Test {
protected:
    // The folder member is built before SetUp runs, so its path exists by now. The 1 overwrites a
    // value inherited from the environment.
    void SetUp() override { setenv("GESTO_DATA_DIR", folder.path().c_str(), 1); }
    void TearDown() override { unsetenv("GESTO_DATA_DIR"); }
    void writeFile(const std::string& name, const std::string& text) {
        // Goes round records::save, so a test can plant any header or none.
        ASSERT_TRUE(files::writeAllBytes(folder.file(name), Bytes(text.begin(), text.end())));
    }
    test::TempFolder folder;
};

TEST_F(Records, SaveLoadRoundTripAndReplace) {
    EXPECT_FALSE(records::exists("slot1"));
    EXPECT_FALSE(records::load<Pose>("slot1"));
    Pose p = samplePose();
    ASSERT_TRUE(records::save("slot1", p));
    EXPECT_TRUE(records::exists("slot1"));
    EXPECT_EQ(p, records::load<Pose>("slot1"));
    p.id = 7;
    ASSERT_TRUE(records::save("slot1", p));
    EXPECT_EQ(7, records::load<Pose>("slot1")->id);
    EXPECT_FALSE(files::exists(folder.file("slot1.tmp")));
}

TEST_F(Records, HeaderMustNameTheTypeAndVersion) {
    ASSERT_TRUE(records::save("other", Other{5}));
    EXPECT_FALSE(records::load<Pose>("other"));
    EXPECT_EQ(5, records::load<Other>("other")->id);
    // The header differs from the accepted one in "partial" by its version alone.
    writeFile("old", "{\"record\":\"Other\",\"version\":2,\"fields\":{\"id\":1}}");
    writeFile("bare", "{\"id\":1}");
    writeFile("garbage", "\x01\x02{{");
    writeFile("partial", "{\"record\":\"Other\",\"version\":1,\"fields\":{\"extra\":1}}");
    EXPECT_FALSE(records::load<Other>("old"));
    EXPECT_FALSE(records::load<Other>("bare"));
    EXPECT_FALSE(records::load<Other>("garbage"));
    // A right header is enough to load: the unknown field is skipped and id keeps its default 0.
    EXPECT_EQ(0, records::load<Other>("partial")->id);
}

TEST_F(Records, OversizedFilesAreRefused) {
    std::string text = "{\"record\":\"Other\",\"version\":1,\"fields\":{\"id\":1}}";
    // Trailing spaces keep the JSON valid, so being one byte too long is the only reason left to
    // refuse it.
    text.resize(records::kMaxFileSize + 1, ' ');
    writeFile("huge", text);
    EXPECT_FALSE(records::load<Other>("huge"));
}

TEST_F(Records, DeepNestingIsRefusedAndSaneNestingLoads) {
    // The brackets sit inside two objects, so the text is depth + 2 levels deep; kMaxDepth - 3
    // gives kMaxDepth - 1.
    const auto nested = [](std::size_t depth) {
        return "{\"record\":\"Other\",\"version\":1,\"fields\":{\"id\":3,\"deep\":" + std::string(depth, '[') +
               std::string(depth, ']') + "}}";
    };
    writeFile("deep", nested(200000));
    writeFile("sane", nested(json::kMaxDepth - 3));
    EXPECT_FALSE(records::load<Other>("deep"));
    ASSERT_TRUE(records::load<Other>("sane"));
    EXPECT_EQ(3, records::load<Other>("sane")->id);
    // The outer list adds one level to kMaxDepth brackets, which is one too many.
    EXPECT_FALSE(json::parse("[\"[[[[\"," + std::string(json::kMaxDepth, '[') + std::string(json::kMaxDepth, ']') + "]"));
    // Brackets inside a string are not nesting, and the escaped quote does not end the string.
    EXPECT_TRUE(json::parse("[\"" + std::string(1000, '[') + "\\\"\"]"));
}

TEST_F(Records, NamesWithSeparatorsOrDotsAreRefused) {
    // "x..y" is refused as well, although it holds no separator; the single dot in "slot.v2" below
    // is fine.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "x..y", "/tmp/x"}) {
        EXPECT_FALSE(records::save(bad, Other{1})) << bad;
        EXPECT_FALSE(records::exists(bad)) << bad;
        EXPECT_FALSE(records::load<Other>(bad)) << bad;
    }
    EXPECT_TRUE(records::save("slot.v2", Other{1}));
}

}  // namespace
}  // namespace plat
