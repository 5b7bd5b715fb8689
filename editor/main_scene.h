// main_scene.h: the editing scene "mainScene_empty", built from data/scenes/mainScene_empty.json:
// the main camera, the two lights, the floor, the interface layout it names with the toast and the
// confirmation popup over it, and the manager with its references set. The figure, animal, vehicle
// and prop templates are made reachable by their resource paths.
//
//   editor::registerMainScene();                 // from main(): static registration may be dropped
//   plat::scene::loadScene(editor::kMainScene);
#pragma once

#include "platform/fields.h"
#include "platform/math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

inline constexpr const char* kMainScene = "mainScene_empty";

struct SceneCameraRecord {
    plat::Vec3 position{0.0f};
    plat::Vec3 euler{0.0f};
    float fov = 30.0f;
    PLAT_FIELDS(SceneCameraRecord, position, euler, fov)
};

struct SceneLightRecord {
    std::string name;
    plat::Vec3 euler{0.0f};
    float intensity = 1.0f;
    plat::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool shadows = false;
    PLAT_FIELDS(SceneLightRecord, name, euler, intensity, color, shadows)
};

struct SceneFloorRecord {
    std::string name = "Floor";
    plat::Vec2 size{20.0f, 20.0f};
    plat::Color color{0.6f, 0.6f, 0.62f, 1.0f};
    float gridSize = 0.0f;  // metres between grid lines, 0 for none
    plat::Color gridColor{0.0f, 0.0f, 0.0f, 0.0f};  // alpha: how strongly the lines show
    PLAT_FIELDS(SceneFloorRecord, name, size, color, gridSize, gridColor)
};

struct MainSceneLayout {
    SceneCameraRecord camera;
    std::vector<SceneLightRecord> lights;  // the key light, then the back light
    SceneFloorRecord floor;
    bool fog = true;
    plat::Color fogColor{0.5f, 0.5f, 0.52f, 1.0f};
    std::string ui;  // interface layout, relative to data/
    std::vector<plat::Color> propColours;  // the shared prop palette (version 1 props)
    plat::Color selectedPropColour{0.08235294f, 1.0f, 0.9254902f, 1.0f};
    PLAT_FIELDS(MainSceneLayout, camera, lights, floor, fog, fogColor, ui, propColours, selectedPropColour)
};

// None, with one log line, when the text is not a layout with the camera and both lights.
std::optional<MainSceneLayout> parseMainSceneLayout(std::string_view jsonText);

// Registers the figure templates and the scene builder.
void registerMainScene();
// The debug overlays (frame rate, object-list scroll position) in editing scenes built from now on.
void setDebugOverlays(bool on);

}  // namespace editor
