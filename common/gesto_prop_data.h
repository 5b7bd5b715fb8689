// gesto_prop_data.h: the placement and colour of one free prop, in memory only.
#pragma once

#include "platform/fields.h"
#include "platform/math.h"

struct GestoPropData {
    int uniqueID = 0;
    plat::Vec3 position{0.0f};
    plat::Vec3 scale{0.0f};
    plat::Vec3 rotate{0.0f};
    int propCategory = 0;
    int propID = 0;
    int propColor = 0;
    int GroupParentIndex = -1;

    PLAT_FIELDS(GestoPropData, uniqueID, position, scale, rotate, propCategory, propID, propColor, GroupParentIndex)
};
