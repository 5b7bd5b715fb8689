#include "platform/physics.h"

#include "platform/box_tree.h"
#include "platform/log.h"
#include "platform/template_codec.h"

#include <cmath>

#include <vector>

namespace plat {
namespace {

// Every live collider, in no particular order (ties are settled by creation serial), and the tree
// over their world boxes for scene-wide casts. Never freed, so colliders destroyed during teardown
// still find it.
struct Registry {
    std::vector<HitShape*> shapes;
    std::uint64_t nextSerial = 1;
    // Per collider (same order): its world box and its node's world version when the box was taken.
    std::vector<Aabb> boxes;
    std::vector<std::uint32_t> versions;
    BoxTree tree;
    bool membersChanged = true;  // colliders came or went: the order changed, build again
    bool shapeEdited = false;    // a collider's shape or mesh changed
    std::uint64_t transformEpoch = 0;
};

Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

std::optional<Ray> unitRay(const Ray& ray) {
    const float len = length(ray.direction);
    if (!(len > 0.0f) || !std::isfinite(len)) return std::nullopt;
    return Ray{ray.origin, ray.direction / len};
}

}  // namespace

PLAT_PACKED_COMPONENT(HitShape, "HitShape");

HitShape::HitShape() {
    Registry& r = registry();
    serial_ = r.nextSerial++;
    registryIndex_ = r.shapes.size();
    r.shapes.push_back(this);
    r.membersChanged = true;
}

HitShape::~HitShape() {
    std::vector<HitShape*>& shapes = registry().shapes;
    shapes[registryIndex_] = shapes.back();
    shapes[registryIndex_]->registryIndex_ = registryIndex_;
    shapes.pop_back();
    registry().membersChanged = true;
}

void HitShape::onCreate() { boundsChanged(); }

void HitShape::boundsChanged() {
    boundsChanged_ = true;
    registry().shapeEdited = true;
}

void HitShape::setCenter(const Vec3& center) {
    center_ = center;
    boundsChanged();
}

void HitShape::setBox(const Vec3& size) {
    kind_ = Kind::Box;
    size_ = glm::abs(size);
    boundsChanged();
}

void HitShape::setSphere(float radius) {
    kind_ = Kind::Sphere;
    radius_ = std::abs(radius);
    boundsChanged();
}

void HitShape::setCapsule(float radius, float height) {
    kind_ = Kind::Capsule;
    radius_ = std::abs(radius);
    height_ = std::max(std::abs(height), 2.0f * radius_);
    boundsChanged();
}

void HitShape::setMesh(Asset<Mesh> mesh) {
    kind_ = Kind::Mesh;
    mesh_ = std::move(mesh);
    bvh_.clear();
    bvhTaken_ = false;
    meshBoundsTaken_ = false;
    boundsChanged();
}

const MeshBvh& HitShape::meshBvh() const {
    if (!bvhTaken_) {
        if (mesh_) bvh_.build(*mesh_);
        bvhTaken_ = true;
    }
    return bvh_;
}

Aabb HitShape::meshBounds() const {
    if (bvhTaken_) return bvh_.bounds();
    if (!meshBoundsTaken_) {
        meshBounds_ = mesh_ ? MeshBvh::boundsOf(*mesh_) : Aabb{};
        meshBoundsTaken_ = true;
    }
    return meshBounds_;
}

bool HitShape::hittable() const {
    // Between destroyNow and the end of the frame the object still exists but its handle reads none.
    const Object* self = this;
    return enabled() && ObjectSlots::find(slotIndex(), slotGeneration()) == self && node().activeInTree();
}

Aabb HitShape::localBounds() const {
    switch (kind_) {
        case Kind::Box: return {-0.5f * size_, 0.5f * size_};
        case Kind::Sphere: return {Vec3(-radius_), Vec3(radius_)};
        case Kind::Capsule: {
            const Vec3 reach{radius_, 0.5f * height_, radius_};
            return {-reach, reach};
        }
        case Kind::Mesh: return meshBounds();
    }
    return {};
}

Mat4 HitShape::shapeToWorld(const Mat4& nodeToWorld) const {
    Mat4 m = nodeToWorld;
    m[3] = nodeToWorld * Vec4(center_, 1.0f);  // the same as multiplying by a translation
    return m;
}

Aabb HitShape::worldBounds() const { return transformAabb(shapeToWorld(node().toWorldMatrix()), localBounds()); }

std::optional<ShapeHit> HitShape::castLocal(const Ray& localRay, float maxDistance) const {
    switch (kind_) {
        case Kind::Box: return intersectBox(localRay, 0.5f * size_, maxDistance);
        case Kind::Sphere: return intersectSphere(localRay, radius_, maxDistance);
        case Kind::Capsule: return intersectCapsule(localRay, radius_, height_, maxDistance);
        case Kind::Mesh: return meshBvh().castRay(localRay, maxDistance);
    }
    return std::nullopt;
}

std::optional<RayHit> HitShape::castHittable(const Ray& ray, float maxDistance, const Mat4& toWorld) const {
    if (glm::determinant(toWorld) == 0.0f) return std::nullopt;  // flattened by a zero scale
    const Mat4 toLocal = glm::inverse(toWorld);
    const glm::mat3 directionToLocal(toLocal);
    // Local distances are world distances: the map is affine and the world direction is unit.
    const Ray localRay{Vec3(toLocal * Vec4(ray.origin, 1.0f)), directionToLocal * ray.direction};
    const std::optional<ShapeHit> hit = castLocal(localRay, maxDistance);
    if (!hit) return std::nullopt;
    const Vec3 normal = glm::transpose(directionToLocal) * hit->normal;
    const float normalLength = length(normal);
    return RayHit{Ref<HitShape>(const_cast<HitShape*>(this)), nodeRef(), ray.origin + ray.direction * hit->distance,
                  normalLength > 0.0f ? normal / normalLength : -ray.direction, hit->distance};
}

std::optional<RayHit> HitShape::castRay(const Ray& ray, float maxDistance) const {
    const std::optional<Ray> unit = unitRay(ray);
    if (!unit || !hittable()) return std::nullopt;
    return castHittable(*unit, maxDistance, shapeToWorld(node().toWorldMatrix()));
}

// Takes the world box again of every collider that moved or changed since the last cast and brings
// the tree up to date: a build when colliders came or went, else a refit when a box changed.
void HitShape::refreshSceneTree() {
    Registry& r = registry();
    if (!r.membersChanged && !r.shapeEdited && r.transformEpoch == scene::transformEpoch()) return;
    const bool all = r.membersChanged;
    if (all) {
        r.boxes.resize(r.shapes.size());
        r.versions.resize(r.shapes.size());
    }
    bool changed = false;
    for (std::size_t i = 0; i < r.shapes.size(); ++i) {
        HitShape& shape = *r.shapes[i];
        const std::uint32_t version = shape.node().worldVersion();
        if (!all && !shape.boundsChanged_ && version == r.versions[i]) continue;
        // The tree needs only a box that holds the shape. A mesh that has not taken its triangles
        // yet gives the box of its positions, which holds every triangle and is a pass over the
        // vertices rather than the triangles: the first cast after a load boxes every collider.
        const bool untaken = shape.kind_ == Kind::Mesh && shape.mesh_ && !shape.bvhTaken_ && !shape.meshBoundsTaken_;
        r.boxes[i] = untaken ? transformAabb(shape.shapeToWorld(shape.node().toWorldMatrix()), shape.mesh_->bounds())
                             : shape.worldBounds();
        r.versions[i] = version;
        shape.boundsChanged_ = false;
        changed = true;
    }
    if (all || (changed && !r.tree.refit(r.boxes))) r.tree.build(r.boxes);
    r.membersChanged = false;
    r.shapeEdited = false;
    r.transformEpoch = scene::transformEpoch();
}

namespace physics {

std::optional<RayHit> castRay(const Ray& ray, float maxDistance, LayerBits mask) {
    const std::optional<Ray> unit = unitRay(ray);
    if (!unit) {
        log::warning("physics", "castRay: the ray has no direction");
        return std::nullopt;
    }
    HitShape::refreshSceneTree();
    const Registry& r = registry();
    std::optional<RayHit> best;
    std::uint64_t bestSerial = 0;
    float reach = maxDistance;
    r.tree.cast(*unit, 1.0f / unit->direction, reach, [&](std::uint32_t item, float& nearest) {
        const HitShape* shape = r.shapes[item];
        if (!shape->enabled() || !(mask & layerBit(shape->node().layer())) || !shape->hittable()) return;
        std::optional<RayHit> hit = shape->castHittable(*unit, nearest, shape->shapeToWorld(shape->node().toWorldMatrix()));
        if (!hit) return;
        const bool nearer = !best || hit->distance < best->distance;
        const bool tieWonByAge = best && hit->distance == best->distance && shape->serial_ < bestSerial;
        if (nearer || tieWonByAge) {
            nearest = hit->distance;
            best = std::move(hit);
            bestSerial = shape->serial_;
        }
    });
    return best;
}

}  // namespace physics
}  // namespace plat
