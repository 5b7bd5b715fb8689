/*
 * Simulates cloths as Bullet soft bodies, collides them with convex hulls made from hit shapes,
 * and writes the particles back into the mesh the skinned renderer draws. One fixed-step system
 * steps the active solvers: a step first matches bodies to the components, then moves pinned and
 * grabbed particles through the sub-steps, then writes the surfaces. Component callbacks mostly
 * just enter or remove a cloth and mark it for restart; its body is made in the next step.
 * Dragging works the same way, as a press only records a particle and a target that the step picks
 * up.
 */
#include "platform/cloth.h"

#include "platform/frame.h"
#include "platform/input.h"
#include "platform/log.h"

#include <BulletSoftBody/btDefaultSoftBodySolver.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace plat::cloth {

PLAT_COMPONENT(Solver, "ClothSolver");
PLAT_COMPONENT(Cloth, "Cloth");
PLAT_COMPONENT(BodyCollider, "ClothBodyCollider");
PLAT_COMPONENT(Dragger, "ClothDragger");
PLAT_COMPONENT(Picker, "ClothPicker");

namespace {

// Each fixed step is split so the links and contacts stay stiff at skirt scale.
constexpr int kSubSteps = 4;
constexpr float kGravity = -9.81f;
constexpr float kClothMass = 0.3f;      // kg for the whole cloth
constexpr float kMargin = 0.01f;        // contact distance, metres
constexpr float kSdfVoxel = 0.05f;      // resolution of the contact distance field, metres
constexpr float kWeldDistance = 1e-5f;  // vertices closer than this are one particle

btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Vec3 transformPoint(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

// Lives inside the function so that it exists at the first call, whatever the order of static
// initialisation.
std::vector<Ref<Solver>>& solvers() {
    static std::vector<Ref<Solver>> list;
    return list;
}

void stepSolvers();

// Called by each solver as it is created; the flag keeps stepSolvers from being added more than
// once.
void registerSystem() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    frame::addSystem(Phase::FixedStep, stepSolvers);
}

// One particle per distinct position, in first-seen order.
std::vector<int> weld(const std::vector<Vec3>& positions, int& particleCount) {
    std::map<std::tuple<long long, long long, long long>, int> seen;
    std::vector<int> out(positions.size());
    particleCount = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Positions are compared by grid cell: 0.100001 and 0.100003 both round to cell 10000.
        // Meshes repeat vertices along seams, and without welding the cloth would come apart
        // there.
        const Vec3 q = glm::round(positions[i] / kWeldDistance);
        const auto key = std::make_tuple(static_cast<long long>(q.x), static_cast<long long>(q.y),
                                         static_cast<long long>(q.z));
        // For a known cell emplace adds nothing and returns the earlier entry, so positions A, B,
        // A give 0, 1, 0 and a count of 2.
        auto [it, added] = seen.emplace(key, particleCount);
        if (added) ++particleCount;
        out[i] = it->second;
    }
    return out;
}

SkinnedRenderer* rendererOf(const Cloth& cloth) { return cloth.node().component<SkinnedRenderer>(); }

const Mesh* meshOf(const Cloth& cloth) {
    const SkinnedRenderer* r = rendererOf(cloth);
    return r ? r->mesh().get() : nullptr;
}

}  // namespace

