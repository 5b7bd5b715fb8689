/*
 * Exercises the encrypted preference store through its full life: pending writes, commits,
 * reopening, and recovery from damaged, locked, read-only or interrupted files. Each test gets its
 * own folder, in which the store, its key file and whatever is moved aside live together. The
 * usual course is to write and commit in an inner scope, let that object close the store, change
 * the files from outside, then open a new object and read. Captured error output and the names of
 * moved files show which way of recovery was taken.
 */
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/records.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace plat {
namespace {

using namespace std::string_literals;

class Prefs : public ::testing::Test {
protected:
    std::string store() const { return folder.file("prefs.db"); }

    // Recognizes files set aside by the marker in their names, whether they were a store or a key.
    std::vector<std::string> movedAside() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
            std::string name = e.path().filename().string();
            if (name.find(".damaged-") != std::string::npos) names.push_back(name);
        }
        return names;
    }

    void writeEveryType(SecurePrefs& p) {
        p.writeInt("int", -123456);
        p.writeFloat("float", 0.1f);
        p.writeBool("bool", true);
        // The s suffix makes a std::string with its full length. A plain literal would end at the
        // embedded zero, and the test would miss a store that cuts text there.
        p.writeString("string", "저장 \0 slot"s);
        p.writeBytes("bytes", Bytes{0, 1, 255});
        p.writeVec3("vec3", Vec3(1.5f, -2, 3e-8f));
    }

    void expectEveryType(SecurePrefs& p) {
        EXPECT_EQ(-123456, p.readInt("int", 0));
        EXPECT_EQ(0.1f, p.readFloat("float", 0));
        EXPECT_TRUE(p.readBool("bool", false));
        EXPECT_EQ("저장 \0 slot"s, p.readString("string", ""));
        EXPECT_EQ((Bytes{0, 1, 255}), p.readBytes("bytes"));
        // Exact comparison is intended for floats and vectors: storing them must return the same
        // value, even one as small as 3e-8.
        EXPECT_EQ(Vec3(1.5f, -2, 3e-8f), p.readVec3("vec3", Vec3(0)));
    }

    test::TempFolder folder;
};

TEST_F(Prefs, EveryTypeRoundTripsBeforeAndAfterReopen) {
    {
        SecurePrefs p(folder.path());
        writeEveryType(p);
        expectEveryType(p);  // visible before any commit
        ASSERT_TRUE(p.commit());
    }
    // The first object is gone by now, so these values can come only from disk.
    SecurePrefs reopened(folder.path());
    expectEveryType(reopened);
}

TEST_F(Prefs, DefaultsForMissingKeysAndOtherTypes) {
    SecurePrefs p(folder.path());
    EXPECT_EQ(5, p.readInt("missing", 5));
    EXPECT_TRUE(p.readBytes("missing").empty());
    p.writeInt("n", 1);
    p.writeString("s", "1");
    p.writeBytes("empty", {});
    ASSERT_TRUE(p.commit());
    // Values are not converted between types. The int 1 reads neither as 1.0, "1" nor true, and
    // the text "1" does not read as a number; the caller's default comes back instead.
    EXPECT_EQ(2.0f, p.readFloat("n", 2.0f));
    EXPECT_EQ("d", p.readString("n", "d"));
    EXPECT_FALSE(p.readBool("n", false));
    EXPECT_EQ(Vec3(4), p.readVec3("n", Vec3(4)));
    EXPECT_TRUE(p.readBytes("s").empty());
    EXPECT_EQ(9, p.readInt("s", 9));
    // Without a default to pass, a stored empty value and a missing key look the same to the
    // caller.
    EXPECT_TRUE(p.readBytes("empty").empty());
    EXPECT_EQ(3, p.readInt("N", 3));  // keys are case-sensitive
}

TEST_F(Prefs, LastWriteWinsAcrossTypesAndCommits) {
    {
        SecurePrefs p(folder.path());
        p.writeInt("k", 1);
        ASSERT_TRUE(p.commit());
        p.writeInt("k", 2);
        p.writeString("k", "two");
        // The pending text hides both the pending 2 and the committed 1. Falling back to an older
        // int would bring back an overwritten value.
        EXPECT_EQ(0, p.readInt("k", 0));
        ASSERT_TRUE(p.commit());
        EXPECT_TRUE(p.commit());  // nothing pending
    }
    SecurePrefs p(folder.path());
    EXPECT_EQ("two", p.readString("k", ""));
    EXPECT_EQ(0, p.readInt("k", 0));
}

