// physics.h: colliders and ray casts (picking figures, props and gizmo handles).
//
//   HitShape& hit = node->attach<HitShape>();
//   hit.setCapsule(0.1f, 0.6f);
//   if (auto found = physics::castRay(camera->rayThroughPixel(px), kInfinity, layerBit(8)))
//       select(found->node);
//
// A HitShape is a solid box, sphere or capsule, or a mesh, placed at the node's transform plus a
// centre offset (the node's rotation and non-uniform scale apply). Its layer is the node's layer.
// Colliders that are disabled or on nodes not active in the tree are never hit. Mesh triangles are
// hit from both sides; a ray starting inside a box, sphere or capsule does not hit it. Everything is
// read from the current transforms at the call: there is no step to wait for.
#pragma once

#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/mesh_bvh.h"
#include "platform/ray_shapes.h"
#include "platform/scene.h"

#include <cstdint>
#include <optional>

namespace plat {

class HitShape;

// One bit per node layer (0..31).
using LayerBits = std::uint32_t;
inline constexpr LayerBits kAllLayers = 0xFFFFFFFFu;
constexpr LayerBits layerBit(int layer) { return layer >= 0 && layer < 32 ? LayerBits{1} << layer : 0; }

struct RayHit {
    Ref<HitShape> shape;
    Ref<Node> node;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // unit, world space, facing the ray for mesh triangles
    float distance = 0.0f;
};

namespace physics {
// Nearest hit among enabled colliders on nodes active in the tree whose layer is in `mask`; equal
// distances go to the collider created first. The direction need not be unit length.
std::optional<RayHit> castRay(const Ray& ray, float maxDistance = kInfinity, LayerBits mask = kAllLayers);
}  // namespace physics

class HitShape : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh };

    HitShape();
    ~HitShape() override;
    HitShape(const HitShape&) = delete;
    HitShape& operator=(const HitShape&) = delete;

    Kind kind() const { return kind_; }
    // Box of `size` (full edge lengths). A new collider is a unit box.
    void setBox(const Vec3& size);
    void setSphere(float radius);
    // Capsule along the node's Y axis; `height` is the whole length, caps included.
    void setCapsule(float radius, float height);
    // Mesh in the node's local frame. Its bounds and triangles are taken afresh after every call
    // (edits to the mesh count once it is set again), when a bounds read or a cast first needs
    // them: a collider set again and again between two casts costs nothing in between, and one no
    // ray reaches never copies its triangles. None leaves a mesh collider that hits nothing.
    void setMesh(Asset<Mesh> mesh);

    Vec3 size() const { return size_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    const Asset<Mesh>& mesh() const { return mesh_; }

    // Offset of the shape from the node's origin, in the node's local frame.
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);

    // World-space box around the shape, from the current transform.
    Aabb worldBounds() const;
    // This collider alone; none when disabled or its node is not active in the tree.
    std::optional<RayHit> castRay(const Ray& ray, float maxDistance = kInfinity) const;

    void onCreate() override;

    PLAT_FIELDS(HitShape, kind_, size_, radius_, height_, center_, mesh_)

private:
    friend std::optional<RayHit> physics::castRay(const Ray&, float, LayerBits);
    bool hittable() const;
    Aabb localBounds() const;
    Mat4 shapeToWorld(const Mat4& nodeToWorld) const;
    // `ray` has a unit direction, so local distances are world distances.
    std::optional<RayHit> castHittable(const Ray& ray, float maxDistance, const Mat4& toWorld) const;
    std::optional<ShapeHit> castLocal(const Ray& localRay, float maxDistance) const;
    // The scene-wide casts take this collider's world box again.
    void boundsChanged();
    // Brings the world boxes of the scene-wide casts and their tree up to date.
    static void refreshSceneTree();

    Kind kind_ = Kind::Box;
    Vec3 size_{1.0f};
    float radius_ = 0.5f;
    float height_ = 1.0f;
    Vec3 center_{0.0f};
    Asset<Mesh> mesh_;
    // Taken from mesh_ when first needed after a setMesh (or an instantiation, which copies the
    // mesh but not these): its bounds first, then its triangles.
    const MeshBvh& meshBvh() const;
    Aabb meshBounds() const;
    mutable MeshBvh bvh_;
    mutable Aabb meshBounds_;
    mutable bool bvhTaken_ = false;
    mutable bool meshBoundsTaken_ = false;
    std::uint64_t serial_ = 0;  // creation order, for ties
    std::size_t registryIndex_ = 0;
    bool boundsChanged_ = true;
};

}  // namespace plat
