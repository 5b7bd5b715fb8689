// A process killed while it commits a slot leaves the slot whole: the store holds the old save or
// the new one, never a mixture.
#include "storage/project_slot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using namespace plat;
using namespace storage;

namespace {

constexpr int kSlot = 2;

// Generation g: seed g, 3 * g figures whose joints all read g.
ProjectSlot generation(int g) {
    ProjectSlot s;
    s.uniqueSeed = g;
    for (int i = 0; i < 3 * g; ++i) {
        SlotFigure f;
        f.record._uniqueID = i + 1;
        f.record.myJointList.assign(40, Vec3(static_cast<float>(g)));
        s.figures.push_back(f);
    }
    return s;
}

// Empty when the slot is exactly one generation.
std::string wholeness(const ProjectSlot& s) {
    const int g = s.uniqueSeed;
    if (g != 1 && g != 20) return "seed " + std::to_string(g);
    if (s.figures.size() != static_cast<std::size_t>(3 * g)) return "figures " + std::to_string(s.figures.size());
    for (const SlotFigure& f : s.figures)
        for (const Vec3& v : f.record.myJointList)
            if (v != Vec3(static_cast<float>(g))) return "a joint of another save";
    return {};
}

TEST(SlotCommitKill, TheStoreHoldsTheOldOrTheNewSlotWhole) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gesto-kill-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    {
        SecurePrefs store(folder);
        writeProjectSlot(store, kSlot, generation(1));
        ASSERT_TRUE(store.commit());
    }
    int sawOld = 0;
    int sawNew = 0;
    // The last round is not killed: on a busy machine no delay is sure to come after the commit.
    for (int delayMicros : {0, 200, 500, 1000, 2000, 3000, 5000, 8000, 12000, 20000, 40000, 80000, 300000, -1}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SecurePrefs store(folder);
            writeProjectSlot(store, kSlot, generation(20));
            store.commit();
            _exit(0);
        }
        if (delayMicros >= 0) {
            usleep(static_cast<useconds_t>(delayMicros));
            kill(child, SIGKILL);
        }
        waitpid(child, nullptr, 0);
        SecurePrefs store(folder);
        const ProjectSlot back = readProjectSlot(store, kSlot);
        EXPECT_EQ(wholeness(back), "") << "killed after " << delayMicros << " us";
        (back.uniqueSeed == 1 ? sawOld : sawNew) += 1;
        if (back.uniqueSeed == 20) {
            // Start the next round from the old save again.
            writeProjectSlot(store, kSlot, generation(1));
            ASSERT_TRUE(store.commit());
        }
    }
    // The delays span a kill before the commit and one after it.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
