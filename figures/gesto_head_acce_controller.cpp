/*
 * Tints one material slot of the glasses with a shared colour, leaving the slot's other properties
 * alone. mainMaterialArry must be a valid slot index: with 2 materials, 0 or 1; otherwise nothing
 * changes.
 */
#include "figures/gesto_head_acce_controller.h"

#include "figures/figure_part_services.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(gestoHeadAcceController, "gestoHeadAcceController");

void gestoHeadAcceController::SetMaterial(int index) {
    plat::RendererBase* renderer = myRenderer.get();
    const plat::Asset<plat::Material> colour = figures::propMaterial(index);
    if (!renderer || !colour || mainMaterialArry < 0 || static_cast<std::size_t>(mainMaterialArry) >= renderer->materialCount())
        return;
    renderer->slot(static_cast<std::size_t>(mainMaterialArry)).set("_Color", colour->color("_Color"));
}
