/*
 * Checks two ways of getting content: resources registered or shipped under a path, and entries
 * packed into one bundle file. Registered builders and decoders, as well as the shipped folder
 * variable, are state of the whole process, so the resource tests use distinct paths. The bundle
 * fixture writes a good file and keeps its bytes; tests then open it directly, or write a damaged
 * copy over it first. Opening validates the structure, while payload checksums and types are
 * checked when an entry is asked for.
 */
#include "platform/content.h"
#include "platform/files.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace plat {
namespace {

struct Shape {
    std::string name;
};
// Has no builder or decoder here; it serves as the wrong type to ask for.
struct Sound {};

TEST(Content, ResourcesByPathAreLazyCachedCaseInsensitiveAndTyped) {
    int builds = 0;
    content::registerBuilder<Shape>("props/shoe/Shoes_Male_Shorty05", [&] {
        ++builds;
        return std::make_shared<Shape>(Shape{"shoe"});
    });
    // Registering alone must not build; the first load does, and the second spelling then gets the
    // same object from the cache.
    EXPECT_EQ(0, builds);
    Asset<Shape> a = content::load<Shape>("props/shoe/Shoes_Male_Shorty05");
    Asset<Shape> b = content::load<Shape>("PROPS/SHOE/shoes_male_shorty05");
    ASSERT_TRUE(a);
    EXPECT_EQ("shoe", a->name);
    EXPECT_EQ(a, b);
    EXPECT_EQ(1, builds);
    // The path exists but holds another type, so the result is empty instead of a wrongly cast
    // object.
    EXPECT_FALSE(content::load<Sound>("props/shoe/Shoes_Male_Shorty05"));
    EXPECT_FALSE(content::load<TextResource>("props/shoe/Shoes_Male_Shorty05"));
    EXPECT_FALSE(content::load<Shape>("props/shoe/missing"));
}

TEST(Content, PathsDifferingOnlyInCaseAreRefused) {
    content::registerBuilder<Shape>("props/hat/Cap", [] { return std::make_shared<Shape>(Shape{"first"}); });
    ::testing::internal::CaptureStderr();
    // This spelling folds to the same lookup key as the first. The newcomer is dropped with a
    // message naming it, and the first builder stays in force.
    content::registerBuilder<Shape>("props/hat/cap", [] { return std::make_shared<Shape>(Shape{"second"}); });
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("props/hat/cap"), std::string::npos) << log;
    ASSERT_TRUE(content::load<Shape>("PROPS/HAT/CAP"));
    EXPECT_EQ("first", content::load<Shape>("props/hat/cap")->name);
    // The exact spelling counts as a replacement. It also has to discard the cached asset, since
    // "first" was already loaded above.
    content::registerBuilder<Shape>("props/hat/Cap", [] { return std::make_shared<Shape>(Shape{"replaced"}); });
    EXPECT_EQ("replaced", content::load<Shape>("props/hat/Cap")->name);
}