// Owns the Bullet world and the bodies in it. Bullet keeps raw pointers to bodies and shapes, so
// whatever is freed here must leave the world first.
struct Solver::World {
    // A particle moved by the skin or the grab this step.
    struct Drive {
        int particle = 0;
        btVector3 from;
        btVector3 to;
    };
    // A cloth known to this solver. The entry outlives its body, which is absent while the cloth
    // is disabled or could not be built.
    struct ClothBody {
        Ref<Cloth> cloth;
        const Mesh* builtFrom = nullptr;  // the renderer's mesh when the body was made
        std::unique_ptr<btSoftBody> body;
        std::vector<int> pinParticles;   // particles that follow the skin
        std::vector<int> pinVertices;    // a vertex of each, to read its skinned position
        int grabbed = -1;
        // What the grabbed particle gets back on release; 0 for a pinned one, which so stays
        // pinned.
        btScalar grabbedInverseMass = 0;
    };
    // A collider and the inputs its hull was built from; syncCollider compares source, mesh and
    // version with the current ones to decide on a rebuild.
    struct ColliderBody {
        Ref<BodyCollider> collider;
        Ref<HitShape> source;
        const Mesh* mesh = nullptr;
        std::uint64_t version = 0;
        std::unique_ptr<btConvexHullShape> shape;
        std::unique_ptr<btRigidBody> body;
    };

    World() {
        btSoftBodyWorldInfo& info = world.getWorldInfo();
        // Soft bodies read gravity from this info and not from the world's own setting, so both
        // are given the same vector.
        info.m_gravity = btVector3(0, kGravity, 0);
        info.air_density = 1.2f;
        info.m_sparsesdf.Initialize();
        info.m_sparsesdf.setDefaultVoxelsz(kSdfVoxel);
        info.m_sparsesdf.Reset();
        world.setGravity(info.m_gravity);
    }

    ~World() { clear(); }

    // Everything leaves the world; cloths go back to their skin.
    void clear() {
        // Bodies leave the world before the entries holding them are destroyed.
        for (ClothBody& c : cloths) dropBody(c);
        for (ColliderBody& c : colliders) removeCollider(c);
        cloths.clear();
        colliders.clear();
    }

    // Both setSolver and onCreate come here, so a cloth already listed is ignored. The body
    // follows in syncCloths.
    void join(Ref<Cloth> cloth) {
        if (std::none_of(cloths.begin(), cloths.end(), [&](const ClothBody& c) { return c.cloth == cloth; }))
            cloths.emplace_back().cloth = cloth;
    }

    // Unlike drop, this removes the entry too, for a cloth that is leaving the solver for good.
    void forget(Ref<Cloth> cloth) {
        auto it = std::find_if(cloths.begin(), cloths.end(), [&](const ClothBody& c) { return c.cloth == cloth; });
        if (it == cloths.end()) return;
        dropBody(*it);
        cloths.erase(it);
    }

    // Keeps the entry, so that a cloth enabled again is rebuilt without having to join again.
    void drop(Ref<Cloth> cloth) {
        for (ClothBody& c : cloths)
            if (c.cloth == cloth) dropBody(c);
    }

    // Also works on an entry without a body, or one whose cloth is already gone. Particle numbers
    // belong to the body, so the pins and the grab are forgotten with it.
    void dropBody(ClothBody& c) {
        if (c.body) world.removeSoftBody(c.body.get());
        c.body.reset();
        c.pinParticles.clear();
        c.pinVertices.clear();
        c.builtFrom = nullptr;
        c.grabbed = -1;
        if (Cloth* cloth = c.cloth.get()) {
            cloth->surface_.reset();
            cloth->grabbed_ = -1;
            if (SkinnedRenderer* r = rendererOf(*cloth)) r->setDrawnSurface(nullptr);
        }
    }

    void removeCollider(ColliderBody& c) {
        if (c.body) world.removeRigidBody(c.body.get());
        // The distance field caches cells by shape pointer; left behind, they could be taken for
        // those of a new hull at the same address.
        if (c.shape) world.getWorldInfo().m_sparsesdf.RemoveReferences(c.shape.get());
        // The body points at the shape, so it is freed first.
        c.body.reset();
        c.shape.reset();
    }