TEST_F(Prefs, KeyFileIsPrivateAndStoreHidesNamesAndValues) {
    {
        SecurePrefs p(folder.path());
        p.writeString("PlayerNameSecret", "ValueSecret");
        ASSERT_TRUE(p.commit());
    }
    // The permission bits are compared in full: only the owner may read or write the key, as
    // anyone holding it could read the store.
    struct stat st{};
    ASSERT_EQ(0, ::stat(folder.file("prefs.key").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    std::optional<Bytes> raw = files::readAllBytes(store());
    ASSERT_TRUE(raw);
    std::string text(raw->begin(), raw->end());
    EXPECT_EQ(std::string::npos, text.find("PlayerNameSecret"));
    EXPECT_EQ(std::string::npos, text.find("ValueSecret"));
}

TEST_F(Prefs, TamperedEntryReadsAsDefaultOthersSurvive) {
    {
        SecurePrefs p(folder.path());
        // Separate commits fix the order of the two rows, on which the position changed below
        // depends.
        p.writeInt("first", 11);
        ASSERT_TRUE(p.commit());
        p.writeInt("second", 22);
        ASSERT_TRUE(p.commit());
    }
    // SQLite fills a page from its end: the first row's value (ending in its MAC) comes last on the
    // entries' page, the second of the file.
    Bytes raw = *files::readAllBytes(store());
    // The file must have at least three pages of 4096 bytes, or the layout described above does
    // not hold and the flipped bit would hit something else.
    ASSERT_GE(raw.size(), 3u * 4096);
    // Byte 8191, the last of the second page. One changed bit breaks the check of that entry
    // alone, so the store stays in use and is not moved aside.
    raw[2 * 4096 - 1] ^= 0x01;
    ASSERT_TRUE(files::writeAllBytes(store(), raw));
    SecurePrefs p(folder.path());
    EXPECT_EQ(-1, p.readInt("first", -1));
    EXPECT_EQ(22, p.readInt("second", -1));
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(Prefs, AMissingOrForeignKeyLeavesTheStoreAndPuttingItBackRecoversIt) {
    {
        SecurePrefs p(folder.path());
        p.writeInt("k", 1);
        ASSERT_TRUE(p.commit());
    }
    const std::string keyPath = folder.file("prefs.key");
    const Bytes key = *files::readAllBytes(keyPath);
    const Bytes storeBytes = *files::readAllBytes(store());
    // No bytes means the key file is removed. The foreign key has the right length but other
    // content; the damaged one has the wrong length.
    const std::vector<std::pair<std::string, std::optional<Bytes>>> losses = {
        {"missing", std::nullopt}, {"foreign", Bytes(key.size(), 0x42)}, {"damaged", Bytes(5, 1)}};
    for (const auto& [what, replacement] : losses) {
        SCOPED_TRACE(what);
        if (replacement) {
            ASSERT_TRUE(files::writeAllBytes(keyPath, *replacement));
        } else {
            ASSERT_TRUE(files::remove(keyPath));
        }
        // The first run cannot read the old store and begins a new one, so it sees 0 and not the 2
        // left by the previous loss. The second run uses the same key as the first and must find
        // that new store again.
        for (int run = 0; run < 2; ++run) {
            ::testing::internal::CaptureStderr();
            SecurePrefs p(folder.path());
            const std::string log = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(run == 0 ? 0 : 2, p.readInt("k", 0)) << "the new store is found again while the key stays";
            if (run == 0) EXPECT_NE(log.find("left as it is"), std::string::npos) << log;
            p.writeInt("k", 2);
            EXPECT_TRUE(p.commit());
        }
        // The original store has to be untouched byte for byte, and only key files may have been
        // moved aside; otherwise restoring the key could not bring the value back.
        EXPECT_EQ(storeBytes, files::readAllBytes(store()));
        for (const std::string& aside : movedAside()) EXPECT_EQ(aside.rfind("prefs.key", 0), 0u) << aside;
        ASSERT_TRUE(files::writeAllBytes(keyPath, key));
        SecurePrefs p(folder.path());
        EXPECT_EQ(1, p.readInt("k", 0));
    }
}

TEST_F(Prefs, ABusyStoreIsWaitedForAndReportedNeverMovedAside) {
    {
        SecurePrefs p(folder.path());
        p.writeInt("k", 5);
        ASSERT_TRUE(p.commit());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(store().c_str(), &other));
    // In exclusive locking mode SQLite keeps the file lock after a transaction ends, so the store
    // stays busy until this connection is closed.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr));
    {
        ::testing::internal::CaptureStderr();
        SecurePrefs p(folder.path());
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("in use by another program"), std::string::npos) << log;
        // A locked store is not a damaged one. Moving it away would lose good data under a running
        // program.
        EXPECT_EQ(log.find("moved aside"), std::string::npos) << log;
    }
    EXPECT_TRUE(movedAside().empty());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // This releases the lock and has to come before the next open, which must find the value as it
    // was.
    sqlite3_close(other);
    SecurePrefs p(folder.path());
    EXPECT_EQ(5, p.readInt("k", 0));
}

// A minimal record, used to check that records in a read-only folder can be read as well.
struct Project {
    std::string title;
    PLAT_FIELDS(Project, title)
};

TEST_F(Prefs, AReadOnlyDataFolderIsReportedAndStillReads) {
    // Points the record functions at the same folder as the preferences; they take no folder
    // argument.
    setenv("GESTO_DATA_DIR", folder.path().c_str(), 1);
    ASSERT_TRUE(records::save("project", Project{"kept"}));
    {
        SecurePrefs p(folder.path());
        p.writeInt("k", 9);
        ASSERT_TRUE(p.commit());
    }
    // Root writes through permission bits: the immutable flag makes the folder read-only for everyone.
    const int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    ASSERT_EQ(0, ::ioctl(fd, FS_IOC_GETFLAGS, &flags));
    // The original flags are kept so that exactly they can be put back. Until then nothing in the
    // folder can be created or deleted, not even by the cleanup.
    const int writable = flags;
    flags |= FS_IMMUTABLE_FL;
    // Needs privileges and support by the file system, so a refusal skips the test instead of
    // failing it.
    if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
        ::close(fd);
        GTEST_SKIP() << "the file system cannot make the folder read-only";
    }
    ::testing::internal::CaptureStderr();
    {
        SecurePrefs p(folder.path());
        EXPECT_EQ(9, p.readInt("k", 0));
        p.writeInt("k", 10);
        // The write is held in memory and can be read back, though the commit below fails.
        EXPECT_EQ(10, p.readInt("k", 0));
        EXPECT_FALSE(p.commit());
    }
    const std::optional<Project> project = records::load<Project>("project");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Restored before any assertion that could leave the test early; the checks inside the
    // read-only stretch therefore use EXPECT, which carries on.
    flags = writable;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    EXPECT_NE(log.find("read-only"), std::string::npos) << log;
    EXPECT_EQ(log.find("moved aside"), std::string::npos) << log;
    EXPECT_TRUE(movedAside().empty());
    ASSERT_TRUE(project);
    EXPECT_EQ("kept", project->title);
    unsetenv("GESTO_DATA_DIR");
}

TEST_F(Prefs, GarbageOrTornStoreIsMovedAsideAndStartsEmpty) {
    {
        SecurePrefs p(folder.path());
        // Enough entries to spread over many pages, so cutting the file in half loses real
        // content.
        for (int i = 0; i < 500; ++i) p.writeInt("k" + std::to_string(i), i);
        ASSERT_TRUE(p.commit());
    }
    Bytes whole = *files::readAllBytes(store());
    const std::vector<std::pair<std::string, Bytes>> damage = {
        {"garbage", Bytes(8192, 0x5a)},
        {"torn", Bytes(whole.begin(), whole.begin() + whole.size() / 2)},
    };
    for (const auto& [what, bytes] : damage) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(files::writeAllBytes(store(), bytes));
        // Files from the previous round are still there, so the check looks for an increase and
        // not for a fixed number.
        std::size_t asideBefore = movedAside().size();
        {
            SecurePrefs p(folder.path());
            // The committed value was 7. Reading the default shows that the store starts over
            // empty, and the write that follows must work at once and last.
            EXPECT_EQ(-1, p.readInt("k7", -1));
            p.writeInt("k7", 70);
            EXPECT_TRUE(p.commit());
        }
        EXPECT_GT(movedAside().size(), asideBefore);
        SecurePrefs p(folder.path());
        EXPECT_EQ(70, p.readInt("k7", -1));
    }
}

