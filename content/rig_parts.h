// rig_parts.h: the pieces every rig template is made of: flat-coloured materials, skinned parts
// over a skeleton, and hidden highlight parts on the pick layer.
#pragma once

#include "content/shape_mesh.h"
#include "content/studio_finish.h"
#include "figures/gesto_highlight_controller.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/scene.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace content {

inline constexpr int kPickLayer = 30;

// A matte material of that colour with a soft rim, as the mannequins have.
plat::Asset<plat::Material> flatMaterial(const std::string& name, plat::Color color);
// The selection look of highlight parts.
const plat::Asset<plat::Material>& highlightMaterial();

// The soft blob on the floor under an object whose visible surface is `shape` (in the root's frame),
// following `follow` when given (a figure's hips), on a child node at the shape's lowest point.
void addContactShadow(plat::Ref<plat::Node> root, const plat::Mesh& shape, plat::Ref<plat::Node> follow = {});

// [r, g, b] in 0..1, or none.
std::optional<plat::Color> colorOf(const nlohmann::json& j);

// An empty skinned mesh whose bind poses are the inverses of the bones' rest matrices.
plat::Asset<plat::Mesh> skinnedMeshFor(const std::vector<plat::Mat4>& restMatrices);

plat::SkinnedRenderer& addSkinnedPart(plat::Ref<plat::Node> root, const std::string& name,
                                      const plat::Asset<plat::Mesh>& mesh, const std::vector<plat::Ref<plat::Node>>& bones,
                                      const std::vector<plat::Asset<plat::Material>>& materials);

// "highlight_" + key, hidden, on the pick layer, with a mesh collider and its highlight component,
// waiting under the skeleton root until the rig moves it to its joint (so that a preset copy,
// which strips every highlight part below its skeleton root, keeps none).
GestoHighlightController& addHighlightPart(plat::Ref<plat::Node> root, plat::Ref<plat::Node> skeletonRoot,
                                           const std::string& key,
                                           const plat::Asset<plat::Mesh>& mesh,
                                           const std::vector<plat::Ref<plat::Node>>& bones);

// Appends the triangles (and skin) of `from` to `to`.
void appendMesh(plat::Mesh& to, const plat::Mesh& from);

}  // namespace content