    void step(Solver& solver) {
        // Syncing comes before the pause check, so a paused solver still builds and drops bodies
        // and keeps its colliders in place.
        syncCloths(solver);
        syncColliders(solver);
        if (solver.paused()) return;
        // Targets are read once per step, before any particle moves. Lists match cloths by index,
        // so cloths must not change until the sub-steps are done.
        std::vector<std::vector<Drive>> drives(cloths.size());
        for (std::size_t i = 0; i < cloths.size(); ++i) drives[i] = driveTargets(cloths[i]);
        const btScalar h = static_cast<btScalar>(kFixedStep) / kSubSteps;
        for (int k = 0; k < kSubSteps; ++k) {
            // The start of the sub-step: 0, 0.25, 0.5, 0.75. During the sub-step Bullet advances
            // the particles by the velocity they were given, which covers the last quarter as
            // well.
            const btScalar t = static_cast<btScalar>(k) / kSubSteps;
            for (std::size_t i = 0; i < cloths.size(); ++i) placeDriven(cloths[i], drives[i], t);
            // With 0 as the maximum of internal steps, Bullet advances by exactly h instead of
            // gathering time towards its own fixed step.
            world.stepSimulation(h, 0);
        }
        // Discards distance-field cells that have gone unused for a while, which otherwise pile up
        // as colliders move.
        world.getWorldInfo().m_sparsesdf.GarbageCollect();
        for (ClothBody& c : cloths) writeSurface(c);
    }

    void syncCloths(Solver& solver) {
        const Ref<Solver> self = refOf(solver);
        // Entries go when their cloth was destroyed or now names another solver, so the loop below
        // can dereference each cloth.
        std::erase_if(cloths, [&](ClothBody& c) {
            const Cloth* cloth = c.cloth.get();
            if (cloth && cloth->solver_ == self) return false;
            dropBody(c);
            return true;
        });
        for (ClothBody& c : cloths) {
            Cloth& cloth = *c.cloth.get();
            if (!cloth.isActiveAndEnabled()) {
                if (c.body) dropBody(c);
            } else if (cloth.restart_ || (c.body && meshOf(cloth) != c.builtFrom)) {
                build(c, cloth);
            }
        }
    }

    void build(ClothBody& c, Cloth& cloth) {
        dropBody(c);
        // Cleared before the checks, so a cloth that cannot be built warns once and not on every
        // step; it is tried again when something sets restart_.
        cloth.restart_ = false;
        SkinnedRenderer* renderer = rendererOf(cloth);
        const Mesh* mesh = meshOf(cloth);
        if (!mesh || mesh->triangleCount() == 0) {
            log::warning("Cloth", "'" + cloth.node().name() + "' has no skinned mesh to simulate");
            return;
        }
        // The indices look up particleOf_ below, so one past the vertices would read outside it.
        if (std::any_of(mesh->indices.begin(), mesh->indices.end(), [&](std::uint32_t i) { return i >= mesh->vertexCount(); })) {
            log::warning("Cloth", "'" + cloth.node().name() + "' has triangles past its vertices");
            return;
        }
        // The simulation starts from the pose the skin has now. The baked positions are already
        // posed, so the skinning data is removed from this copy.
        Asset<Mesh> surface = Mesh::create();
        renderer->bakePose(*surface);
        surface->skin.clear();
        surface->bindPoses.clear();

        int particleCount = 0;
        cloth.particleOf_ = weld(surface->positions, particleCount);
        const Mat4 toWorld = cloth.node().toWorldMatrix();
        std::vector<btVector3> points(static_cast<std::size_t>(particleCount));
        // Particles live in world space. Welded vertices write the same slot, and the last one
        // wins, at most a rounding cell away from the others.
        for (std::size_t v = 0; v < surface->positions.size(); ++v)
            points[static_cast<std::size_t>(cloth.particleOf_[v])] = toBt(transformPoint(toWorld, surface->positions[v]));
        std::vector<int> triangles;
        for (std::size_t i = 0; i + 2 < surface->indices.size(); i += 3) {
            const int a = cloth.particleOf_[surface->indices[i]];
            const int b = cloth.particleOf_[surface->indices[i + 1]];
            const int d = cloth.particleOf_[surface->indices[i + 2]];
            // Welding can fold two corners into one particle; such a triangle has no area and
            // would link a particle to itself.
            if (a == b || b == d || a == d) continue;
            triangles.insert(triangles.end(), {a, b, d});
        }
        if (triangles.empty()) {
            log::warning("Cloth", "'" + cloth.node().name() + "' has only degenerate triangles");
            return;
        }
        std::vector<bool> held(static_cast<std::size_t>(particleCount), false);
        c.body = makeBody(world.getWorldInfo(), points, triangles, held);
        // Mass is shared out while all particles are still free. Pinning first would spread the
        // whole kClothMass over the unpinned ones.
        configure(*c.body);

        // A particle no triangle holds has nothing to hang from: it follows the skin.
        std::vector<bool> pinned(static_cast<std::size_t>(particleCount), false);
        for (std::size_t v = 0; v < cloth.particleOf_.size(); ++v) {
            const int p = cloth.particleOf_[v];
            // Any weight above zero pins fully, and vertices beyond the end of the weights count
            // as unpinned. One weighted vertex is enough to pin the particle it shares with
            // others.
            const bool pin = !held[p] || (v < cloth.pinWeights_.size() && cloth.pinWeights_[v] > 0.0f);
            // The first qualifying vertex stands for the particle; a second entry would only drive
            // it twice.
            if (!pin || pinned[p]) continue;
            pinned[p] = true;
            c.pinParticles.push_back(p);
            c.pinVertices.push_back(static_cast<int>(v));
            // Bullet takes mass 0 as immovable: links and contacts no longer push the particle,
            // only placeDriven moves it.
            c.body->setMass(p, 0);
        }
        world.addSoftBody(c.body.get());
        // Remembered so that syncCloths rebuilds when the renderer is given another mesh.
        c.builtFrom = mesh;
        cloth.surface_ = surface;
        renderer->setDrawnSurface(surface);
    }