TEST_F(Prefs, KilledSaveLeavesOldOrNewState) {
    constexpr int kKeys = 300;
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves this block only by _exit or by being killed, so it cannot run on into the
    // parent's checks or the test framework's shutdown.
    if (child == 0) {
        SecurePrefs p(folder.path());
        for (int generation = 1;; ++generation) {
            // All keys carry the same number within one commit, so a mixture found later would
            // reveal a partly applied save.
            for (int k = 0; k < kKeys; ++k) p.writeInt("k" + std::to_string(k), generation);
            if (!p.commit()) ::_exit(1);
            // Tells the parent that one complete state is on disk; without this the kill could
            // come before anything was saved.
            if (generation == 1) (void)!::write(ready[1], "x", 1);
        }
    }
    ::close(ready[1]);  // a child that dies early then ends the read instead of blocking it
    char c;
    // Blocks until the first commit is done. The pause that follows lets the child get into later
    // saves, and waiting for its end makes sure it holds no lock when the store is reopened.
    bool started = ::read(ready[0], &c, 1) == 1;
    ::usleep(30'000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    // Checked only now, so that the child is stopped and collected even if it never reported.
    ASSERT_TRUE(started);

    SecurePrefs p(folder.path());
    // Any generation from 1 on is acceptable, since the moment of the kill is not fixed. The first
    // key sets the number that the other 299 must share.
    int generation = p.readInt("k0", -1);
    EXPECT_GE(generation, 1);
    for (int k = 1; k < kKeys; ++k) ASSERT_EQ(generation, p.readInt("k" + std::to_string(k), -1)) << k;
}

}  // namespace
}  // namespace plat
