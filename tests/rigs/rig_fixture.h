// rig_fixture.h: animals, vehicles and props for the rig tests, made from the shipped templates.
#pragma once

#include "common/rig_joint_angles.h"
#include "content/animal_rigs.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

// The harness lives in this base class, so it exists before the members of a derived fixture are
// built and outlives them. Fixtures that make rigs in their member initialisers depend on this
// order.
class RigTest : public ::testing::Test {
protected:
    plat::testing::Harness harness;

    // The template must carry a Rig on its root node. The local handle ends with the call while
    // the rig stays in the scene, so the reference remains usable for the test.
    template <class Rig>
    Rig& make(const plat::Asset<plat::Template>& source) {
        EXPECT_TRUE(source);
        plat::Ref<plat::Node> node = plat::instantiate(source);
        Rig* rig = node ? node->component<Rig>() : nullptr;
        EXPECT_NE(rig, nullptr);
        return *rig;
    }

    template <class Rig>
    static plat::Node& joint(const Rig& rig, const std::string& name) {
        plat::Node* n = rig.GetJointAtName(name).get();
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
};

inline void expectSameRotation(const plat::Quat& a, const plat::Quat& b) {
    EXPECT_TRUE(plat::sameRotation(a, b)) << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                          << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

// The same rotations, entry by entry (Euler angles have many spellings).
inline void expectSameAngles(const std::vector<plat::Vec3>& a, const std::vector<plat::Vec3>& b) {
    // The sizes are asserted first because the loop reads b at the indices of a. Entries are
    // compared as rotations, so 300 and -60 degrees about one axis count as equal.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(plat::sameRotation(plat::fromEuler(a[i]), plat::fromEuler(b[i]))) << "joint " << i;
}

// Works for rigs that have a myJointList; vehicles keep their turning joints in myJointRotList.
template <class Rig>
std::vector<plat::Vec3> anglesOf(const Rig& rig) {
    return rigs::jointAngles(rig.myJointList);
}
