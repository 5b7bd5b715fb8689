// object_list_scene.h: the object list in the editing scene: its entry template
// ("PrefabUI_ObjectListElement") and the list built from data/ui/object_list.json under the
// interface, hidden until the top bar's list button shows it, and handed to the manager; and the
// object context menus.
#pragma once

#include "platform/handle.h"
#include "platform/scene.h"

class gestoMainManager;

namespace objectlist {

void registerObjectListTemplates();
void buildObjectList(gestoMainManager& m, const plat::Ref<plat::Node>& uiRoot);
// The object context menus (data/ui/object_menus.json), one per kind, hidden until opened.
void buildObjectMenus(gestoMainManager& m, const plat::Ref<plat::Node>& uiRoot);

}  // namespace objectlist
