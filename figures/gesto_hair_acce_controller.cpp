/*
 * Recolours the accessory with a private copy of a shared material, so setting its textures does
 * not alter the shared one.
 */
#include "figures/gesto_hair_acce_controller.h"

#include "figures/figure_part_services.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(gestoHairAcceController, "gestoHairAcceController");

void gestoHairAcceController::SetMaterial(int index) {
    plat::RendererBase* renderer = myRenderer.get();
    const plat::Asset<plat::Material> colour = figures::propMaterial(index);
    if (!renderer || !colour) return;
    curMaterialIndex = index;
    myMaterial = plat::Material::copyOf(colour);
    // A texture that is not set leaves the one copied with the colour in place.
    if (myTexture) myMaterial->set("_MainTex", myTexture);
    if (myNormalMap) myMaterial->set("_BumpMap", myNormalMap);
    renderer->setMaterialAsset(0, myMaterial);
}
