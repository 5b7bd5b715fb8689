// camera_fixture.h: the editing scene with the orbit camera on its main camera, known
// sensitivities, and helpers for scripted touches.
#pragma once

#include "../editor/editor_fixture.h"
#include "editor/tactra_orbit_script.h"
#include "editor/tactra_pan_rotate_scale_script.h"
#include "platform/input.h"

// Gives camera tests the same starting view and input settings each time. SetUp opens the scene,
// sets both sensitivities to 1, turns drag reversal off and checks that the orbit script drives
// the main camera before it places the view. m and orbit are null until then, so a derived SetUp
// must call this one first.
class CameraTest : public EditorTest {
protected:
    void SetUp() override {
        m = &open();
        m->myOptionData.MouseSensitivity = 1.0f;
        m->myOptionData.WASDSensitivity = 1.0f;
        m->myOptionData.bReverseDragMode = false;
        plat::Camera* camera = plat::render::mainCamera();
        ASSERT_NE(camera, nullptr);
        orbit = m->gestureCameraConroller;
        ASSERT_TRUE(orbit);
        ASSERT_EQ(orbit->Orbiter.get(), &camera->node()) << "the scene camera is the orbiter";
        orbit->RefreshCameraPosition(plat::Vec3(0.0f), 0, 30.0f);
        harness.frame();
    }
    void TearDown() override {
        plat::scene::destroyAll();
        plat::closePrefs();
    }

    plat::Node& camera() { return *orbit->Orbiter.get(); }
    plat::Node& pivot() { return *orbit->OrbitTarget.get(); }
    static plat::input::Backend& in() { return plat::input::backend(); }

    // Two touches `gap` pixels apart around `centre`, moved to `to` (same gap) over `steps` frames.
    void twoFingerDrag(plat::Vec2 from, plat::Vec2 to, int steps, float gap = 100.0f) {
        const plat::Vec2 half(gap * 0.5f, 0.0f);
        in().touchBegin(1, from - half);
        in().touchBegin(2, from + half);
        harness.frame();
        for (int i = 1; i <= steps; ++i) {
            // Moves along a straight line: with 4 steps the first frame covers a quarter of the
            // way, and the last reaches a fraction of 1. The touches therefore lift where they
            // already are, and the release adds no travel.
            const plat::Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            in().touchMove(1, at - half);
            in().touchMove(2, at + half);
            harness.frame();
        }
        in().touchEnd(1, to - half);
        in().touchEnd(2, to + half);
        harness.frame();
    }

    gestoMainManager* m = nullptr;
    plat::Ref<TactraOrbitScript> orbit;
};