    // One node per particle, whether or not a triangle holds it (held marks those that are), so
    // particle and node indices agree; one link per distinct edge.
    static std::unique_ptr<btSoftBody> makeBody(btSoftBodyWorldInfo& info, const std::vector<btVector3>& points,
                                                const std::vector<int>& triangles, std::vector<bool>& held) {
        // Without a mass array each node starts with mass 1; configure scales the total
        // afterwards.
        auto body = std::make_unique<btSoftBody>(&info, static_cast<int>(points.size()), points.data(), nullptr);
        std::set<std::pair<int, int>> edges;
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                const int a = triangles[i + k];
                const int b = triangles[i + (k + 1) % 3];
                held[static_cast<std::size_t>(a)] = true;
                // The pair is put in order, so edge 3-7 of one triangle and 7-3 of its neighbour
                // count as one. A doubled link would make shared edges stiffer than border ones.
                if (edges.insert(std::minmax(a, b)).second) body->appendLink(a, b);
            }
            body->appendFace(triangles[i], triangles[i + 1], triangles[i + 2]);
        }
        return body;
    }

    static void configure(btSoftBody& body) {
        body.m_cfg.piterations = 4;
        body.m_cfg.kDF = 0.4f;
        body.m_cfg.kDP = 0.01f;
        body.m_cfg.kCHR = 1.0f;
        // Only contacts with rigid bodies are enabled, so cloths pass through themselves and each
        // other.
        body.m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
        body.m_materials[0]->m_kLST = 0.9f;
        // Bending links get a material of their own, softer than the 0.9 of the edge links, so the
        // cloth resists stretching but still folds.
        btSoftBody::Material* bending = body.appendMaterial();
        bending->m_kLST = 0.2f;
        // Joins particles two links apart, so the edge links must exist by now.
        body.generateBendingConstraints(2, bending);
        // Links are solved one after another; shuffling them keeps the mesh's order from pulling
        // the result to one side.
        body.randomizeConstraints();
        // With false the existing equal masses are scaled evenly, not weighted by triangle area.
        body.setTotalMass(kClothMass, false);
        body.getCollisionShape()->setMargin(kMargin);
    }

    // Where the skin and the grab put the driven particles by the end of this step.
    std::vector<Drive> driveTargets(ClothBody& c) {
        std::vector<Drive> out;
        // An empty list also keeps placeDriven from touching the missing body.
        if (!c.body) return out;
        Cloth& cloth = *c.cloth.get();
        btSoftBody::tNodeArray& nodes = c.body->m_nodes;
        // Comes first, because the grab's entry at the end uses the particle settled here.
        updateGrab(c, cloth);
        // Baking the pose is skipped for a cloth without pins, as nothing would read it.
        if (!c.pinParticles.empty()) {
            Mesh pose;
            rendererOf(cloth)->bakePose(pose);
            const Mat4 toWorld = cloth.node().toWorldMatrix();
            for (std::size_t i = 0; i < c.pinParticles.size(); ++i) {
                const int p = c.pinParticles[i];
                out.push_back({p, nodes[p].m_x, toBt(transformPoint(toWorld, pose.positions[c.pinVertices[i]]))});
            }
        }
        // Added last, so that for a particle both pinned and grabbed the grab overrides the skin.
        if (c.grabbed >= 0) out.push_back({c.grabbed, nodes[c.grabbed].m_x, toBt(cloth.grabTarget_)});
        return out;
    }

    // Brings the body in line with the particle the cloth asks for. Going from 3 to 5 first gives
    // particle 3 its inverse mass back, then saves that of 5 and sets it to zero.
    void updateGrab(ClothBody& c, const Cloth& cloth) {
        btSoftBody::tNodeArray& nodes = c.body->m_nodes;
        // A number past the body's nodes counts as no grab.
        const int wanted = cloth.grabbed_ < nodes.size() ? cloth.grabbed_ : -1;
        if (wanted == c.grabbed) return;
        if (c.grabbed >= 0) nodes[c.grabbed].m_im = c.grabbedInverseMass;
        c.grabbed = wanted;
        if (wanted < 0) return;
        c.grabbedInverseMass = nodes[wanted].m_im;
        nodes[wanted].m_im = 0;
    }

    // Driven particles move on a straight line over the step; their velocity lets the
    // contacts and links see the motion.
    static void placeDriven(ClothBody& c, const std::vector<Drive>& drives, btScalar t) {
        const btScalar inverseStep = static_cast<btScalar>(1.0 / kFixedStep);
        for (const Drive& d : drives) {
            btSoftBody::Node& n = c.body->m_nodes[d.particle];
            n.m_x = d.from.lerp(d.to, t);
            // m_q is Bullet's previous position; left at an old place, it would add the jump to
            // the particle's motion.
            n.m_q = n.m_x;
            n.m_v = (d.to - d.from) * inverseStep;
        }
    }

    void writeSurface(ClothBody& c) {
        if (!c.body) return;
        Cloth& cloth = *c.cloth.get();
        Mesh& surface = *cloth.surface_;
        // Particles are in world space and the mesh in the node's space. The inverse is taken
        // afresh each step, so the cloth does not move rigidly with its node.
        const Mat4 toLocal = glm::inverse(cloth.node().toWorldMatrix());
        const btSoftBody::tNodeArray& nodes = c.body->m_nodes;
        for (std::size_t v = 0; v < surface.positions.size(); ++v)
            surface.positions[v] = transformPoint(toLocal, fromBt(nodes[cloth.particleOf_[v]].m_x));
        // The normals still describe the previous shape until this runs.
        surface.recalculateNormals();
    }

    void syncColliders(Solver& solver) {
        std::vector<BodyCollider*> found;
        // The nearest solver above a collider owns it, so with nested solvers the outer one leaves
        // the inner one's colliders alone.
        for (BodyCollider* b : solver.node().componentsInSubtree<BodyCollider>(Include::ActiveOnly))
            if (b->enabled() && b->node().componentInAncestors<Solver>() == &solver) found.push_back(b);
        std::erase_if(colliders, [&](ColliderBody& c) {
            // The reference to a destroyed collider yields null, which is never in found, so its
            // entry is removed as well.
            if (std::find(found.begin(), found.end(), c.collider.get()) != found.end()) return false;
            removeCollider(c);
            return true;
        });
        for (BodyCollider* b : found) {
            auto it = std::find_if(colliders.begin(), colliders.end(),
                                   [&](const ColliderBody& c) { return c.collider.get() == b; });
            if (it == colliders.end()) {
                colliders.emplace_back().collider = refOf(*b);
                // Adding may have moved the vector's storage, so the iterator is taken anew.
                it = colliders.end() - 1;
            }
            syncCollider(*it, *b);
        }
    }

    void syncCollider(ColliderBody& c, const BodyCollider& collider) {
        const HitShape* source = collider.source().get();
        const Mesh* mesh = source ? source->mesh().get() : nullptr;
        // The version catches a mesh edited in place, whose pointer stays the same.
        const std::uint64_t version = mesh ? mesh->version() : 0;
        // The new inputs are stored even if no hull comes of them, so a mesh that is too small is
        // not looked at again until something changes.
        if (!(c.source == collider.source()) || c.mesh != mesh || c.version != version) {
            removeCollider(c);
            c.source = collider.source();
            c.mesh = mesh;
            c.version = version;
            // Fewer than four points cannot enclose a volume.
            if (mesh && mesh->vertexCount() >= 4) buildCollider(c, *source, *mesh);
        }
        // Here source is not null: losing it also changes the mesh to null, and the block above
        // has then removed the body.
        if (c.body) c.body->setWorldTransform(rigidFrame(source->node()));
        if (c.body) world.updateSingleAabb(c.body.get());
    }

    static btTransform rigidFrame(const Node& node) {
        // Only rotation and position, as a Bullet transform carries no scale. Its quaternion takes
        // w last.
        const Quat q = node.worldRotation();
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), toBt(node.worldPosition()));
    }

    // The hull lives in the source node's rigid frame, so it follows the node between rebuilds;
    // the node's scale is baked into the points.
    void buildCollider(ColliderBody& c, const HitShape& source, const Mesh& mesh) {
        const Node& node = source.node();
        const Quat q = node.worldRotation();
        // Undoing rotation and position leaves the scale: for an unrotated node at (5, 0, 0) with
        // scale 2, point (1, 0, 0) becomes (2, 0, 0).
        const Mat4 toRigid = glm::inverse(glm::translate(Mat4(1.0f), node.worldPosition()) * glm::mat4_cast(q)) *
                             node.toWorldMatrix();
        c.shape = std::make_unique<btConvexHullShape>();
        for (const Vec3& p : mesh.positions)
            c.shape->addPoint(toBt(transformPoint(toRigid, p + source.center())), false);
        // Points were added with false to put off the bounds, which are computed once here.
        c.shape->recalcLocalAabb();
        // Drops points inside the hull, which would only slow down the distance queries.
        c.shape->optimizeConvexHull();
        // The gap between cloth and collider then comes from the cloth's own kMargin alone.
        c.shape->setMargin(0.0f);
        // Mass 0 makes the body static: the cloth cannot push it, and it moves only when
        // syncCollider places it.
        c.body = std::make_unique<btRigidBody>(0.0f, nullptr, c.shape.get());
        // Placed before it is added, so the world first sees it where it belongs.
        c.body->setWorldTransform(rigidFrame(node));
        world.addRigidBody(c.body.get());
    }

    // The order of these members matters: world holds pointers to the ones above it, so it must be
    // built after them and destroyed before them.
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver constraints;
    btDefaultSoftBodySolver softSolver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &constraints, &config, &softSolver};
    std::vector<ClothBody> cloths;
    std::vector<ColliderBody> colliders;
};

