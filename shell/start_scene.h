// start_scene.h: the start scene "startScene", the program's first: a camera-less interface with
// the permission popup and KorvidObbManager, built from data/scenes/startScene.json (the next
// scene, the package name, the popup layout and the scene's texts in its three languages).
//
//   shell::registerStartScene();                     // from main(), beside the editing scene
//   plat::scene::loadScene(shell::kStartScene);
#pragma once

namespace shell {

inline constexpr const char* kStartScene = "startScene";

void registerStartScene();

}  // namespace shell
