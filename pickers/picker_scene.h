// picker_scene.h: the pickers in the editing scene: their widget templates ("PoseTabElement", the
// props slots, the model button) by resource path, and the model picker, props picker and
// add-object menu built from data/ui under the interface and handed to the manager.
//
//   pickers::registerPickerTemplates();              // with the scene's content
//   pickers::buildPickers(manager, uiRoot);          // while the editing scene is built
#pragma once

#include "platform/handle.h"
#include "platform/scene.h"

class gestoMainManager;

namespace pickers {

void registerPickerTemplates();
// Also sets the manager's icon atlases (GetAtlas).
void buildPickers(gestoMainManager& m, const plat::Ref<plat::Node>& uiRoot);

}  // namespace pickers
