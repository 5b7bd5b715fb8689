// The main road through the desktop program's own loop on SDL's offscreen driver, with the real
// store in a fresh data folder: start, add a figure (Add model, the add menu's figure entry, a
// figure of the model picker), click a joint, drag the joint panel's
// X slider and let go, undo (Ctrl+Z), redo (Ctrl+Y), quit (the autosave); start again on the same
// folder and the pose is back from the autosave slot. The final frame is kept as a PNG under
// $GESTO_ARTIFACT_DIR.
#include "editor/gesto_main_manager.h"
#include "editor/main_scene.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui_canvas.h"
#include "platform/sdl/desktop.h"
#include "platform/testing/pictures.h"
#include "../support/picker_road.h"
#include "../support/start_road.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

using namespace plat;

namespace {

constexpr const char* kJoint = "Rot_Head";
// Frames of the first run: the X slider is pressed, pulled over kPullFrames, held, then let go.
constexpr int kPress = 12;
constexpr int kPullFrames = 6;
constexpr int kLetGo = 70;
constexpr float kPullPixels = 90.0f;

// Runs one step of the script per frame number; the program's own loop drives the frames. Input
// given in one frame is seen in the next, so each check waits a frame after its input.
class Script : public Component {
public:
    std::map<int, std::function<void()>> steps;
    std::function<void()> atQuit;
    void onUpdate() override {
        if (auto it = steps.find(frame_++); it != steps.end()) it->second();
    }
    void onQuit() override {
        if (atQuit) atQuit();
    }

private:
    int frame_ = 0;
};

Script* script = nullptr;

void registerRoadScene() {
    editor::registerMainScene();
    scene::registerScene("MainRoad", [] {
        scene::loadScene(editor::kMainScene);
        script = &Node::create("Script")->attach<Script>();
    });
}

gestoMainManager& manager() { return *gestoMainManager::instance.get(); }

Vec2 pixelOf(const Node& joint) {
    const Vec3 p = render::mainCamera()->worldToPixel(joint.worldPosition());
    return {p.x, p.y};
}

Node* headOfFirstFigure() { return manager().myLoadedModelList.at(0)->GetJointAtName(kJoint).get(); }

// The centre of the panel's X slider on the screen.
Vec2 sliderPixel() {
    const ui::Slider& x = *manager().mainJointController->sliderXAxis.get();
    const ui::Canvas* canvas = x.canvas();
    return x.rect().centre() * canvas->scale() + canvas->screenSize() * 0.5f;
}

// Presses the mouse on a widget's centre; the release comes in the next step.
void pressOn(const ui::Widget* w) {
    if (!w) return;
    input::backend().moveMouse(picker_road::centreOf(*w));
    input::backend().pressButton(0);
}

void pressKeys(input::Key a, input::Key b) {
    input::backend().pressKey(a);
    input::backend().pressKey(b);
}

void releaseKeys(input::Key a, input::Key b) {
    input::backend().releaseKey(b);
    input::backend().releaseKey(a);
}

// The first steps of a run: the start menu's start button (after the consent on a first start).
// Returns the frame the rest of the run counts from.
int startRoad(Script& s, bool firstStart) {
    const auto release = [] { input::backend().releaseButton(0); };
    int at = 1;
    if (firstStart) {
        s.steps[at++] = [] { pressOn(start_road::privacyWidget(manager(), "ToggleBox")); };
        s.steps[at++] = release;
        s.steps[at++] = [] { pressOn(start_road::privacyWidget(manager(), "ButtonAgree")); };
        s.steps[at++] = release;
    }
    s.steps[at++] = [] { pressOn(start_road::startButton(manager())); };
    s.steps[at++] = release;
    return at - 1;
}

int run(std::function<void(Script&)> write) {
    scene::registerScene("MainRoadStart", [write] {
        scene::loadScene("MainRoad");
        write(*script);
    });
    DesktopOptions options;
    options.scene = "MainRoadStart";
    options.maxFrames = 120;  // a script that never quits still ends
    const int code = runDesktop(options);
    closePrefs();
    return code;
}

float apart(const Vec3& a, const Vec3& b) { return distance(a, b); }

TEST(MainRoad, APoseSurvivesQuittingAndStartingAgain) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gesto-road-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    setenv("GESTO_DATA_DIR", folder.c_str(), 1);
    registerRoadScene();