struct SolverStepper {
    static void step(Solver& s) { s.world_->step(s); }
};

namespace {

void stepSolvers() {
    // Walks a copy, so a solver created or destroyed meanwhile cannot upset the loop; a reference
    // that has died gives null and is skipped.
    const std::vector<Ref<Solver>> snapshot = solvers();
    for (const Ref<Solver>& ref : snapshot) {
        Solver* s = ref.get();
        if (s && s->isActiveAndEnabled()) SolverStepper::step(*s);
    }
}

// Nearest hit of `ray` on the triangles of `mesh` placed by `toWorld`.
std::optional<Vec3> hitSurface(const Ray& ray, const Mesh& mesh, const Mat4& toWorld) {
    // Triangles share vertices, so each is transformed once up front.
    std::vector<Vec3> world(mesh.positions.size());
    for (std::size_t i = 0; i < world.size(); ++i) world[i] = transformPoint(toWorld, mesh.positions[i]);
    // The best distance so far is passed on as the limit, so a later triangle counts only if it is
    // nearer. If it is still infinite at the end, nothing was hit.
    float best = kInfinity;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (auto hit = intersectTriangle(ray, world[mesh.indices[i]], world[mesh.indices[i + 1]],
                                         world[mesh.indices[i + 2]], best))
            best = hit->distance;
    }
    if (best == kInfinity) return std::nullopt;
    return ray.at(best);
}

