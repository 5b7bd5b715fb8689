// figure_fixture.h: human figures for the rig tests, made from the shipped templates or from a
// small rig built in the test.
#pragma once

#include "content/human_figures.h"
#include "figures/gesto_model_controller.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

class FigureTest : public ::testing::Test {
protected:
    plat::testing::Harness harness;

    gestoModelController& make(int type, content::HumanFigureOptions options = {}) {
        return adopt(plat::instantiate(content::buildHumanFigure(type, options)));
    }
    gestoModelController& adopt(plat::Ref<plat::Node> node) {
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
};