TEST(Content, TextResourcesFromShippedFolderAndRegisteredFiles) {
    test::TempFolder shipped;
    ASSERT_TRUE(files::createDirectories(shipped.file("xmlData")));
    const std::string table = "<texts><text id=\"1\">저장</text></texts>";
    ASSERT_TRUE(files::writeAllBytes(shipped.file("xmlData/StringAll.xml"), Bytes(table.begin(), table.end())));
    ASSERT_TRUE(files::writeAllBytes(shipped.file("notes.txt"), Bytes{'h', 'i'}));
    // Set only after the files are written. The variable holds for the whole process and is
    // cleared at the end so later tests do not look in this folder.
    setenv("GESTO_SHIPPED_DIR", shipped.path().c_str(), 1);

    // Shipped text is addressed without its extension and in any case: this finds
    // xmlData/StringAll.xml. Giving the extension, or a path that climbs out with "..", finds
    // nothing.
    Asset<TextResource> strings = content::load<TextResource>("xmldata/stringall");
    ASSERT_TRUE(strings);
    EXPECT_EQ(table, strings->text);
    EXPECT_EQ(strings, content::load<TextResource>("xmlData/StringAll"));
    EXPECT_FALSE(content::load<TextResource>("xmlData/StringAll.xml"));
    EXPECT_FALSE(content::load<TextResource>("../xmlData/StringAll"));
    EXPECT_FALSE(content::load<TextResource>("xmlData/Missing"));

    // A registered file gets a path unrelated to its place on disk, here a tables folder that does
    // not exist.
    content::registerFile("tables/Notes", shipped.file("notes.txt"));
    Asset<TextResource> notes = content::load<TextResource>("Tables/notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ("hi", notes->text);
    unsetenv("GESTO_SHIPPED_DIR");
}

constexpr std::uint32_t kShapeTag = 7;
constexpr std::uint32_t kUnknownTag = 99;

class Bundle : public ::testing::Test {
protected:
    void SetUp() override {
        // The decoder turns the payload bytes into the name, so a test can tell from the name
        // which payload it was given.
        ContentBundle::registerDecoder<Shape>(kShapeTag, [](const Bytes& b) {
            return std::make_shared<Shape>(Shape{std::string(b.begin(), b.end())});
        });
        // The entries cover mixed case, a tag without a decoder and an empty payload. Their order
        // matters: listing and first-match searches follow it, and the empty one comes last.
        ASSERT_TRUE(ContentBundle::write(path, {{"Props/Shoe.mesh", kShapeTag, {'s', 'h', 'o', 'e'}},
                                                {"props/Hat.mesh", kShapeTag, {'h', 'a', 't'}},
                                                {"sounds/Click.ogg", kUnknownTag, {1, 2, 3}},
                                                {"empty.bin", kUnknownTag, {}}}));
        original = *files::readAllBytes(path);
    }

    // The assertion returns from this helper only, so a failed write is reported but the calling
    // test goes on.
    void rewrite(const Bytes& b) { ASSERT_TRUE(files::writeAllBytes(path, b)); }

    // Must stay above the path, whose initializer uses it; members are initialized in the order
    // they are declared.
    test::TempFolder folder;
    std::string path = folder.file("base.bundle");
    Bytes original;
};

TEST_F(Bundle, IndexListingAndPayloads) {
    std::optional<ContentBundle> b = ContentBundle::open(path);
    ASSERT_TRUE(b);
    const std::vector<std::string> names = {"props/shoe.mesh", "props/hat.mesh", "sounds/click.ogg", "empty.bin"};
    EXPECT_EQ(names, b->assetNames());
    EXPECT_TRUE(b->contains("PROPS/SHOE.MESH"));
    EXPECT_FALSE(b->contains("props/shoe"));
    EXPECT_EQ("props/hat.mesh", b->findFirstContaining("HAT"));
    // Two names contain this text; the one written first wins, not the alphabetically first, which
    // would be the hat.
    EXPECT_EQ("props/shoe.mesh", b->findFirstContaining("props/"));
    EXPECT_EQ("", b->findFirstContaining("boot"));
    EXPECT_EQ((Bytes{1, 2, 3}), b->bytes("Sounds/Click.ogg"));
    // An empty entry gives a value holding no bytes, whereas a missing name gives no value at all.
    EXPECT_EQ(Bytes{}, b->bytes("empty.bin"));
    EXPECT_FALSE(b->bytes("missing"));
}

TEST_F(Bundle, TypedLoadsDecodeOnceAndCheckType) {
    std::optional<ContentBundle> b = ContentBundle::open(path);
    ASSERT_TRUE(b);
    Asset<Shape> hat = b->load<Shape>("PROPS/hat.mesh");
    ASSERT_TRUE(hat);
    EXPECT_EQ("hat", hat->name);
    EXPECT_EQ(hat, b->load<Shape>("props/hat.mesh"));
    EXPECT_FALSE(b->load<Sound>("props/hat.mesh"));
    // The entry exists, but no decoder is registered for its tag, so it can be read as raw bytes
    // only.
    EXPECT_FALSE(b->load<Shape>("sounds/click.ogg"));
    b->close();
    EXPECT_TRUE(b->assetNames().empty());
    EXPECT_FALSE(b->load<Shape>("props/hat.mesh"));
    // The asset shares ownership of the decoded object and so survives closing the bundle.
    EXPECT_EQ("hat", hat->name);
}

TEST_F(Bundle, DigestIsCheckedWhenGiven) {
    std::optional<Bytes> digest = ContentBundle::sha256Of(path);
    ASSERT_TRUE(digest);
    EXPECT_EQ(32u, digest->size());
    EXPECT_TRUE(ContentBundle::open(path, *digest));
    Bytes wrong = *digest;
    wrong[0] ^= 1;
    EXPECT_FALSE(ContentBundle::open(path, wrong));
    // A digest of the wrong length is refused like a wrong one, not treated as if none had been
    // given.
    EXPECT_FALSE(ContentBundle::open(path, Bytes{1, 2, 3}));
}

TEST_F(Bundle, DamagedFilesGiveNone) {
    EXPECT_FALSE(ContentBundle::open(folder.file("missing.bundle")));
    const std::size_t indexCountAt = 8;
    // The sum is 49: 28 is the header length, where the "header only" case cuts, and 15 is the
    // length of "props/shoe.mesh". Renaming the first entry moves this position and must be
    // followed here.
    const std::size_t firstOffsetAt = 28 + 2 + 15 + 4;
    std::vector<std::pair<std::string, Bytes>> damaged;
    damaged.push_back({"empty", {}});
    damaged.push_back({"truncated", Bytes(original.begin(), original.end() - 1)});
    damaged.push_back({"header only", Bytes(original.begin(), original.begin() + 28)});
    Bytes extended = original;
    // One surplus byte at the end is enough to refuse the file, just as one missing byte is.
    extended.push_back(0);
    damaged.push_back({"extended", extended});
    Bytes foreign = original;
    foreign[0] = 'P';
    damaged.push_back({"foreign", foreign});
    Bytes version = original;
    version[4] = 2;
    damaged.push_back({"version", version});
    Bytes count = original;
    // The count now claims 200 entries where only four were written, so reading the index must
    // stop at the bounds of the file.
    count[indexCountAt] = 200;
    damaged.push_back({"entry count", count});
    Bytes offset = original;
    // The highest byte of the little-endian offset: 0x40 there puts the payload at 2^62 or beyond,
    // far past the end of the file.
    offset[firstOffsetAt + 7] = 0x40;
    damaged.push_back({"offset", offset});
    Bytes intoIndex = original;
    intoIndex[firstOffsetAt] = 3;
    damaged.push_back({"payload in header", intoIndex});
    for (const auto& [what, bytes] : damaged) {
        rewrite(bytes);
        EXPECT_FALSE(ContentBundle::open(path)) << what;
    }
}

TEST_F(Bundle, TamperedPayloadFailsItsChecksum) {
    Bytes tampered = original;
    // The empty entry adds no bytes after the click, so the file ends with its 3, which becomes
    // 0x23. The structure stays valid: opening succeeds, only this entry fails, and the others
    // still load.
    tampered[tampered.size() - 1] ^= 0x20;  // the last byte of the click sound
    rewrite(tampered);
    std::optional<ContentBundle> b = ContentBundle::open(path);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->bytes("sounds/click.ogg"));
    EXPECT_TRUE(b->load<Shape>("props/hat.mesh"));
}

TEST_F(Bundle, WriteRefusesNamesDifferingOnlyInCase) {
    // Both names are stored as "a.mesh" and could not be told apart. A refused write must not
    // leave a file behind, as checked below.
    EXPECT_FALSE(ContentBundle::write(folder.file("dup.bundle"), {{"A.mesh", 1, {}}, {"a.MESH", 1, {}}}));
    EXPECT_FALSE(ContentBundle::write(folder.file("dup.bundle"), {{"", 1, {}}}));
    EXPECT_FALSE(files::exists(folder.file("dup.bundle")));
}

}  // namespace
}  // namespace plat
