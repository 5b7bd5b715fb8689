/*
 * Places an eye at a gaze cell and gives it a material, remembering both numbers so that figure
 * records can read them back.
 */
#include "figures/gesto_model_eye_controller.h"

#include "platform/render.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(gestoModelEyeController, "gestoModelEyeController");

void gestoModelEyeController::SetDirection(const plat::Node& reference, int positionIndex, const plat::Vec3& offset) {
    myEyePosition = positionIndex;
    node().setLocalPosition(reference.localPosition() + offset);
    node().setLocalRotation(reference.localRotation());
}

void gestoModelEyeController::SetMaterial(const plat::Asset<plat::Material>& material, int index) {
    if (plat::RendererBase* eye = node().componentInSubtree<plat::RendererBase>(plat::Include::All))
        eye->setMaterialAsset(0, material);
    // The number is kept even if no renderer was found.
    myMaterial = index;
}