struct Press {
    bool began = false;
    bool held = false;
    Vec2 position{0.0f};
};

Press currentPress() {
    // A touch takes precedence over the mouse. Only the first one counts, and in its Released
    // phase it is no longer held.
    if (input::touchCount() > 0) {
        const input::Touch t = input::touch(0);
        return {t.phase == input::TouchPhase::Pressed, t.phase != input::TouchPhase::Released, t.position};
    }
    return {input::buttonPressed(0), input::buttonHeld(0), input::pointer()};
}

std::optional<Vec3> intersectPlane(const Ray& ray, const Vec3& point, const Vec3& normal) {
    const float along = glm::dot(ray.direction, normal);
    // A ray nearly parallel to the plane would divide by almost zero and give a point far away.
    if (std::abs(along) < 1e-6f) return std::nullopt;
    return ray.at(glm::dot(point - ray.origin, normal) / along);
}

}  // namespace

Solver::Solver() : world_(std::make_unique<World>()) {}
// Defined here because destroying world_ needs the complete World type.
Solver::~Solver() = default;

void Solver::onCreate() {
    registerSystem();
    solvers().push_back(refOf(*this));
}

void Solver::onDestroyed() {
    std::erase(solvers(), refOf(*this));
    // Done while the component still exists, so its cloths return to their skin at once.
    world_->clear();
}

