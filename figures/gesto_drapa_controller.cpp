/*
 * Bakes the current skinned pose into a new mesh, gives it to the collider on this node and then
 * points the cloth at that collider.
 */
#include "figures/gesto_drapa_controller.h"

#include "platform/physics.h"

PLAT_COMPONENT(GestoDrapaController, "GestoDrapaController");

void GestoDrapaController::RefreshCollider() {
    if (!myMesh) myMesh = plat::refOf(node().component<plat::SkinnedRenderer>());
    plat::HitShape* collider = node().component<plat::HitShape>();
    const plat::SkinnedRenderer* skin = myMesh.get();
    // Without a collider or a skin nothing is baked, and the cloth keeps its present source.
    if (!collider || !skin) return;
    auto baked = std::make_shared<plat::Mesh>();
    skin->bakePose(*baked);
    collider->setMesh(nullptr);
    collider->setMesh(baked);
    if (plat::cloth::BodyCollider* cloth = myDrapaCollider.get()) cloth->setSource(plat::refOf(collider));
}
