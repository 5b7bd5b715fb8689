/*
 * Pins the conventions of the maths layer: Euler angles in degrees with one canonical read-back,
 * quaternion order and sign, comparison tolerances and the way a look rotation faces. The Euler
 * cases come from a table and go from angles to quaternion and back; the other maths tests call
 * the helpers directly. The last test reads source files from disk instead and checks them for GLM
 * includes.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace plat;

// Degrees given to fromEuler and degrees expected from toEuler. Read-back wraps into 0 to 360 and
// folds x past 90, so 100 becomes 80 with y and z turned by 180. At x = 90, y and z turn about the
// same axis and z is merged into y: 0 - 45 = -45, read as 315.
struct EulerCase {
    Vec3 set;
    Vec3 read;
};

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, NormalisedAndSameRotation) {
    const EulerCase c = GetParam();
    const Quat q = fromEuler(c.set);
    const Vec3 e = toEuler(q);
    // Compared without wrapping: 359.9999 in place of 0 would fail.
    EXPECT_NEAR(e.x, c.read.x, 1e-3);
    EXPECT_NEAR(e.y, c.read.y, 1e-3);
    EXPECT_NEAR(e.z, c.read.z, 1e-3);
    EXPECT_TRUE(sameRotation(fromEuler(e), q));
}

INSTANTIATE_TEST_SUITE_P(Conventions, EulerReadBack,
                         ::testing::Values(EulerCase{{-10, -20, 30}, {350, 340, 30}},
                                           EulerCase{{0, 180, 0}, {0, 180, 0}},
                                           EulerCase{{100, 0, 0}, {80, 180, 180}},
                                           EulerCase{{90, 45, 0}, {90, 45, 0}},
                                           EulerCase{{90, 0, 45}, {90, 315, 0}},
                                           EulerCase{{0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{720, -360, 365}, {0, 0, 5}},
                                           EulerCase{{89.9f, 30, 20}, {89.9f, 30, 20}},
                                           EulerCase{{-89.8f, 10, 40}, {270.2f, 10, 40}},
                                           EulerCase{{89.97f, 0, 10}, {89.97f, 0, 10}},
                                           EulerCase{{90.1f, 0, 0}, {89.9f, 180, 180}}));

// The two quarter turns do not commute, so a product applied in the other order would give a
// different vector.
TEST(Quaternions, ProductAppliesRightFirst) {
    const Quat a = angleAxis(90, kUp);
    const Quat b = angleAxis(90, kRight);
    const Vec3 v(0.3f, -0.2f, 0.9f);
    const Vec3 lhs = (a * b) * v;
    const Vec3 rhs = a * (b * v);
    EXPECT_TRUE(sameVector(lhs, rhs));
}

TEST(Quaternions, ComponentsReadAndWriteDirectly) {
    Quat q = quatXYZW(0.1f, 0.2f, 0.3f, 0.927362f);
    EXPECT_FLOAT_EQ(q.x, 0.1f);
    EXPECT_FLOAT_EQ(q.w, 0.927362f);
    q.x = -q.x;
    q.z = -q.z;
    // Mirroring by sign changes keeps the quaternion a unit one.
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(q.x, -0.1f);
}

TEST(Quaternions, OppositeSignIsSameRotation) {
    const Quat q = fromEuler({10, 20, 30});
    EXPECT_TRUE(sameRotation(q, -q));
    EXPECT_FALSE(sameRotation(q, fromEuler({10, 20, 31})));
}

TEST(Vectors, SameVectorThreshold) {
    EXPECT_TRUE(sameVector({1, 2, 3}, {1, 2, 3.000001f}));
    EXPECT_FALSE(sameVector({1, 2, 3}, {1, 2, 3.001f}));
}

TEST(LookRotation, ForwardBecomesPlusZ) {
    const Vec3 f = normalize(Vec3(1, 0, 1));
    const Quat q = lookRotation(f);
    EXPECT_TRUE(sameVector(q * kForward, f));
    EXPECT_NEAR((q * kUp).y, 1.0f, 1e-5);
    // Straight down is parallel to the up axis, which leaves the roll open, so only the forward
    // direction is checked.
    const Quat down = lookRotation(-kUp);
    EXPECT_TRUE(sameVector(down * kForward, -kUp));
}

TEST(MathSeam, OnlyThePlatformIncludesGlm) {
    // GLM is configured in platform/math.h alone; code outside platform/ reaches it through that header.
    const std::filesystem::path root = std::filesystem::path(GESTO_SOURCE_DATA_DIR).parent_path();
    // The tests folder is not in this list, so the search text below does not find itself.
    for (const char* folder : {"app", "common", "content", "editor", "figures", "online", "pickers", "posing", "shell",
                               "storage"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder, ec)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            // The extra parentheses around the first iterator keep this from being parsed as a
            // function declaration.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find("#include <glm"), std::string::npos) << entry.path();
        }
    }
}
