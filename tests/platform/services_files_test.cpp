/*
 * Checks whole-file reads and writes on a real temporary folder, including how a missing file, an
 * empty file and a folder in a file's place are told apart.
 */
#include "platform/files.h"
#include "platform/prefs.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace plat {
namespace {

TEST(Files, WriteReplacesWholeContentAndLeavesNoTemporary) {
    test::TempFolder folder;
    std::string path = folder.file("deep/er/slot.bin");
    EXPECT_FALSE(files::readAllBytes(path));
    EXPECT_FALSE(files::writeAllBytes(path, Bytes{1}));  // the folder does not exist yet
    ASSERT_TRUE(files::createDirectories(folder.file("deep/er")));
    EXPECT_TRUE(files::isDirectory(folder.file("deep")));
    ASSERT_TRUE(files::writeAllBytes(path, Bytes(10000, 7)));
    // Two bytes over ten thousand: a write that did not cut the old content would leave a long
    // tail.
    ASSERT_TRUE(files::writeAllBytes(path, Bytes{1, 2}));
    EXPECT_EQ((Bytes{1, 2}), files::readAllBytes(path));
    ASSERT_TRUE(files::writeAllBytes(path, {}));
    // An existing empty file reads as zero bytes, unlike the missing file above, which gives no
    // value.
    EXPECT_EQ(Bytes{}, files::readAllBytes(path));
    // Counts what is left in the folder after three writes; any helper file besides the target
    // would raise it above one.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.file("deep/er")),
                               std::filesystem::directory_iterator()));
    EXPECT_TRUE(files::exists(path));
    EXPECT_FALSE(files::isDirectory(path));
    EXPECT_TRUE(files::remove(path));
    EXPECT_FALSE(files::exists(path));
    EXPECT_FALSE(files::remove(path));
}

TEST(Files, AFolderWhereAFileIsExpectedReadsAsNothingWithAMessage) {
    test::TempFolder folder;
    ASSERT_TRUE(files::createDirectories(folder.file("prefs.key")));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(files::readAllBytes(folder.file("prefs.key")));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("not a plain file"), std::string::npos) << log;
    // The key file's name is taken by a folder, yet the preferences must still open and be able to
    // save.
    SecurePrefs prefs(folder.path());
    prefs.writeInt("k", 1);
    EXPECT_TRUE(prefs.commit());
}

}  // namespace
}  // namespace plat
