// posing_editors.h: the finger, dragon-foot and wing editors in the editing scene, built from
// data/ui (finger_editor.json, dragon_foot_editor.json, wing_editor.json) under the interface and
// handed to the manager; their tabs come from the "PoseTabElement" template.
//
//   posing::buildEditors(manager, uiRoot);   // while the editing scene is built
#pragma once

#include "platform/scene.h"

class gestoMainManager;

namespace posing {

void buildEditors(gestoMainManager& m, const plat::Ref<plat::Node>& uiRoot);

}  // namespace posing
