// editor_fixture.h: the editing scene on the headless harness, with helpers to find the manager,
// put figures in the scene and aim at their joints.
#pragma once

#include "editor/gesto_main_manager.h"
#include "editor/main_scene.h"
#include "../support/picker_road.h"
#include "../support/start_road.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

class EditorTest : public ::testing::Test {
protected:
    explicit EditorTest(plat::testing::Harness::Render render = plat::testing::Harness::Render::Null) : harness(render) {}

    // Builds the editing scene and runs its first frame (the manager starts), then presses the start
    // menu's start button as a returning user does (the consent was given on an earlier run): the
    // editing layer shows and the autosave of the last run comes back.
    gestoMainManager& open() {
        gestoMainManager& m = openAtStartMenu();
        pressStart(m);
        return m;
    }
    // The editing scene after its first frame, the start menu showing; with `consentGiven` false the
    // store holds no consent, as on a first start.
    gestoMainManager& openAtStartMenu(bool consentGiven = true) {
        if (consentGiven) plat::prefs().writeBool("PrivacyPolicy", true);
        editor::registerMainScene();
        EXPECT_TRUE(plat::scene::loadScene(editor::kMainScene));
        harness.frame();
        gestoMainManager* m = gestoMainManager::instance.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    void pressStart(gestoMainManager& m) {
        const plat::ui::Widget* start = start_road::startButton(m);
        EXPECT_NE(start, nullptr);
        if (start) harness.click(picker_road::centreOf(*start));
    }

    // Leaves the scene and builds it again on the same data folder, as a new run of the app would.
    gestoMainManager& restart() {
        plat::scene::destroyAll();
        plat::closePrefs();
        return open();
    }

    gestoModelController& addFigure(gestoMainManager& m, int type = 1) {
        plat::Ref<plat::Node> made = m.LoadNewModel(type, false, 0, 0, 1);
        EXPECT_TRUE(made) << "type " << type;
        harness.frame();  // the figure's parts start (hidden)
        return *made->component<gestoModelController>();
    }

    // The screen pixel of a joint's position, and the part a ray through it hits first.
    static plat::Vec2 pixelOf(const gestoModelController& rig, const std::string& joint) {
        const plat::Camera* cam = plat::render::mainCamera();
        const plat::Vec3 p = cam->worldToPixel(rig.GetJointAtName(joint)->worldPosition());
        return {p.x, p.y};
    }
    static const GestoHighlightController* partAt(plat::Vec2 px) {
        const auto hit = plat::physics::castRay(plat::render::mainCamera()->rayThroughPixel(px), plat::kInfinity,
                                                plat::layerBit(30));
        return hit ? hit->node->component<GestoHighlightController>() : nullptr;
    }
    // The first pixel (on a 4-pixel grid) where the widget named `name` takes the pointer.
    static std::optional<plat::Vec2> pixelOfWidget(const std::string& name) {
        for (int y = 0; y < 720; y += 4)
            for (int x = 0; x < 1280; x += 4)
                if (const plat::ui::Widget* w = plat::ui::widgetAt({float(x), float(y)}); w && w->node().name() == name)
                    return plat::Vec2(float(x) + 2, float(y) + 2);
        return std::nullopt;
    }
    // Clicks the centre of a shown widget; false (nothing clicked) for none.
    bool clickWidget(const plat::ui::Widget* w) {
        const plat::ui::Canvas* canvas = w ? w->canvas() : nullptr;
        if (!canvas) return false;
        harness.click(canvas->uiToScreen(w->rect().centre()));
        return true;
    }
    static int shownParts(const gestoModelController& rig) {
        int n = 0;
        for (const auto& part : rig.HighlightArrys) {
            const plat::SkinnedRenderer* r = part ? part->myMesh.get() : nullptr;
            if (r && r->enabled()) ++n;
        }
        return n;
    }

    // The toast's text; cleared first, a check sees only what the action under test showed.
    static void clearToast(gestoMainManager& m) {
        if (gestoToastMessageController* t = m.toastMessageController.get()) t->labelDesc->setText("");
    }
    static std::string toastText(const gestoMainManager& m) {
        const gestoToastMessageController* t = m.toastMessageController.get();
        EXPECT_NE(t, nullptr);
        return t ? t->labelDesc->text() : std::string();
    }

    plat::testing::Harness harness;
};
