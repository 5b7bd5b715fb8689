// gesto_hair_acce_controller.h: on every hair-accessory template: recoloured with its own copy of
// a shared prop colour that keeps the accessory's textures.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/texture.h"

class gestoHairAcceController : public plat::Component {
public:
    plat::Ref<plat::RendererBase> myRenderer;
    plat::Asset<plat::Texture> myTexture;
    plat::Asset<plat::Texture> myNormalMap;
    plat::Asset<plat::Material> myMaterial;
    int curMaterialIndex = 0;

    PLAT_FIELDS(gestoHairAcceController, myRenderer, myTexture, myNormalMap, myMaterial, curMaterialIndex)

    void SetMaterial(int index);
};
