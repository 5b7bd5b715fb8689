/*
 * Keeps the tree of nodes and their components, from creation through transforms and copying to
 * destruction. World transforms are computed on demand: a change marks a subtree stale and the
 * next read recomputes it from the parent down. Destruction runs hooks, empties the references and
 * moves the memory to shared dead lists, which runDeferredDestruction() frees at its end. Copying
 * builds a detached tree, points its references at the copies, then links it and starts its
 * components. Templates are trees cut out of the scene under a frozen root, so they count as
 * inactive until copied.
 */
#include "platform/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/checked_build.h"
#include "platform/lifecycle.h"
#include "platform/log.h"
#include "platform/thread_check.h"

namespace plat {

// Owns every node (through the tree) and the memory of destroyed ones until a safe point.
struct SceneStore {
    std::vector<Node*> roots;
    std::size_t liveNodes = 0;
    // References, not pointers: a queued node that goes earlier with its parent simply resolves to
    // null.
    std::vector<Ref<Node>> destroyQueue;
    std::vector<Ref<Component>> detachQueue;
    // Kept so that raw pointers held by code up the call stack still point at valid memory until
    // reclaim().
    std::vector<std::unique_ptr<Node>> deadNodes;
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<Component*> runOrder;

    static SceneStore& get() {
        static SceneStore* s = new SceneStore();  // leaked: templates may die during exit
        return *s;
    }

    static std::vector<Node*>& siblingsOf(Node& n) {
        return n.parent_ ? n.parent_->children_ : get().roots;
    }

    static void childListChanged(Node* parent) {
        if (parent) ++parent->childListVersion_;
    }

    static void unlink(Node& n) {
        // Picked by parent_, so it must be fetched before parent_ is cleared below.
        auto& list = siblingsOf(n);
        list.erase(std::remove(list.begin(), list.end(), &n), list.end());
        childListChanged(n.parent_);
        n.parent_ = nullptr;
        n.markDirty();
    }

    static void link(Node& n, Node* parent) {
        // The node must be unlinked beforehand, or it would stand in two sibling lists. It always
        // joins at the end.
        n.parent_ = parent;
        (parent ? parent->children_ : get().roots).push_back(&n);
        childListChanged(parent);
        n.markDirty();
    }

    // Hooks for the subtree (pre-order), then the handles go and the memory waits for reclaim().
    // Hooks may move nodes out (they survive) or add nodes (they get hooks and go too), so the
    // subtree is walked again until a walk finds nothing left to retire.
    static void destroyTree(Node& root) {
        if (root.isFrozen()) {
            log::warning("Scene", "\"" + root.name_ + "\" belongs to a template; it goes with the template's last reference");
            return;
        }
        // Held as a reference because a hook may destroy the root itself.
        const Ref<Node> rootRef(&root);
        for (bool retired = true; retired;) {
            retired = false;
            std::vector<Ref<Node>> order;
            if (Node* r = rootRef.get()) collect(*r, order);
            for (const Ref<Node>& ref : order) {
                Node* n = ref.get();
                Node* r = rootRef.get();
                // A hook may have moved this node out of the subtree; it then survives.
                if (!n || !r || (n != r && !r->isAncestorOf(*n))) continue;
                for (Component* c : n->allComponents()) {
                    // An earlier component's hook may already have retired this one.
                    if (!Ref<Component>(c)) continue;
                    ComponentLife::retire(*c);
                    retired = true;
                }
            }
        }
        Node* still = rootRef.get();
        if (!still) return;
        std::vector<Ref<Node>> order;
        // Collected afresh, as the hooks may have changed the tree since the last walk.
        collect(*still, order);
        unlink(*still);
        for (const Ref<Node>& r : order) {
            Node* n = r.get();
            // From here on references to the node are empty, though its memory remains. Each node
            // goes to the dead list separately, since a parent does not own its children's memory.
            ObjectSlots::remove(*n);
            --get().liveNodes;
            get().deadNodes.emplace_back(n);
        }
    }

    static void collect(Node& n, std::vector<Ref<Node>>& out) {
        out.push_back(Ref<Node>(&n));
        for (Node* c : n.children_) collect(*c, out);
    }

