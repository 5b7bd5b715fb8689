// rig_fixture.h: animals, vehicles and props for the rig tests, made from the shipped templates.
#pragma once

#include "content/animal_rigs.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

class RigTest : public ::testing::Test {
protected:
    plat::testing::Harness harness;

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
