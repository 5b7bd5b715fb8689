// cloth.h: cloth simulated on soft bodies, for skirts bound to a figure's skeleton.
//
//   auto& solver = figureRoot->attach<cloth::Solver>();
//   auto& skirt = skirtNode->attach<cloth::Cloth>();      // next to its SkinnedRenderer
//   skirt.setPinWeights(weights);                          // waistband follows the skin
//   skirt.setSolver(refOf(solver));
//   thigh->attach<cloth::BodyCollider>().setSource(refOf(*thigh->component<HitShape>()));
//
// Each fixed step, after every onFixedStep, a solver that is active, enabled and not paused
// advances its cloths. A running cloth hands its surface to its SkinnedRenderer, which draws it in
// place of the skinned mesh; disabling the cloth gives the skin back. Body colliders collide as the
// convex hull of their source's mesh (the soft-body collider works on convex shapes only).
#pragma once

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

#include <memory>
#include <vector>

namespace plat::cloth {

class Cloth;

// On a figure's root: the simulation world its cloths and body colliders share.
class Solver : public Component {
public:
    Solver();
    ~Solver() override;

    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }

    void onCreate() override;
    void onDestroyed() override;

    PLAT_FIELDS(Solver, paused_)

    struct World;

private:
    friend class Cloth;
    friend struct SolverStepper;
    std::unique_ptr<World> world_;
    bool paused_ = false;
};

// On a node with a SkinnedRenderer. Vertices whose pin weight is above zero follow the skin, and so
// do vertices no triangle holds; the others are simulated. Enabling, or joining a solver, restarts from the skinned pose at the next
// fixed step.
class Cloth : public Component {
public:
    Ref<Solver> solver() const { return solver_; }
    void setSolver(Ref<Solver> solver);
    // One weight per vertex of the renderer's mesh; missing entries read as zero (free).
    const std::vector<float>& pinWeights() const { return pinWeights_; }
    void setPinWeights(std::vector<float> weights);

    // A new copy of the simulated surface in this node's local frame (the skinned pose while the
    // cloth is not running).
    Asset<Mesh> currentMesh() const;

    void onCreate() override;
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

    PLAT_FIELDS(Cloth, solver_, pinWeights_)

private:
    friend class Dragger;
    friend struct Solver::World;
    // A running cloth's particle nearest to `world`, or -1.
    int nearestParticle(const Vec3& world) const;
    Vec3 particleWorld(int particle) const;
    void grab(int particle, const Vec3& target);
    void release() { grabbed_ = -1; }

    Ref<Solver> solver_;
    std::vector<float> pinWeights_;
    bool restart_ = true;
    Asset<Mesh> surface_;            // what is drawn while running
    std::vector<int> particleOf_;    // vertex -> particle (coincident vertices share one)
    int grabbed_ = -1;
    Vec3 grabTarget_{0.0f};
};

// On a body part: its source collider's mesh collides with the cloths of the nearest solver above.
class BodyCollider : public Component {
public:
    Ref<HitShape> source() const { return source_; }
    // The solver takes the source's mesh at its next step, and again whenever the source's mesh is
    // set again (another mesh, or the same one touched).
    void setSource(Ref<HitShape> source) { source_ = source; }

    PLAT_FIELDS(BodyCollider, source_)

private:
    Ref<HitShape> source_;
};

// Next to a Cloth: a press that starts on the cloth grabs the nearest particle and pulls it in the
// plane facing the main camera until the press ends. Touch 0 counts, else the left mouse button.
class Dragger : public Component {
public:
    void onUpdate() override;
    void onDisabled() override;

    PLAT_FIELDS(Dragger)

private:
    Cloth* cloth() const;
    Vec3 planeNormal_{0.0f};
    Vec3 planePoint_{0.0f};
    int particle_ = -1;
    bool dragging_ = false;
};

// Next to a Cloth: owns a disabled mesh collider on a child node for the caller's touch test,
// which fills it from Cloth::currentMesh() (the child has the cloth node's frame).
class Picker : public Component {
public:
    Ref<HitShape> hitShape() const { return shape_; }

    void onCreate() override;

    PLAT_FIELDS(Picker, shape_)

private:
    Ref<HitShape> shape_;
};

}  // namespace plat::cloth
