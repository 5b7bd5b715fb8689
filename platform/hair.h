// hair.h: spring bones for hair, stepped in the late-systems phase.
//
//   auto& springs = hairRoot->attach<hair::SpringSystem>();
//   auto& chain = strandRoot->attach<hair::SpringChain>();       // bones below swing
//   chain.localColliders().push_back(refOf(headSphere));
//   springs.addGlobalCollider(refOf(floor));                      // a plane collider
//
// Every enabled chain under an enabled system is simulated with the scaled frame delta, in
// steps of 1/60 s: each bone with exactly one child turns so that the child follows a damped
// particle pulled by gravity and by a spring towards the rest direction, kept out of the
// colliders. Bones with several children, and leaf bones, are not turned. Disabling the system
// puts the bones back to their rest rotations (those they had when first simulated) once.
// Colliders whose handles read none, that are disabled or not active in the tree are ignored.
#pragma once

#include "platform/scene.h"

#include <algorithm>
#include <vector>

namespace plat::hair {

class SpringCollider : public Component {
public:
    enum class Kind { Sphere, Capsule, Plane };

    Kind kind() const { return kind_; }
    void setSphere(float radius);
    // Along the node's Y axis; `height` is the whole length, caps included.
    void setCapsule(float radius, float height);
    // Through the node's origin (plus centre) with the node's up axis as its normal: a floor.
    void setPlane();

    float radius() const { return radius_; }
    float height() const { return height_; }
    // Offset of the shape from the node's origin, in the node's local frame.
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center) { center_ = center; }

    // `p` pushed out of the shape grown by `margin` (unchanged when outside).
    Vec3 pushOut(const Vec3& p, float margin) const;

    PLAT_FIELDS(SpringCollider, kind_, radius_, height_, center_)

private:
    Kind kind_ = Kind::Sphere;
    float radius_ = 0.1f;
    float height_ = 0.2f;
    Vec3 center_{0.0f};
};

// On the root bone of a chain; the root's subtree swings.
class SpringChain : public Component {
public:
    std::vector<Ref<SpringCollider>>& localColliders() { return localColliders_; }
    const std::vector<Ref<SpringCollider>>& localColliders() const { return localColliders_; }

    // Pull towards the rest direction per metre of displacement (1/s²).
    float stiffness() const { return stiffness_; }
    void setStiffness(float v) { stiffness_ = v; }
    // Share of the velocity lost per 1/60 s step, 0..1.
    float drag() const { return drag_; }
    void setDrag(float v) { drag_ = std::clamp(v, 0.0f, 1.0f); }
    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g) { gravity_ = g; }
    // How far the particles keep from the colliders (metres).
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; }

    PLAT_FIELDS(SpringChain, localColliders_, stiffness_, drag_, gravity_, radius_)

private:
    friend class SpringSystem;
    struct Joint {
        Ref<Node> bone;
        Ref<Node> tail;
        Quat rest = identityQuat();
        Vec3 current{0.0f};
        Vec3 previous{0.0f};
    };
    void capture();
    void resetParticles();
    void restoreRest();
    void step(float dt, const std::vector<const SpringCollider*>& colliders);
    void stepJoint(Joint& j, float dt, const std::vector<const SpringCollider*>& colliders);

    std::vector<Ref<SpringCollider>> localColliders_;
    float stiffness_ = 200.0f;
    float drag_ = 0.2f;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float radius_ = 0.01f;
    std::vector<Joint> joints_;
    bool captured_ = false;
    bool moving_ = false;  // particles follow the simulation (false: restart from the pose)
};

// Simulates the chains in its subtree while enabled.
class SpringSystem : public Component {
public:
    const std::vector<Ref<SpringCollider>>& globalColliders() const { return globalColliders_; }
    void addGlobalCollider(Ref<SpringCollider> collider);

    void onCreate() override;
    void onDisabled() override;
    void onDestroyed() override;

    PLAT_FIELDS(SpringSystem, globalColliders_)

private:
    friend struct SpringStepper;
    void advance(double dt);
    std::vector<SpringChain*> chains(Include include);

    std::vector<Ref<SpringCollider>> globalColliders_;
    double pending_ = 0.0;  // scaled seconds not yet simulated
};

}  // namespace plat::hair
