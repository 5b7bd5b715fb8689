// skirt_generator.h: on a costume figure's root: makes the cloth skirt from its template, skinned
// to the body's skeleton and simulated by the figure's cloth solver.
//
//   plat::Ref<plat::Node> skirt = generator->GenerateSkirt();   // the previous one is gone at once
//   generator->SetLoadedSkirt(skirt);
#pragma once

#include "platform/cloth.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/scene.h"

#include <vector>

class SkirtGenerator : public plat::Component {
public:
    plat::Ref<plat::cloth::Solver> solver;
    plat::Asset<plat::Mesh> SkirtMesh;
    plat::Ref<plat::Node> Root_Hips;
    plat::Asset<plat::Template> prefab;
    plat::Ref<plat::SkinnedRenderer> srcRenderer;
    plat::Ref<plat::Node> curLoadedObject;

    PLAT_FIELDS(SkirtGenerator, solver, SkirtMesh, Root_Hips, prefab, srcRenderer, curLoadedObject)

    // A new skirt under this object, sharing the bones of srcRenderer; none without a template.
    plat::Ref<plat::Node> GenerateSkirt();
    void SetLoadedSkirt(plat::Ref<plat::Node> skirt) { curLoadedObject = skirt; }
    // The root and its descendants, each before its children.
    static std::vector<plat::Ref<plat::Node>> BuildBonesArray(plat::Node& root);
};