void Cloth::setSolver(Ref<Solver> solver) {
    // The old world lets go before solver_ is overwritten. Setting the same solver again skips
    // this and only restarts the cloth.
    if (Solver* old = solver_.get(); old && !(solver == solver_)) old->world_->forget(refOf(*this));
    solver_ = solver;
    restart_ = true;
    if (Solver* s = solver_.get()) s->world_->join(refOf(*this));
}

// One weight per mesh vertex. Pins are fixed when the body is built, hence the restart, which also
// puts the cloth back on its skinned pose.
void Cloth::setPinWeights(std::vector<float> weights) {
    pinWeights_ = std::move(weights);
    restart_ = true;
}

Asset<Mesh> Cloth::currentMesh() const {
    // A copy, so that the caller's changes do not reach the simulated surface. Without a
    // simulation the current skinned pose is returned, or an empty mesh if there is no renderer.
    if (surface_) return Mesh::copyOf(*surface_);
    Asset<Mesh> out = Mesh::create();
    if (const SkinnedRenderer* r = rendererOf(*this)) {
        r->bakePose(*out);
        out->skin.clear();
        out->bindPoses.clear();
    }
    return out;
}

void Cloth::onCreate() {
    // Covers a solver that was already set by the time the component is created.
    if (Solver* s = solver_.get()) s->world_->join(refOf(*this));
}

