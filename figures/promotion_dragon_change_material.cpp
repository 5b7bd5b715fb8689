/*
 * Steps through a list of materials on a timer, copying the chosen body material's look to one
 * slot and the matching wing material's colour to another. Timer and index advance before the
 * checks, so an unusable entry uses up a full turn without a change.
 */
#include "figures/promotion_dragon_change_material.h"

#include "figures/material_copy.h"
#include "platform/frame.h"

PLAT_COMPONENT(Promotion_DragonChangeMaterial, "Promotion_DragonChangeMaterial");

namespace {

constexpr std::size_t kWingSlot = 0;
constexpr std::size_t kBodySlot = 1;

}  // namespace

void Promotion_DragonChangeMaterial::onUpdate() {
    if (!bEnabled) return;
    _curDT += static_cast<float>(plat::clock::delta());
    if (_curDT < _druation) return;
    _curDT = 0.0f;
    curType += 1;
    // From the default curType of 0, three materials give 1, 2, 0, so the first change shows entry
    // 1.
    if (curType >= static_cast<int>(baseMaterials.size())) curType = 0;
    plat::SkinnedRenderer* body = myRenderer.get();
    const std::size_t i = static_cast<std::size_t>(curType);
    if (!body || i >= baseMaterials.size() || !baseMaterials[i] || body->materialCount() <= kBodySlot) return;
    figures::copyBodyLook(*baseMaterials[i], body->slot(kBodySlot));
    if (i < baseMaterials_Wing.size() && baseMaterials_Wing[i])
        figures::copyProperties(*baseMaterials_Wing[i], body->slot(kWingSlot), {{"_Color", figures::PropertyKind::Color}});
}
