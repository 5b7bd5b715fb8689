/*
 * Makes the materials, contact shadows and skinned meshes that rig templates hang under their
 * nodes. A skinned part starts in skinnedMeshFor as a mesh with bind poses only; once its vertices
 * are filled in, addSkinnedPart computes the normals and ties it to the bone nodes.
 * addHighlightPart goes through the same path and turns the result into a hidden, pickable part.
 * Rest matrices, bone nodes and the bone indices in the skin must follow one order, since bones
 * are matched by index alone.
 */
#include "content/rig_parts.h"

#include "platform/physics.h"

#include <nlohmann/json.hpp>

namespace content {

void matteFinish(plat::Material& m) {
    m.set("_LightWrap", plat::Color{0.35f, 0.35f, 0.35f, 1.0f});
    m.set("_DiffuseAmbLight", 0.32f);
    m.set("_DiffuseAmbOcclusion", 1.0f);
    m.set("_RimColor", plat::Color{0.16f, 0.16f, 0.17f, 1.0f});
    m.set("_RimPower", 3.5f);
}

plat::Asset<plat::Material> flatMaterial(const std::string& name, plat::Color color) {
    auto m = plat::Material::create(name);
    m->set("_Color", color);
    matteFinish(*m);
    return m;
}

// Built on the first call and shared by all highlight parts, so changing it changes each of them.
// _RimPower has to be set after flatMaterial, which has already written 3.5 there.
const plat::Asset<plat::Material>& highlightMaterial() {
    static const plat::Asset<plat::Material> m = [] {
        auto h = flatMaterial("RigHighlight", {0.08235294f, 1.0f, 0.9254902f, 0.45f});
        h->set("_RimPower", 2.0f);
        h->set("_Blend", 1.0f);
        return h;
    }();
    return m;
}

void addContactShadow(plat::Ref<plat::Node> root, const plat::Mesh& shape, plat::Ref<plat::Node> follow) {
    if (shape.positions.empty()) return;
    const plat::Aabb b = shape.bounds();
    const plat::Vec3 half = b.extents();
    plat::Ref<plat::Node> node = plat::Node::create("ContactShadow", root);
    node->setLocalPosition({b.center().x, b.min.y, b.center().z});
    // Half extents of 0.3 and 0.12 give 0.75 * sqrt(0.036) + 0.1, about 0.24; the 1e-4 floor keeps
    // a radius of about 0.11 for a shape with no width.
    auto& blob = node->attach<plat::ContactShadow>();
    // Round, about as wide as the footprint's mean: long bodies get a blob under their middle.
    blob.setRadius(0.75f * std::sqrt(std::max(half.x * half.z, 1e-4f)) + 0.1f);
    blob.setFollow(follow);
}

// A fourth number is the alpha, 1 when absent. Values are passed on unclamped, and one non-number
// rejects the whole colour.
std::optional<plat::Color> colorOf(const nlohmann::json& j) {
    if (!j.is_array() || j.size() < 3) return std::nullopt;
    for (const auto& c : j)
        if (!c.is_number()) return std::nullopt;
    return plat::Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

plat::Asset<plat::Mesh> skinnedMeshFor(const std::vector<plat::Mat4>& restMatrices) {
    auto mesh = plat::Mesh::create();
    for (const plat::Mat4& m : restMatrices) mesh->bindPoses.push_back(glm::inverse(m));
    return mesh;
}

// `bones` must not be empty, as its first entry becomes the root bone. The mesh must have its
// geometry by now, because its normals are computed here.
plat::SkinnedRenderer& addSkinnedPart(plat::Ref<plat::Node> root, const std::string& name,
                                      const plat::Asset<plat::Mesh>& mesh, const std::vector<plat::Ref<plat::Node>>& bones,
                                      const std::vector<plat::Asset<plat::Material>>& materials) {
    plat::Ref<plat::Node> node = plat::Node::create(name, root);
    auto& renderer = node->attach<plat::SkinnedRenderer>();
    mesh->recalculateNormals();
    renderer.setMesh(mesh);
    renderer.setBones(bones);
    renderer.setRootBone(bones.front());
    renderer.setMaterialCount(materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) renderer.setMaterialAsset(i, materials[i]);
    return renderer;
}

GestoHighlightController& addHighlightPart(plat::Ref<plat::Node> root, plat::Ref<plat::Node> skeletonRoot,
                                           const std::string& key, const plat::Asset<plat::Mesh>& mesh,
                                           const std::vector<plat::Ref<plat::Node>>& bones) {
    auto& renderer = addSkinnedPart(skeletonRoot, "highlight_" + key, mesh, bones, {highlightMaterial()});
    renderer.setEnabled(false);
    plat::Node& node = renderer.node();
    node.setLayer(kPickLayer);
    node.attach<plat::HitShape>().setMesh(mesh);
    auto& part = node.attach<GestoHighlightController>();
    part.myParent = root;
    part.myMesh = plat::refOf(renderer);
    return part;
}

// Indices shift by the vertex count before the append: index 3 lands on 103 after 100 vertices.
// Bone indices are copied as they are, so both meshes must use the same bone order, and they must
// be two different objects.
void appendMesh(plat::Mesh& to, const plat::Mesh& from) {
    const auto base = static_cast<std::uint32_t>(to.positions.size());
    to.positions.insert(to.positions.end(), from.positions.begin(), from.positions.end());
    to.uvs.insert(to.uvs.end(), from.uvs.begin(), from.uvs.end());
    to.skin.insert(to.skin.end(), from.skin.begin(), from.skin.end());
    for (std::uint32_t i : from.indices) to.indices.push_back(base + i);
}

}  // namespace content