    Vec3 rest{0.0f}, posed{0.0f}, afterUndo{0.0f}, afterRedo{0.0f};
    bool selected = false;
    bool panelShown = false;
    std::size_t steps = 0, stepsBefore = 0;
    float sliderAfterRelease = -1.0f;
    Vec2 slider{0.0f};
    ASSERT_EQ(run([&](Script& s) {
                  using input::Key;
                  const int o = startRoad(s, true);
                  const auto release = [] { input::backend().releaseButton(0); };
                  s.steps[o + 1] = [] { pressOn(picker_road::addModelButton(manager())); };
                  s.steps[o + 2] = release;
                  s.steps[o + 3] = [] { pressOn(picker_road::addMenuEntry(manager(), "AddFigure")); };
                  s.steps[o + 4] = release;
                  s.steps[o + 5] = [] { pressOn(picker_road::modelButton(manager().myPopupUI_ModelSelector->myChildren, 1)); };
                  s.steps[o + 6] = release;
                  // The starting-pose picker follows; its first portrait keeps the model's own pose.
                  s.steps[o + 7] = [] { pressOn(picker_road::startPortrait(manager(), 0)); };
                  s.steps[o + 8] = release;
                  s.steps[o + 9] = [] {
                      input::backend().moveMouse(pixelOf(*headOfFirstFigure()));
                      input::backend().pressButton(0);
                  };
                  s.steps[o + 10] = release;
                  s.steps[o + kPress] = [&] {
                      gestoMainManager& m = manager();
                      const gestoModelController* figure = m.curSelectedModel.get();
                      const Node* joint = figure ? figure->GetSelectedJoint().get() : nullptr;
                      selected = joint && joint->name() == kJoint;
                      const GestoJointSliderController* panel = m.mainJointController.get();
                      panelShown = panel && panel->node().activeInTree() && panel->targetJoint.get() == joint;
                      if (!selected || !panelShown) return;
                      rest = joint->localEuler();
                      stepsBefore = manager().myWorkHitoryList.size();
                      slider = sliderPixel();
                      input::backend().moveMouse(slider);
                      input::backend().pressButton(0);
                  };
                  for (int i = 1; i <= kPullFrames; ++i) {
                      s.steps[o + kPress + i] = [&, i] {
                          const float t = static_cast<float>(i) / kPullFrames;
                          input::backend().moveMouse(slider - Vec2(kPullPixels * t, 0.0f));
                      };
                  }
                  s.steps[o + kLetGo] = [] { input::backend().releaseButton(0); };
                  s.steps[o + kLetGo + 2] = [&] {
                      posed = headOfFirstFigure()->localEuler();
                      steps = manager().myWorkHitoryList.size();
                      sliderAfterRelease = manager().mainJointController->valueX();
                      pressKeys(Key::LeftControl, Key::Z);
                  };
                  s.steps[o + kLetGo + 3] = [] { releaseKeys(Key::LeftControl, Key::Z); };
                  s.steps[o + kLetGo + 5] = [&] {
                      afterUndo = headOfFirstFigure()->localEuler();
                      pressKeys(Key::LeftControl, Key::Y);
                  };
                  s.steps[o + kLetGo + 6] = [] { releaseKeys(Key::LeftControl, Key::Y); };
                  s.steps[o + kLetGo + 8] = [&] {
                      afterRedo = headOfFirstFigure()->localEuler();
                      app::quit();
                  };
              }),
              0);
    ASSERT_TRUE(selected) << "the click did not select " << kJoint;
    ASSERT_TRUE(panelShown) << "the joint panel did not take the selected joint";
    EXPECT_GT(apart(posed, rest), 0.1f) << "the held slider turned the head";
    EXPECT_EQ(steps, stepsBefore + 1) << "letting go records one step";
    EXPECT_EQ(sliderAfterRelease, 0.5f);
    EXPECT_LT(apart(afterUndo, rest), 1e-3f);
    EXPECT_LT(apart(afterRedo, posed), 1e-3f);

    Vec3 restored{-1.0f};
    std::size_t figures = 0;
    Image last;
    ASSERT_EQ(run([&](Script& s) {
                  const int o = startRoad(s, false);
                  s.steps[o + 6] = [&] {
                      figures = manager().myLoadedModelList.size();
                      if (figures == 1) restored = manager().myLoadedModelList[0]->GetJointAtName(kJoint)->localEuler();
                      manager().startRoutine([](Image& out) -> Routine {
                          co_await endOfFrame();
                          out = render::readScreen({0, 0, app::screenWidth(), app::screenHeight()}, PixelFormat::Rgb24);
                      }(last));
                  };
                  s.steps[o + 8] = [] { app::quit(); };
              }),
              0);
    EXPECT_EQ(figures, 1u);
    EXPECT_LT(apart(restored, posed), 1e-3f);
    EXPECT_GT(last.width(), 0);
    plat::testing::keepArtifact(last, "main_road_final.png");
    std::filesystem::remove_all(folder);
}

}  // namespace