    // A template's tree: no hooks ever ran, so it goes without any.
    static void freeFrozen(Node& root) {
        // Plain pointers will do, because no hook runs here that could change the tree.
        std::vector<Node*> all;
        std::function<void(Node&)> gather = [&](Node& n) {
            all.push_back(&n);
            for (Node* c : n.children_) gather(*c);
        };
        gather(root);
        for (Node* n : all) {
            for (auto& c : n->components_) {
                c->destroyed_ = true;
                ObjectSlots::remove(*c);
            }
            ObjectSlots::remove(*n);
            --get().liveNodes;
            get().deadNodes.emplace_back(n);
        }
    }

    static void reclaim() {
        auto& s = get();
        std::vector<std::unique_ptr<Node>> nodes;
        // Swapped out before freeing, because a destructor may drop the last reference to a
        // template and so add dead nodes; those wait for the next call.
        nodes.swap(s.deadNodes);
        std::vector<std::unique_ptr<Component>> comps;
        comps.swap(s.deadComponents);
        // Done while the retired components' memory still exists.
        ComponentLife::compactRunOrder();
        nodes.clear();
        comps.clear();
    }

    static void requestDestroy(Ref<Node> node) {
        Node* n = node.get();
        if (!n || n->pendingDestroy_) return;
        // Set once, so repeated requests queue the node a single time. It stays linked until the
        // queue is run.
        n->pendingDestroy_ = true;
        childListChanged(n->parent_);
        get().destroyQueue.push_back(node);
    }

    static void requestDetach(Ref<Component> component) {
        Component* c = component.get();
        if (!c || c->pendingDetach_) return;
        c->pendingDetach_ = true;
        get().detachQueue.push_back(component);
    }

