// skinning.h: linear blend skinning on the CPU, in the renderer node's local frame.
#pragma once

#include "platform/mesh.h"

#include <span>
#include <vector>

namespace plat {

// Per bone: inverse(rendererWorld) * boneWorld * bindPose, so skinned positions land in the
// renderer node's local frame (its scale included). Bones past the bind poses get identity.
std::vector<Mat4> skinMatrices(const Mesh& mesh, std::span<const Mat4> boneWorlds, const Mat4& rendererWorld);

// out receives `mesh` deformed by `skin` (positions and normals; UVs and indices copied, no skin).
void bakeSkinned(const Mesh& mesh, std::span<const Mat4> skin, Mesh& out);
// The same positions and indices alone (no normals, UVs or skin): for pick colliders, which use
// nothing else and are baked for every part of every object a project load makes.
void bakeSkinnedPositions(const Mesh& mesh, std::span<const Mat4> skin, Mesh& out);

}  // namespace plat
