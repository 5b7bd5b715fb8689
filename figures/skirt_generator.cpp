/*
 * Builds a cloth skirt under its own object and ties it to the body's bones and the given solver.
 * GenerateSkirt destroys the skirt held in curLoadedObject but does not record the new one. The
 * caller must hand the result to SetLoadedSkirt, so that the next call can remove it.
 */
#include "figures/skirt_generator.h"

#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(SkirtGenerator, "SkirtGenerator");

plat::Ref<plat::Node> SkirtGenerator::GenerateSkirt() {
    if (curLoadedObject) plat::destroyNow(curLoadedObject);
    curLoadedObject = {};
    if (!prefab) return {};
    plat::Ref<plat::Node> skirt = plat::instantiate(prefab, nodeRef());
    if (!skirt) return {};
    skirt->setLocalPosition(plat::Vec3(0.0f));
    // A template without a skinned renderer or a cloth still yields a skirt; only that step is
    // left out.
    if (plat::SkinnedRenderer* renderer = skirt->componentInSubtree<plat::SkinnedRenderer>(plat::Include::All)) {
        renderer->setRootBone(Root_Hips);
        if (const plat::SkinnedRenderer* body = srcRenderer.get()) renderer->setBones(body->bones());
    }
    if (plat::cloth::Cloth* cloth = skirt->componentInSubtree<plat::cloth::Cloth>(plat::Include::All)) {
        cloth->setSolver(solver);
        cloth->setEnabled(true);
    }
    return skirt;
}

std::vector<plat::Ref<plat::Node>> SkirtGenerator::BuildBonesArray(plat::Node& root) {
    std::vector<plat::Ref<plat::Node>> bones;
    root.forEachInSubtree(
        [&](plat::Node& n) {
            bones.push_back(plat::refOf(n));
            return plat::Walk::Continue;
        },
        plat::Include::All);
    return bones;
}
