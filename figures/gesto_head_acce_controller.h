// gesto_head_acce_controller.h: on every glasses template: the material slot that takes the colour.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/render.h"
#include "platform/scene.h"

class gestoHeadAcceController : public plat::Component {
public:
    plat::Ref<plat::RendererBase> myRenderer;
    int mainMaterialArry = 0;

    PLAT_FIELDS(gestoHeadAcceController, myRenderer, mainMaterialArry)

    // Only the slot's "_Color" changes, to that of the shared prop colour `index`.
    void SetMaterial(int index);
};
