// parts_fixture.h: human figures with their built-in parts, the content-backed part services
// filled, and the services emptied again after each test.
#pragma once

#include "content/figure_parts.h"
#include "content/human_figures.h"
#include "content/template_sink.h"
#include "figures/figure_part_services.h"
#include "figures/gesto_model_controller.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

// Base of the figure tests. The harness is a member, so it exists before the constructor body
// registers content and is still alive when the destructor body empties the services. Tests may
// therefore replace single services freely, even with lambdas that refer to their own locals.
class PartsTest : public ::testing::Test {
protected:
    plat::testing::Harness harness;

    PartsTest() {
        content::registerBuiltInContent();
        // Fills the services anew for every test, which undoes any replacement made by the one
        // before.
        content::fillPartServices(figures::partServices());
    }
    ~PartsTest() override { figures::partServices() = {}; }

    // Builds a figure of the given type in the scene. The scene keeps the node alive after the
    // local Ref is gone, so the returned reference stays usable, and one test can hold several
    // figures.
    gestoModelController& make(int type, content::HumanFigureOptions options = {}) {
        plat::Ref<plat::Node> node = plat::instantiate(content::buildHumanFigure(type, options));
        EXPECT_TRUE(node);
        gestoModelController* rig = node ? node->component<gestoModelController>() : nullptr;
        EXPECT_NE(rig, nullptr);
        return *rig;
    }
    static plat::Node& joint(const gestoModelController& rig, const std::string& name) {
        plat::Node* n = rig.GetJointAtName(name).get();
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    // Reads slot 0 unless told otherwise; the costume tests pass 1 or 2 to reach the other
    // materials of the same renderer.
    static plat::Color colourOf(plat::RendererBase& r, const char* property, std::size_t slot = 0) {
        return r.slot(slot).color(property);
    }
    static plat::Color propColour(int index) { return content::partMaterials()->prop[index]->color("_Color"); }
};

inline void expectNear(const plat::Vec3& a, const plat::Vec3& b, float eps = 1e-4f) {
    // The tolerance applies to each component separately and not to the distance between the
    // points.
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Rotations equal up to the sign of the quaternion.
inline void expectSameRotation(const plat::Quat& a, const plat::Quat& b, float eps = 1e-4f) {
    // q and -q turn a node the same way, so the sign of the dot product is dropped. For unit
    // quaternions it is the cosine of half the angle between them, so 1e-4 lets through a
    // difference of about 1.6 degrees.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, eps);
}
