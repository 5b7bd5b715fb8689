/*
 * Colours a hair piece and connects its spring simulation to the figure that wears it. InitPhysics
 * gathers the figure's colliders once and keeps them on the figure, where later hair pieces find
 * them; each piece then adds them to its own root chain.
 */
#include "figures/gesto_hair_style_controller.h"

#include "figures/figure_part_services.h"
#include "figures/gesto_model_controller.h"
#include "platform/template_codec.h"

#include <algorithm>

PLAT_PACKED_COMPONENT(gestoHairStyleController, "gestoHairStyleController");

void gestoHairStyleController::ChangeMaterial(int index) {
    plat::RendererBase* renderer = myRenderer.get();
    const plat::Asset<plat::Material> colour = figures::propMaterial(index);
    if (!renderer || !colour) return;
    renderer->setMaterialAsset(0, colour);
    // Must follow the material change, because the texture is set on the material now in slot 0.
    renderer->slot(0).set("_MainTex", myTexture);
    materialIndex = index;
}

void gestoHairStyleController::TogglePhysics(bool on) {
    if (plat::hair::SpringSystem* springs = physicalManager.get()) springs->setEnabled(on);
}

void gestoHairStyleController::InitPhysics(gestoModelController& figure) {
    plat::hair::SpringSystem* springs = physicalManager.get();
    plat::hair::SpringChain* root = physicalBone.get();
    if (!springs || !root) return;
    const plat::Node& hair = node();
    const auto ownCollider = [&](const plat::hair::SpringCollider* c) {
        return c && (&c->node() == &hair || hair.isAncestorOf(c->node()));
    };
    if (!figure.isInitPhysicalCollider) {
        figure.myPhysicalBoneCollider.clear();
        for (plat::hair::SpringCollider* c :
             figure.node().componentsInDescendants<plat::hair::SpringCollider>(plat::Include::All)) {
            if (!ownCollider(c)) figure.myPhysicalBoneCollider.push_back(plat::refOf(c));
        }
        figure.isInitPhysicalCollider = true;
    }
    auto& local = root->localColliders();
    for (const plat::Ref<plat::hair::SpringCollider>& c : figure.myPhysicalBoneCollider) {
        // The list may have been gathered for another hair piece, which left out only its own
        // colliders, so this piece must filter out its own again.
        if (!c || ownCollider(c.get())) continue;
        // Keeps a repeated call from adding the same collider twice.
        if (std::find(local.begin(), local.end(), c) == local.end()) local.push_back(c);
    }
    const auto& floor = figures::partServices().floorCollider;
    if (floor) {
        if (plat::Ref<plat::hair::SpringCollider> f = floor()) springs->addGlobalCollider(f);
    }
    // The figure's switch decides here, not isPhysicsOn.
    springs->setEnabled(figure.TogglePhysicsHair);
}
