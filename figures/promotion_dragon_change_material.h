// promotion_dragon_change_material.h: a showcase component that cycles a dragon's colours: while
// bEnabled, every _druation seconds the next colour of baseMaterials (wrapping to the first) is
// put on the body renderer as the dragon's colour change does.
#pragma once

#include "platform/content.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/material.h"
#include "platform/render.h"

#include <vector>

class Promotion_DragonChangeMaterial : public plat::Component {
public:
    bool bEnabled = false;
    plat::Ref<plat::SkinnedRenderer> myRenderer;
    std::vector<plat::Asset<plat::Material>> baseMaterials;
    std::vector<plat::Asset<plat::Material>> baseMaterials_Wing;
    float _druation = 4.0f;
    float _curDT = 0.0f;
    int curType = 0;

    PLAT_FIELDS(Promotion_DragonChangeMaterial, bEnabled, myRenderer, baseMaterials, baseMaterials_Wing, _druation,
                _curDT, curType)

    void onUpdate() override;
};