// Disabling dropped the body, so the cloth starts over from its current pose.
void Cloth::onEnabled() { restart_ = true; }

void Cloth::onDisabled() {
    if (Solver* s = solver_.get()) s->world_->drop(refOf(*this));
}

void Cloth::onDestroyed() {
    if (Solver* s = solver_.get()) s->world_->forget(refOf(*this));
}

// Searches vertices but returns the particle, which is what grab expects; -1 without a surface.
int Cloth::nearestParticle(const Vec3& world) const {
    if (!surface_) return -1;
    const Mat4 toWorld = node().toWorldMatrix();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t v = 0; v < surface_->positions.size(); ++v) {
        const float d = glm::distance(transformPoint(toWorld, surface_->positions[v]), world);
        if (d < bestDistance) {
            bestDistance = d;
            best = particleOf_[v];
        }
    }
    return best;
}

Vec3 Cloth::particleWorld(int particle) const {
    // The first vertex of the particle will do, as writeSurface gives the same position to all of
    // them. Without a surface or a match, the node's position is returned.
    const auto it = std::find(particleOf_.begin(), particleOf_.end(), particle);
    if (!surface_ || it == particleOf_.end()) return node().worldPosition();
    return transformPoint(node().toWorldMatrix(), surface_->positions[static_cast<std::size_t>(it - particleOf_.begin())]);
}

// Only records the wish, in world space; updateGrab and driveTargets act on it in the next step
// that is not paused.
void Cloth::grab(int particle, const Vec3& target) {
    grabbed_ = particle;
    grabTarget_ = target;
}

Cloth* Dragger::cloth() const { return node().component<Cloth>(); }

void Dragger::onUpdate() {
    Cloth* c = cloth();
    const Camera* camera = render::mainCamera();
    const Press press = currentPress();
    // The drag ends on release, and also when the cloth, its surface or the camera disappears,
    // since the particle number then means nothing.
    if (dragging_ && (!press.held || !c || !c->surface_ || !camera)) {
        onDisabled();
        return;
    }
    if (!c || !c->surface_ || !camera) return;
    const Ray ray = camera->rayThroughPixel(press.position);
    if (dragging_) {
        // If the ray misses the plane, the last target stays in force.
        if (auto target = intersectPlane(ray, planePoint_, planeNormal_)) c->grab(particle_, *target);
        return;
    }
    // A press must begin on the cloth: one that slides onto it while held picks up nothing.
    if (!press.began) return;
    const auto hit = hitSurface(ray, *c->surface_, node().toWorldMatrix());
    if (!hit) return;
    particle_ = c->nearestParticle(*hit);
    if (particle_ < 0) return;
    // The plane faces the camera and is kept for the whole drag, so the particle follows the
    // pointer without changing its depth at the start.
    planeNormal_ = camera->node().forward();
    planePoint_ = c->particleWorld(particle_);
    dragging_ = true;
    // The first target is the particle's own position, so grabbing does not make it jump.
    c->grab(particle_, planePoint_);
}

// Also called by onUpdate to end a drag, so the release is written once.
void Dragger::onDisabled() {
    if (dragging_)
        if (Cloth* c = cloth()) c->release();
    dragging_ = false;
}

void Picker::onCreate() {
    // A shape that is already set is kept, and no second holder node is made.
    if (shape_) return;
    Ref<Node> holder = Node::create("ClothPickShape", nodeRef());
    holder->setLayer(node().layer());
    HitShape& shape = holder->attach<HitShape>();
    // The shape starts without a mesh and disabled, so it takes no hits until it is given one and
    // switched on.
    shape.setMesh({});
    shape.setEnabled(false);
    shape_ = refOf(shape);
}

}  // namespace plat::cloth
