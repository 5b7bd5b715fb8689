// picker_scene.h: the pickers in the editing scene: their widget templates ("PoseTabElement", the
// props slots, the model button) by resource path, and the pickers, the add-object menu and the
// hand popup built from data/ui under the interface and handed to the manager.
//
//   pickers::registerPickerTemplates();              // with the scene's content
//   pickers::buildPickers(manager, uiRoot);          // while the editing scene is built
#pragma once

#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/ui_layout.h"

#include <functional>
#include <string>

class gestoMainManager;

namespace pickers {

void registerPickerTemplates();
// A layout of data/ui built under `parent` with the interface atlas; problems are logged.
plat::ui::Layout buildLayout(const std::string& file, const plat::ui::Handlers& handlers, plat::Ref<plat::Node> parent);
// A widget template at `path` from a layout of data/ui; `attach` puts the widget's component on
// the template's root with its references.
void registerWidgetTemplate(const std::string& path, const std::string& file,
                            std::function<void(plat::Node& root, const plat::ui::Layout&)> attach);
// Also sets the manager's icon atlases (GetAtlas).
void buildPickers(gestoMainManager& m, const plat::Ref<plat::Node>& uiRoot);

}  // namespace pickers