    static void finishDetach(Component& c) {
        ComponentLife::retire(c);
        Node& n = c.node();
        // Searched for after retire(), whose hooks may have added or removed components and
        // shifted the positions.
        for (std::size_t i = 0; i < n.components_.size(); ++i) {
            if (n.components_[i].get() == &c) {
                get().deadComponents.push_back(std::move(n.components_[i]));
                n.components_.erase(n.components_.begin() + static_cast<std::ptrdiff_t>(i));
                // The two vectors run in parallel: entry i describes component i, so both lose the
                // same index.
                n.componentOps_.erase(n.componentOps_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }

    static const ComponentOps* opsOf(const Component& c) {
        const Node& n = c.node();
        for (std::size_t i = 0; i < n.components_.size(); ++i) {
            if (n.components_[i].get() == &c) return n.componentOps_[i];
        }
        // Reached when the component has already left its node. A found entry may be null as well,
        // if it was attached without ops.
        return nullptr;
    }

    static std::uint64_t key(const Object& o) { return scene_detail::keyOf(o.slotIndex(), o.slotGeneration()); }

    // Copies `src` and its subtree without running hooks; records every copy in `map`.
    static Node* copyTree(const Node& src, Node* parent, RefRemap& map,
                          std::vector<std::pair<Component*, const ComponentOps*>>& copies) {
        Node* n = new Node(src.name_);
        ++get().liveNodes;
        // The frozen and pending-destroy flags are not carried over, so a copy of a template can
        // become active.
        n->layer_ = src.layer_;
        n->active_ = src.active_;
        n->position_ = src.position_;
        n->rotation_ = src.rotation_;
        n->scale_ = src.scale_;
        n->parent_ = parent;
        // Linked by hand, so a copy with no parent stays out of the scene's roots until the caller
        // links it.
        if (parent) parent->children_.push_back(n);
        childListChanged(parent);
        map[key(src)] = n;
        for (std::size_t i = 0; i < src.components_.size(); ++i) {
            const Component& sc = *src.components_[i];
            const ComponentOps* ops = src.componentOps_[i];
            if (sc.destroyed_) continue;
            if (!ops || !ops->create) {
                log::error("Instantiate", "component on \"" + src.name_ + "\" cannot be copied (no default constructor)");
                continue;
            }
            std::unique_ptr<Component> c = ops->create();
            // Copied references still point at the source here; copyUnder() redirects them once
            // the map is complete.
            ops->copyFields(*c, sc);
            c->enabled_ = sc.enabled_;
            c->node_ = n;
            c->frameHooks_ = ops->frameHooks;
            map[key(sc)] = c.get();
            copies.emplace_back(c.get(), ops);
            n->components_.push_back(std::move(c));
            n->componentOps_.push_back(ops);
        }
        for (const Node* child : src.children_) copyTree(*child, n, map, copies);
        return n;
    }
};

// ---- Node ----

Node::Node(std::string name) : name_(std::move(name)) { ObjectSlots::add(*this); }

Node::~Node() { ObjectSlots::remove(*this); }

Ref<Node> Node::create(std::string name, Ref<Node> parent) {
    thread_check::assertMainThread("Node::create");
    // A null or vanished parent makes the new node a root.
    Node* p = parent.get();
    Node* n = new Node(std::move(name));
    ++SceneStore::get().liveNodes;
    SceneStore::link(*n, p);
    return Ref<Node>(n);
}

void Node::setLayer(int layer) {
    // The range fits a 32-bit layer mask. A value outside it leaves the old layer in place.
    if (layer < 0 || layer > 31) {
        log::warning("Scene", "layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    layer_ = layer;
}

void Node::setLayerRecursive(int layer) {
    forEachInSubtree(
        [layer](Node& n) {
            n.setLayer(layer);
            return Walk::Continue;
        },
        Include::All);
}

void Node::setActive(bool active) {
    // Setting the same value again does not refresh the components.
    if (active_ == active) return;
    active_ = active;
    SceneStore::childListChanged(parent_);
    ComponentLife::refresh(*this);
}

bool Node::activeInTree() const {
    const Node* n = this;
    for (; n; n = n->parent_) {
        if (!n->active_) return false;
        // A frozen root makes its whole tree inactive, so a template's components are not started.
        if (!n->parent_ && n->frozen_) return false;
    }
    return true;
}

bool Node::isFrozen() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->frozen_;
}

bool Node::isPendingDestroy() const {
    // A node counts as pending when any ancestor is, since it will go with that ancestor.
    for (const Node* n = this; n; n = n->parent_) {
        if (n->pendingDestroy_) return true;
    }
    return false;
}

Node* Node::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

std::vector<Ref<Node>> Node::children() const {
    // A snapshot of references, so callers can walk it while children are moved or destroyed.
    std::vector<Ref<Node>> out;
    out.reserve(children_.size());
    for (Node* c : children_) out.emplace_back(c);
    return out;
}

Node* Node::findChild(std::string_view name) const {
    for (Node* c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

Node* Node::findChildContaining(std::string_view text) const {
    for (Node* c : children_) {
        if (c->name_.find(text) != std::string::npos) return c;
    }
    return nullptr;
}

int Node::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : SceneStore::get().roots;
    auto it = std::find(list.begin(), list.end(), this);
    // Minus one means the node is in no list, as for a template's root.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool Node::isAncestorOf(const Node& other) const {
    // Starts at the parent, so a node is not its own ancestor.
    for (const Node* n = other.parent_; n; n = n->parent_) {
        if (n == this) return true;
    }
    return false;
}

bool Node::setParent(Ref<Node> p, Keep keep) {
    Node* target = p.get();
    // Linking under a descendant would close a loop that no upward walk could leave.
    if (target && (target == this || isAncestorOf(*target))) {
        log::warning("Scene", "refused to parent \"" + name_ + "\" under itself or a descendant");
        return false;
    }
    // Read while the old parent still applies; after unlink() they would give another pose.
    const Vec3 pos = worldPosition();
    const Quat rot = worldRotation();
    const Vec3 scl = worldScale();
    SceneStore::unlink(*this);
    SceneStore::link(*this, target);
    if (keep == Keep::World) {
        setWorldPosition(pos);
        setWorldRotation(rot);
        const Vec3 ps = parent_ ? parent_->worldScale() : Vec3(1.0f);
        // World scale 2 under a parent of scale 4 is stored as 0.5. On an axis where the parent's
        // scale is 0 nothing can restore it, so the world value is stored unchanged.
        for (int i = 0; i < 3; ++i) scale_[i] = ps[i] != 0.0f ? scl[i] / ps[i] : scl[i];
        markDirty();
    }
    // The new ancestors may be active where the old ones were not, or the reverse.
    ComponentLife::refresh(*this);
    return true;
}

namespace {

// Returns false when the walk must stop.
bool walk(Node& n, const std::function<Walk(Node&)>& fn, Include include) {
    // Skips this subtree but returns true, so the walk goes on with its siblings.
    if (include == Include::ActiveOnly && !n.activeInTree()) return true;
    Walk w = fn(n);
    if (w == Walk::Stop) return false;
    if (w == Walk::SkipChildren) return true;
    // The callback may destroy or move children, hence the snapshot and the null test below.
    for (const Ref<Node>& c : n.children()) {
        Node* child = c.get();
        if (child && !walk(*child, fn, include)) return false;
    }
    return true;
}

}  // namespace

void Node::forEachInSubtree(const std::function<Walk(Node&)>& fn, Include include) {
    walk(*this, fn, include);
}

// ---- transform ----

namespace {
// Rises whenever a node turns from fresh to stale, so an unchanged value tells a reader that
// nothing has turned stale since.
std::uint64_t staleEpoch = 0;
}  // namespace

void Node::markDirty() {
    // Relies on everything below a stale node being stale too, which spares walking the subtree
    // again. refreshWorld() keeps this true by refreshing the parent before the child.
    if (worldDirty_) return;
    worldDirty_ = true;
    ++staleEpoch;
    for (Node* c : children_) c->markDirty();
}

void Node::refreshWorld() const {
    if (!worldDirty_) return;
    const Mat4 local = trsMatrix(position_, rotation_, scale_);
    if (parent_) {
        parent_->refreshWorld();
        worldMatrix_ = parent_->worldMatrix_ * local;
        worldRotation_ = parent_->worldRotation_ * rotation_;
        // Scale is multiplied per axis and ignores rotation, so under a rotated, unevenly scaled
        // parent it can differ from the scale in the matrix.
        worldScale_ = parent_->worldScale_ * scale_;
    } else {
        worldMatrix_ = local;
        worldRotation_ = rotation_;
        worldScale_ = scale_;
    }
    // Rises just when the matrix is recomputed, which lets caches such as the skin matrices
    // compare versions instead of matrices.
    ++worldVersion_;
    worldDirty_ = false;
}

Vec3 Node::worldPosition() const {
    refreshWorld();
    // The fourth column of the matrix is the translation.
    return Vec3(worldMatrix_[3]);
}

void Node::setWorldPosition(const Vec3& v) {
    // The w of 1 makes the parent's translation count. A root's local and world positions are the
    // same.
    position_ = parent_ ? Vec3(parent_->toLocalMatrix() * Vec4(v, 1.0f)) : v;
    markDirty();
}

namespace {
bool usableRotation(const Quat& q, const std::string& name) {
    // The squared length is tested, so anything shorter than about 1e-6 is refused; normalizing it
    // would divide by almost zero.
    if (dot(q, q) < 1e-12f) {
        log::warning("Scene", "zero rotation ignored on \"" + name + "\"");
        return false;
    }
    return true;
}
}  // namespace

void Node::setLocalRotation(const Quat& q) {
    if (!usableRotation(q, name_)) return;
    const Quat unit = normalize(q);
    // Writing an unchanged rotation leaves the subtree fresh and the versions as they are.
    if (sameBits(unit, rotation_)) return;
    rotation_ = unit;
    markDirty();
}

Quat Node::worldRotation() const {
    refreshWorld();
    return worldRotation_;
}

void Node::setWorldRotation(const Quat& q) {
    if (!usableRotation(q, name_)) return;
    const Quat parentRot = parent_ ? parent_->worldRotation() : identityQuat();
    // Undoes the parent's turn first: 120 degrees about an axis under a parent turned 90 about the
    // same axis is stored as 30.
    rotation_ = normalize(inverse(parentRot) * normalize(q));
    markDirty();
}

Vec3 Node::worldScale() const {
    refreshWorld();
    return worldScale_;
}

Vec3 Node::right() const { return worldRotation() * kRight; }
Vec3 Node::up() const { return worldRotation() * kUp; }
Vec3 Node::forward() const { return worldRotation() * kForward; }

void Node::translate(const Vec3& v, Space space) {
    // A local move is turned by the node's rotation but not scaled, so one unit forward is one
    // unit at any scale.
    const Vec3 delta = space == Space::World ? v : worldRotation() * v;
    setWorldPosition(worldPosition() + delta);
}

void Node::rotateLocal(const Vec3& axis, float degrees) {
    // Multiplying on the right turns about the node's own axes, not the parent's.
    setLocalRotation(rotation_ * angleAxis(degrees, axis));
}

void Node::orbitAbout(const Vec3& point, const Vec3& worldAxis, float degrees) {
    const Quat turn = angleAxis(degrees, worldAxis);
    // The offset from the point is turned, then the node itself by the same amount, so it keeps
    // the same side towards the point.
    setWorldPosition(point + turn * (worldPosition() - point));
    setWorldRotation(turn * worldRotation());
}

void Node::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 from = worldPosition();
    // From its own position there is no direction to look in, so the rotation stays.
    if (sameVector(target, from)) return;
    setWorldRotation(lookRotation(target - from, worldUp, right()));
}

Mat4 Node::toWorldMatrix() const {
    refreshWorld();
    return worldMatrix_;
}

// Inverted anew on each call; to convert many points, fetch the matrix once.
Mat4 Node::toLocalMatrix() const { return glm::inverse(toWorldMatrix()); }

Vec3 Node::localToWorldPoint(const Vec3& p) const { return Vec3(toWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Node::worldToLocalPoint(const Vec3& p) const { return Vec3(toLocalMatrix() * Vec4(p, 1.0f)); }
// Directions are just rotated, so their length is kept whatever the scale.
Vec3 Node::localToWorldDirection(const Vec3& d) const { return worldRotation() * d; }
Vec3 Node::worldToLocalDirection(const Vec3& d) const { return inverse(worldRotation()) * d; }

// ---- components ----

void Node::attachComponent(std::unique_ptr<Component> c, const ComponentOps* ops) {
    thread_check::assertMainThread("Node::attach");
    Component& ref = *c;
    ref.node_ = this;
    if (ops) ref.frameHooks_ = ops->frameHooks;
    components_.push_back(std::move(c));
    componentOps_.push_back(ops);
    // On an inactive node the component waits until a later refresh finds the node active.
    if (activeInTree()) ComponentLife::refreshComponent(ref);
}

std::vector<Component*> Node::allComponents() const {
    std::vector<Component*> out;
    for (const auto& c : components_) {
        if (!c->destroyed_) out.push_back(c.get());
    }
    return out;
}

void Node::sendNamed(const std::string& method, int value) {
    for (Component* c : allComponents()) {
        Ref<Component> alive(c);
        // An earlier receiver may have retired this component; the snapshot's pointer remains
        // readable because the memory waits for reclaim().
        if (!alive) continue;
        if (auto* r = dynamic_cast<NamedCallReceiver*>(c)) r->onNamedCall(method, value);
    }
}

// ---- destruction ----

void destroy(Ref<Node> node) {
    thread_check::assertMainThread("destroy");
    SceneStore::requestDestroy(node);
}

void destroyNow(Ref<Node> node) {
    thread_check::assertMainThread("destroyNow");
    if (Node* n = node.get()) SceneStore::destroyTree(*n);
}

void detach(Ref<Component> component) { SceneStore::requestDetach(component); }

void runDeferredDestruction() {
    auto& s = SceneStore::get();
    // Hooks run below may queue more work, so this repeats until both queues stay empty.
    while (!s.destroyQueue.empty() || !s.detachQueue.empty()) {
        std::vector<Ref<Node>> nodes;
        nodes.swap(s.destroyQueue);
        for (const Ref<Node>& r : nodes) destroyNow(r);
        std::vector<Ref<Component>> comps;
        comps.swap(s.detachQueue);
        for (const Ref<Component>& r : comps) {
            if (Component* c = r.get()) SceneStore::finishDetach(*c);
        }
    }
    // The one place where dead memory is freed, after the last hook has run.
    SceneStore::reclaim();
}

namespace scene {

std::vector<Ref<Node>> roots() {
    std::vector<Ref<Node>> out;
    for (Node* n : SceneStore::get().roots) out.emplace_back(n);
    return out;
}

void destroyAll() {
    // Works on a snapshot, so a root that a hook creates meanwhile is left standing.
    for (const Ref<Node>& r : roots()) destroyNow(r);
    runDeferredDestruction();
}

// Nodes of living templates are counted too.
std::size_t nodeCount() { return SceneStore::get().liveNodes; }

std::uint64_t transformEpoch() { return staleEpoch; }

}  // namespace scene

// ---- templates ----

Template::~Template() { SceneStore::freeFrozen(*root_); }

TemplateBuilder::TemplateBuilder(std::string rootName) {
    holder_ = Node::create("TemplateBuilder");
    // With the holder inactive, components attached while building do not start.
    holder_->setActive(false);
    root_ = Node::create(std::move(rootName), holder_);
}

// After freeze() the reference is already empty and this does nothing.
TemplateBuilder::~TemplateBuilder() { destroyNow(holder_); }

Asset<Template> TemplateBuilder::freeze() {
    Node* root = root_.get();
    if (!root) return nullptr;
    // Must precede destroying the holder, or the tree would go with it. It joins no root list, so
    // scene walks do not meet it.
    SceneStore::unlink(*root);
    root->frozen_ = true;
    destroyNow(holder_);
    // A second freeze() therefore returns null.
    root_ = {};
    return Asset<Template>(new Template(root));
}

namespace {

bool insideSubtree(const Object* target, const Node& root) {
    const Node* n = dynamic_cast<const Node*>(target);
    // A component counts as inside when its node is. A null target matches neither cast and gives
    // false.
    if (const auto* c = dynamic_cast<const Component*>(target)) n = &c->node();
    for (; n; n = n->parent()) {
        if (n == &root) return true;
    }
    return false;
}

// A reference the remapping missed (to a component that could not be copied, say) would tie the
// copy to its source; checked builds stop there.
void checkNoRefIntoSource(const Node& source, const std::vector<std::pair<Component*, const ComponentOps*>>& copies) {
    for (const auto& copy : copies) {
        Component* c = copy.first;
        const ComponentOps* ops = copy.second;
        ops->forEachRef(*c, [&](const std::string& field, const Object* target) {
            if (!target || !insideSubtree(target, source)) return;
            std::fprintf(stderr, "gesto: instantiate: field \"%s\" of %s on \"%s\" still points into the source\n",
                         field.c_str(), ops->name.empty() ? "a component" : ops->name.c_str(), c->node().name().c_str());
            std::abort();
        });
    }
}

Ref<Node> copyUnder(const Node& source, Ref<Node> parent) {
    thread_check::assertMainThread("instantiate");
    RefRemap map;
    std::vector<std::pair<Component*, const ComponentOps*>> copies;
    Node* copy = SceneStore::copyTree(source, nullptr, map, copies);
    // Waits for the whole tree, since a field may refer to a node that is copied later.
    for (auto& [c, ops] : copies) ops->remapRefs(*c, map);
    if constexpr (kCheckedBuild) checkNoRefIntoSource(source, copies);
    // Linked only now, so that hooks started by refresh() see the final parent and the redirected
    // references.
    SceneStore::link(*copy, parent.get());
    ComponentLife::refresh(*copy);
    return Ref<Node>(copy);
}

}  // namespace

Ref<Node> instantiate(const Asset<Template>& source, Ref<Node> parent) {
    if (!source) return {};
    return copyUnder(source->root(), parent);
}

Ref<Node> instantiate(Ref<Node> original, Ref<Node> parent) {
    Node* n = original.get();
    if (!n) return {};
    // Local position, rotation and scale are copied, so under another parent the copy can stand
    // elsewhere in the world.
    return copyUnder(*n, parent);
}

// ---- component type names ----

namespace {
struct TypeNames {
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, const ComponentOps*, std::less<>> byName;
    std::unordered_map<const ComponentOps*, std::string> byOps;
    static TypeNames& get() {
        static TypeNames* t = new TypeNames();
        return *t;
    }
};
}  // namespace

void registerComponentName(const ComponentOps& ops, std::string name) {
    // Copied here before the next line moves the string away. Registering a name again points it
    // at the newer type.
    TypeNames::get().byOps[&ops] = name;
    TypeNames::get().byName[std::move(name)] = &ops;
}

const ComponentOps* findComponentType(std::string_view name) {
    auto& t = TypeNames::get();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

std::string Component::typeName() const {
    const ComponentOps* ops = SceneStore::opsOf(*this);
    if (!ops) return {};
    auto it = TypeNames::get().byOps.find(ops);
    // Without a registered name the type's own is used, which may be empty.
    return it != TypeNames::get().byOps.end() ? it->second : ops->name;
}

}  // namespace plat
