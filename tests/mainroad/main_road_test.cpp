// The main road through the desktop program's own loop on SDL's offscreen driver, with the real
// store in a fresh data folder: start, add a figure (Insert), click a joint, turn it, undo, redo,
// quit; start again on the same folder and the pose is back from the autosave slot. The final frame
// is kept as a PNG under $GESTO_ARTIFACT_DIR.
//
// The joint panel, the undo keys and the autosave on quit and at start are not wired into the
// editing scene yet; until they are, the script turns the joint and records it as the panel's
// release does, calls undo and redo, and saves and loads slot -1 where those hooks will.
#include "editor/gesto_main_manager.h"
#include "editor/main_scene.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/sdl/desktop.h"
#include "storage/project_slot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace plat;

namespace {

constexpr const char* kJoint = "Rot_Head";
const Vec3 kTurn{0.0f, 0.0f, 30.0f};

// Runs one step of the script per frame number; the program's own loop drives the frames.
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

int run(std::function<void(Script&)> write) {
    scene::registerScene("MainRoadStart", [write] {
        scene::loadScene("MainRoad");
        write(*script);
    });
    DesktopOptions options;
    options.scene = "MainRoadStart";
    options.maxFrames = 60;  // a script that never quits still ends
    const int code = runDesktop(options);
    closePrefs();
    return code;
}

void keep(const Image& image, const char* name) {
    const char* dir = std::getenv("GESTO_ARTIFACT_DIR");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    const Bytes png = image.encodePng();
    std::ofstream(std::filesystem::path(dir) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

float apart(const Vec3& a, const Vec3& b) { return distance(a, b); }

TEST(MainRoad, APoseSurvivesQuittingAndStartingAgain) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gesto-road-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    setenv("GESTO_DATA_DIR", folder.c_str(), 1);
    registerRoadScene();

    Vec3 rest{0.0f}, posed{0.0f}, afterUndo{0.0f}, afterRedo{0.0f};
    bool selected = false;
    bool saved = false;
    ASSERT_EQ(run([&](Script& s) {
                  s.steps[2] = [] { input::backend().pressKey(input::Key::Insert); };
                  s.steps[3] = [] { input::backend().releaseKey(input::Key::Insert); };
                  s.steps[6] = [] {
                      const gestoModelController* figure = manager().myLoadedModelList.at(0).get();
                      input::backend().moveMouse(pixelOf(*figure->GetJointAtName(kJoint).get()));
                      input::backend().pressButton(0);
                  };
                  s.steps[7] = [] { input::backend().releaseButton(0); };
                  s.steps[10] = [&] {
                      gestoMainManager& m = manager();
                      gestoModelController* figure = m.curSelectedModel.get();
                      Node* joint = figure ? figure->GetSelectedJoint().get() : nullptr;
                      selected = joint && joint->name() == kJoint;
                      if (!selected) return;
                      // What the panel's release records for a slider drag.
                      const Quat before = joint->localRotation();
                      rest = joint->localEuler();
                      joint->setLocalEuler(rest + kTurn);
                      posed = joint->localEuler();
                      m.AddWork_RotateJoint(figure->uniqueID, before, before, *joint, nullptr);
                  };
                  s.steps[12] = [&] {
                      manager().UndoWork();
                      afterUndo = manager().myLoadedModelList.at(0)->GetJointAtName(kJoint)->localEuler();
                  };
                  s.steps[14] = [&] {
                      manager().RedoWork();
                      afterRedo = manager().myLoadedModelList.at(0)->GetJointAtName(kJoint)->localEuler();
                  };
                  s.steps[16] = [] { app::quit(); };
                  s.atQuit = [&] { saved = manager().SaveFile_ProjectData(storage::kAutosaveSlot); };
              }),
              0);
    ASSERT_TRUE(selected) << "the click did not select " << kJoint;
    EXPECT_LT(apart(afterUndo, rest), 1e-3f);
    EXPECT_LT(apart(afterRedo, posed), 1e-3f);
    EXPECT_TRUE(saved);

    Vec3 restored{-1.0f};
    std::size_t figures = 0;
    Image last;
    ASSERT_EQ(run([&](Script& s) {
                  s.steps[2] = [] { manager().LoadFile_ProjectData(storage::kAutosaveSlot); };
                  s.steps[6] = [&] {
                      figures = manager().myLoadedModelList.size();
                      if (figures == 1) restored = manager().myLoadedModelList[0]->GetJointAtName(kJoint)->localEuler();
                      manager().startRoutine([](Image& out) -> Routine {
                          co_await endOfFrame();
                          out = render::readScreen({0, 0, app::screenWidth(), app::screenHeight()}, PixelFormat::Rgb24);
                      }(last));
                  };
                  s.steps[8] = [] { app::quit(); };
              }),
              0);
    EXPECT_EQ(figures, 1u);
    EXPECT_LT(apart(restored, posed), 1e-3f);
    EXPECT_GT(last.width(), 0);
    keep(last, "main_road_final.png");
    std::filesystem::remove_all(folder);
}

}  // namespace
