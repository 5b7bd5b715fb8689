// demo_scene.h: a calm studio to look at until the editor exists: a floor with a faint grid, the
// two lights, and a few matte shapes.
#pragma once

namespace content {

inline constexpr const char* kDemoScene = "Demo";

// Registers the scene under kDemoScene.
void registerDemoScene();

}  // namespace content
