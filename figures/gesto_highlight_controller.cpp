#include "figures/gesto_highlight_controller.h"

#include "platform/physics.h"
#include "platform/skinning.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(GestoHighlightController, "GestoHighlightController");

void GestoHighlightController::onCreate() {
    if (!myMesh) myMesh = plat::refOf(node().component<plat::SkinnedRenderer>());
}

void GestoHighlightController::onStart() { ShowHighlightMesh(false); }

void GestoHighlightController::RefreshColliderMesh() {
    plat::HitShape* collider = node().component<plat::HitShape>();
    auto baked = plat::Mesh::create();
    if (!myMesh) myMesh = plat::refOf(node().component<plat::SkinnedRenderer>());
    // The collider takes positions and triangles only: normals would double the bake's cost.
    if (const plat::SkinnedRenderer* renderer = myMesh.get(); renderer && renderer->mesh())
        plat::bakeSkinnedPositions(*renderer->mesh(), renderer->skinMatrices(), *baked);
    if (!collider) return;
    // Clearing first makes the collider rebuild even when it is handed a mesh it held before.
    collider->setMesh(nullptr);
    collider->setMesh(baked);
}

void GestoHighlightController::ShowHighlightMesh(bool _bToggle) {
    if (plat::SkinnedRenderer* renderer = myMesh.get()) renderer->setEnabled(_bToggle);
}
