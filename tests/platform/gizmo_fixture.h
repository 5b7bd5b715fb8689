// gizmo_fixture.h: a main camera 10 m behind the origin looking along +Z at a 1280 x 720 screen,
// and a target node at the origin. Points on the z = 0 plane sit 10 m deep, so a screen pixel there
// is kPerPixel metres and an axis handle kLength metres long; the origin is the screen centre.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gizmo.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/testing/harness.h"

namespace plat::test {

inline const float kPerPixel = 2.0f * 10.0f * std::tan(glm::radians(30.0f)) / 720.0f;
inline const float kLength = gizmo::kAxisPixels * kPerPixel;
inline constexpr Vec2 kCentre{640.0f, 360.0f};

class GizmoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        camera = Node::create("Camera");
        camera->setLocalPosition({0.0f, 0.0f, -10.0f});
        camera->attach<Camera>().setMain(true);
        target = Node::create("Target");
        h.frame();
    }
    void TearDown() override {
        for (const Ref<Gizmo>& g : made) gizmo::toolkit().destroy(g);
    }

    Ref<Gizmo> make(GizmoKind kind, Gizmo::Space space = Gizmo::Space::Global) {
        Ref<Gizmo> g = gizmo::toolkit().create(kind);
        g->setTarget(target);
        g->setSpace(space);
        made.push_back(g);
        return g;
    }

    // A left-button or touch drag: press at `from`, `steps` moves, release at `to`.
    void drag(Vec2 from, Vec2 to, bool touch, int steps = 4) {
        if (touch) {
            h.drag(from, to, steps, 7);
        } else {
            h.mouseDrag(from, to, steps);
        }
    }

public:

    plat::testing::Harness h;
    Ref<Node> camera;
    Ref<Node> target;
    std::vector<Ref<Gizmo>> made;
};

}  // namespace plat::test
