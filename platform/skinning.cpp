/*
 * Deforms a mesh on the CPU by linear blend skinning, a weighted sum of bone matrices for each
 * vertex. skinMatrices makes one matrix per bone; either bake function takes that list, resets the
 * output through startBake and moves each vertex by its vertexSkin blend. The output must be a
 * different mesh from the input, since its skin is cleared before the vertices are read.
 */
#include "platform/skinning.h"

namespace plat {

std::vector<Mat4> skinMatrices(const Mesh& mesh, std::span<const Mat4> boneWorlds, const Mat4& rendererWorld) {
    const Mat4 toLocal = glm::inverse(rendererWorld);
    std::vector<Mat4> out(boneWorlds.size(), Mat4(1.0f));
    for (std::size_t i = 0; i < boneWorlds.size() && i < mesh.bindPoses.size(); ++i)
        out[i] = toLocal * boneWorlds[i] * mesh.bindPoses[i];
    return out;
}

namespace {

// The blend of the skin matrices that move vertex v (identity for a vertex no bone moves).
Mat4 vertexSkin(const Mesh& mesh, bool skinned, std::span<const Mat4> skin, std::size_t v) {
    Mat4 m(0.0f);
    float total = 0.0f;
    if (skinned) {
        const BoneWeights& w = mesh.skin[v];
        for (int k = 0; k < 4; ++k) {
            // A bone number past the matrices is skipped like a zero weight; total then shows
            // whether any bone counted.
            if (w.weights[k] <= 0.0f || w.bones[k] >= skin.size()) continue;
            m += skin[w.bones[k]] * w.weights[k];
            total += w.weights[k];
        }
    }
    return total > 0.0f ? m : Mat4(1.0f);
}

void startBake(const Mesh& mesh, Mesh& out) {
    out.positions.resize(mesh.positions.size());
    out.indices = mesh.indices;
    out.skin.clear();
    out.bindPoses.clear();
}

}  // namespace

void bakeSkinned(const Mesh& mesh, std::span<const Mat4> skin, Mesh& out) {
    startBake(mesh, out);
    out.normals.resize(mesh.normals.size());
    out.uvs = mesh.uvs;
    const bool skinned = mesh.skin.size() == mesh.positions.size();
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        const Mat4 m = vertexSkin(mesh, skinned, skin, v);
        out.positions[v] = Vec3(m * Vec4(mesh.positions[v], 1.0f));
        if (v < mesh.normals.size()) {
            // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
            // doubling x turns (1, 1, 0) into (0.5, 1, 0) before normalising.
            const Vec3 n = glm::transpose(glm::inverse(glm::mat3(m))) * mesh.normals[v];
            const float len = glm::length(n);
            out.normals[v] = len > 0.0f ? n / len : kUp;
        }
    }
    out.touch();
}

void bakeSkinnedPositions(const Mesh& mesh, std::span<const Mat4> skin, Mesh& out) {
    startBake(mesh, out);
    out.normals.clear();
    out.uvs.clear();
    const bool skinned = mesh.skin.size() == mesh.positions.size();
    for (std::size_t v = 0; v < mesh.positions.size(); ++v)
        out.positions[v] = Vec3(vertexSkin(mesh, skinned, skin, v) * Vec4(mesh.positions[v], 1.0f));
    out.touch();
}

}  // namespace plat
