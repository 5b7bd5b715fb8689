// object_list_icons.h: the picture an object-list entry shows over its tile: the icon the pickers
// show for the object's type (rendered at build time, see pickers/icon_atlases.h), looked up in the
// pickers' catalogues. Folders, and types no catalogue lists, have none.
#pragma once

#include "platform/atlas.h"

#include <string>

namespace objectlist {

struct Portrait {
    plat::Asset<plat::Atlas> atlas;  // none: no picture
    std::string sprite;
};

// A prop's picture needs its category, which is read from the manager's prop of that id.
Portrait portraitOf(int category, int modelType, int uniqueID);

}  // namespace objectlist
