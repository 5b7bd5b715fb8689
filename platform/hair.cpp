/*
 * Makes chains of bones swing and settle by simulating a particle at the end of each bone. One
 * registered callback advances the active systems; each saves up frame time, spends it in steps of
 * 1/60 s and hands its live chains the colliders to avoid. A chain records its bones and rest
 * rotations on its first step, then moves each particle, pushes it out of the colliders and turns
 * the bone towards it. Disabling a system puts captured chains back to rest, and their particles
 * are placed anew when stepping resumes.
 */
#include "platform/hair.h"

#include "platform/frame.h"

#include <algorithm>

namespace plat::hair {

PLAT_COMPONENT(SpringCollider, "SpringCollider");
PLAT_COMPONENT(SpringChain, "SpringChain");
PLAT_COMPONENT(SpringSystem, "SpringSystem");

namespace {

constexpr double kSubStep = 1.0 / 60.0;
// Frame deltas are sums of rounded values; a step this close to due is due.
constexpr double kDueSlack = 1e-7;

std::vector<Ref<SpringSystem>>& systems() {
    static std::vector<Ref<SpringSystem>> list;
    return list;
}

float largest(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// `p` at least `distance` from `centre`; a point at the centre leaves upwards.
Vec3 keepAway(const Vec3& p, const Vec3& centre, float distance) {
    const Vec3 d = p - centre;
    const float len = glm::length(d);
    if (len >= distance) return p;
    return centre + (len > 1e-6f ? d / len : kUp) * distance;
}

Quat rotationBetween(const Vec3& from, const Vec3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return identityQuat();
    return glm::rotation(from / lf, to / lt);
}

}  // namespace

struct SpringStepper {
    static void stepAll() {
        // Loops over a copy, so systems joining or leaving the list during a step do not disturb
        // the iteration; the null check skips those already gone.
        const std::vector<Ref<SpringSystem>> snapshot = systems();
        for (const Ref<SpringSystem>& ref : snapshot)
            if (SpringSystem* s = ref.get(); s && s->isActiveAndEnabled()) s->advance(clock::delta());
    }
};

void SpringCollider::setSphere(float radius) {
    kind_ = Kind::Sphere;
    radius_ = radius;
}

void SpringCollider::setCapsule(float radius, float height) {
    kind_ = Kind::Capsule;
    radius_ = radius;
    // The height includes both caps. Radius 0.5 with height 0.6 is raised to 1, which leaves no
    // straight part and acts as a sphere.
    height_ = std::max(height, 2.0f * radius);
}

void SpringCollider::setPlane() { kind_ = Kind::Plane; }

Vec3 SpringCollider::pushOut(const Vec3& p, float margin) const {
    const Node& n = node();
    const Vec3 centre = n.localToWorldPoint(center_);
    // The shape stays round under uneven scaling by taking the largest axis: a scale of (1, 2, 1)
    // doubles the radius.
    const float radius = radius_ * largest(n.worldScale());
    switch (kind_) {
    case Kind::Sphere:
        return keepAway(p, centre, radius + margin);
    case Kind::Capsule: {
        const Vec3 half{0.0f, height_ * 0.5f - radius_, 0.0f};
        const Vec3 onAxis = closestOnSegment(p, n.localToWorldPoint(center_ - half), n.localToWorldPoint(center_ + half));
        return keepAway(p, onAxis, radius + margin);
    }
    case Kind::Plane: {
        const Vec3 normal = n.up();
        const float above = glm::dot(p - centre, normal);
        return above >= margin ? p : p + normal * (margin - above);
    }
    }
    return p;
}

void SpringChain::capture() {
    joints_.clear();
    node().forEachInSubtree(
        [this](Node& bone) {
            // Only bones with exactly one child become joints: a leaf has no tail to aim at and a
            // fork has no single one. The rotation held now becomes the rest pose.
            if (bone.childCount() == 1) joints_.push_back({refOf(bone), refOf(*bone.child(0)), bone.localRotation()});
            return Walk::Continue;
        },
        Include::All);
    captured_ = true;
}

void SpringChain::resetParticles() {
    // Equal current and previous positions mean zero velocity, so the chain starts from its
    // present pose without a jolt.
    for (Joint& j : joints_)
        if (const Node* tail = j.tail.get()) j.current = j.previous = tail->worldPosition();
    moving_ = true;
}

void SpringChain::restoreRest() {
    for (const Joint& j : joints_)
        if (Node* bone = j.bone.get()) bone->setLocalRotation(j.rest);
    moving_ = false;
}

void SpringChain::step(float dt, const std::vector<const SpringCollider*>& colliders) {
    if (!captured_) capture();
    if (!moving_) resetParticles();
    for (Joint& j : joints_) stepJoint(j, dt, colliders);
}

// Verlet step of the tail particle; the bone turns from its rest direction to the particle.
void SpringChain::stepJoint(Joint& j, float dt, const std::vector<const SpringCollider*>& colliders) {
    Node* bone = j.bone.get();
    const Node* tail = j.tail.get();
    if (!bone || !tail) return;
    const Vec3 head = bone->worldPosition();
    const Quat parentRotation = bone->parent() ? bone->parent()->worldRotation() : identityQuat();
    // Built from the rest rotation, not the bone's present one, so the swing of earlier steps does
    // not add up in the target.
    const Quat restWorld = parentRotation * j.rest;
    const Vec3 restVector = restWorld * (bone->worldScale() * tail->localPosition());
    const float length = glm::length(restVector);
    if (length < 1e-6f) return;

    // The velocity is implied by the particle's last two positions; a drag of 0.4 keeps 60 percent
    // of it per step.
    const Vec3 velocity = (j.current - j.previous) * (1.0f - drag_);
    const Vec3 pull = gravity_ + stiffness_ * (head + restVector - j.current);
    Vec3 next = j.current + velocity + pull * (dt * dt);
    // Pushed out, then back to the bone's length; a few rounds settle both.
    for (int pass = 0; pass < 3; ++pass) {
        for (const SpringCollider* c : colliders) next = c->pushOut(next, radius_);
        // The length is restored last, so the bone does not stretch whatever the colliders did; a
        // particle sitting on the head falls back to the rest direction.
        next = head + (glm::length(next - head) > 1e-6f ? glm::normalize(next - head) : restVector / length) * length;
    }
    j.previous = j.current;
    j.current = next;
    bone->setWorldRotation(rotationBetween(restVector, next - head) * restWorld);
}

void SpringSystem::addGlobalCollider(Ref<SpringCollider> collider) {
    if (std::find(globalColliders_.begin(), globalColliders_.end(), collider) == globalColliders_.end())
        globalColliders_.push_back(collider);
}

void SpringSystem::onCreate() {
    // Shared by all systems: the one callback steps everything in the list, so registering it
    // again would step each system twice.
    static bool registered = false;
    if (!registered) {
        registered = true;
        frame::addSystem(Phase::LateSystems, SpringStepper::stepAll, -1);
    }
    systems().push_back(refOf(*this));
}

void SpringSystem::onDisabled() {
    for (SpringChain* chain : chains(Include::All))
        if (chain->captured_) chain->restoreRest();
    pending_ = 0.0;
}

void SpringSystem::onDestroyed() { std::erase(systems(), refOf(*this)); }

std::vector<SpringChain*> SpringSystem::chains(Include include) { return node().componentsInSubtree<SpringChain>(include); }

void SpringSystem::advance(double dt) {
    pending_ += dt;
    const std::vector<SpringChain*> live = [&] {
        std::vector<SpringChain*> out;
        for (SpringChain* c : chains(Include::ActiveOnly))
            if (c->enabled()) out.push_back(c);
        return out;
    }();
    auto usable = [](const Ref<SpringCollider>& ref) {
        const SpringCollider* c = ref.get();
        return c && c->isActiveAndEnabled() ? c : nullptr;
    };
    // A frame of 0.05 s runs three steps, the slack covering rounding in the last; 0.02 s runs one
    // and carries about 0.0033 s over.
    while (pending_ + kDueSlack >= kSubStep) {
        pending_ -= kSubStep;
        for (SpringChain* chain : live) {
            std::vector<const SpringCollider*> colliders;
            for (const auto* list : {&chain->localColliders(), &globalColliders_})
                for (const Ref<SpringCollider>& ref : *list)
                    if (const SpringCollider* c = usable(ref)) colliders.push_back(c);
            chain->step(static_cast<float>(kSubStep), colliders);
        }
    }
}

}  // namespace plat::hair
