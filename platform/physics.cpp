#include "platform/physics.h"

#include "platform/log.h"
#include "platform/template_codec.h"

#include <cmath>

#include <vector>

namespace plat {
namespace {

// Every live collider, in no particular order (ties are settled by creation serial). Never freed,
// so colliders destroyed during teardown still find it.
struct Registry {
    std::vector<HitShape*> shapes;
    std::uint64_t nextSerial = 1;
};

Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// World matrices of the nodes met during one scene-wide cast, so colliders on one figure share the
// work for their common ancestors. Direct-mapped by node address; a pass number empties it.
class WorldMatrixCache {
public:
    void beginPass() { ++pass_; }
    Mat4 world(const Node& node) {
        Slot& slot = slots_[slotOf(node)];
        if (slot.node == &node && slot.pass == pass_) return slot.world;
        const Mat4 local = trsMatrix(node.localPosition(), node.localRotation(), node.localScale());
        const Mat4 result = node.parent() ? world(*node.parent()) * local : local;
        slot = {&node, pass_, result};  // the table never grows, so `slot` is still valid
        return result;
    }

private:
    struct Slot {
        const Node* node = nullptr;
        std::uint64_t pass = 0;
        Mat4 world{1.0f};
    };
    static std::size_t slotOf(const Node& node) {
        // Fibonacci hashing: nodes allocated side by side spread over the whole table.
        const std::uint64_t key = reinterpret_cast<std::uintptr_t>(&node);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }
    // Room for the nodes of a scene at the object limits, so that a cast does not evict its own entries.
    static constexpr int kSlotBits = 15;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
    std::uint64_t pass_ = 0;
};

WorldMatrixCache& worldCache() {
    static WorldMatrixCache* cache = new WorldMatrixCache;
    return *cache;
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
}

HitShape::~HitShape() {
    std::vector<HitShape*>& shapes = registry().shapes;
    shapes[registryIndex_] = shapes.back();
    shapes[registryIndex_]->registryIndex_ = registryIndex_;
    shapes.pop_back();
}

void HitShape::onCreate() {
    // Instantiated copies get the fields but not the hierarchy; build it before the first cast.
    if (mesh_ && bvh_.empty()) bvh_.build(*mesh_);
}

void HitShape::setBox(const Vec3& size) {
    kind_ = Kind::Box;
    size_ = glm::abs(size);
}

void HitShape::setSphere(float radius) {
    kind_ = Kind::Sphere;
    radius_ = std::abs(radius);
}

void HitShape::setCapsule(float radius, float height) {
    kind_ = Kind::Capsule;
    radius_ = std::abs(radius);
    height_ = std::max(std::abs(height), 2.0f * radius_);
}

void HitShape::setMesh(Asset<Mesh> mesh) {
    kind_ = Kind::Mesh;
    mesh_ = std::move(mesh);
    if (mesh_) {
        bvh_.build(*mesh_);
    } else {
        bvh_.clear();
    }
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
        case Kind::Mesh: return bvh_.bounds();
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
        case Kind::Mesh: return bvh_.castRay(localRay, maxDistance);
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

namespace physics {

std::optional<RayHit> castRay(const Ray& ray, float maxDistance, LayerBits mask) {
    const std::optional<Ray> unit = unitRay(ray);
    if (!unit) {
        log::warning("physics", "castRay: the ray has no direction");
        return std::nullopt;
    }
    const Vec3 inverseDirection = 1.0f / unit->direction;
    WorldMatrixCache& cache = worldCache();
    cache.beginPass();
    std::optional<RayHit> best;
    std::uint64_t bestSerial = 0;
    for (const HitShape* shape : registry().shapes) {
        if (!shape->enabled() || !(mask & layerBit(shape->node().layer()))) continue;
        const float reach = best ? best->distance : maxDistance;
        const Mat4 toWorld = shape->shapeToWorld(cache.world(shape->node()));
        // Most colliders are nowhere near the ray: a box test spares them the rest.
        if (!enterAabb(*unit, inverseDirection, transformAabb(toWorld, shape->localBounds()), reach)) continue;
        if (!shape->hittable()) continue;
        std::optional<RayHit> hit = shape->castHittable(*unit, reach, toWorld);
        if (!hit) continue;
        const bool nearer = !best || hit->distance < best->distance;
        const bool tieWonByAge = best && hit->distance == best->distance && shape->serial_ < bestSerial;
        if (nearer || tieWonByAge) {
            best = std::move(hit);
            bestSerial = shape->serial_;
        }
    }
    return best;
}

}  // namespace physics
}  // namespace plat
