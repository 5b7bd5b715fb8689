// The desktop loop on SDL's offscreen driver (set by the test environment): window, GL context,
// renderer, scene start-up and frames, with no display.
#include "content/demo_scene.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/sdl/desktop.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

int updates = 0;
Vec2i drawnScreen;

class CountUpdates : public Component {
public:
    void onUpdate() override {
        ++updates;
        drawnScreen = {app::screenWidth(), app::screenHeight()};
    }
};

}  // namespace

TEST(Desktop, RunsTheStartSceneForTheAskedFrames) {
    scene::registerScene("CountingScene", [] {
        content::registerDemoScene();
        scene::loadScene(content::kDemoScene);
        Node::create("Counter")->attach<CountUpdates>();
    });
    DesktopOptions options;
    options.scene = "CountingScene";
    options.maxFrames = 3;
    EXPECT_EQ(runDesktop(options), 0);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(drawnScreen, (Vec2i{1280, 720}));
    EXPECT_EQ(render::backend(), nullptr);  // the window's renderer is gone with it
}
