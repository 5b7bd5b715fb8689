// scene.h: the scene graph (nodes with transforms, activation, children and components),
// destruction, templates and instantiation.
//
//   Ref<Node> hips = Node::create("Hips", body);
//   hips->setLocalEuler({0, 90, 0});
//   auto& spin = hips->attach<Spinner>();          // onCreate ran if hips is active in the tree
//   Ref<Node> copy = instantiate(hips, {});        // deep copy with internal refs remapped
//   destroy(copy);                                 // takes effect at the end of the frame
//
// Components register for instantiation and bundle files with PLAT_COMPONENT(Type, "TypeName")
// at namespace scope in their source file, and declare copied fields with PLAT_FIELDS.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace plat {

enum class Keep { World, Local };
enum class Walk { Continue, SkipChildren, Stop };
enum class Include { ActiveOnly, All };
enum class Space { World, Local };

// Components that answer Node::sendNamed implement this as well.
class NamedCallReceiver {
public:
    virtual ~NamedCallReceiver() = default;
    virtual void onNamedCall(const std::string& method, int value) = 0;
};

// The same floats, bit for bit (so -0 differs from 0).
template <class V>
bool sameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// Maps source objects (slot key) to their copies while instantiating.
using RefRemap = std::unordered_map<std::uint64_t, Object*>;

// How to create, copy and remap one component type; one per type, made on first attach.
struct ComponentOps {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty when not default-constructible
    std::function<void(Component& dst, const Component& src)> copyFields;
    std::function<void(Component& dst, const RefRemap& map)> remapRefs;
    // Calls fn(field name, target) for every declared reference (none targets included).
    std::function<void(Component& c, const std::function<void(const std::string&, const Object*)>& fn)> forEachRef;
    std::uint8_t frameHooks = 0xFF;  // FrameHook bits of the hooks the type overrides
};

class Node final : public Object {
public:
    // A new active node, last child of `parent` (none: last scene root).
    static Ref<Node> create(std::string name, Ref<Node> parent = {});
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer);
    void setLayerRecursive(int layer);

    // Activation.
    void setActive(bool active);
    bool ownActive() const { return active_; }
    bool activeInTree() const;

    // Hierarchy.
    Node* parent() const { return parent_; }
    Ref<Node> parentRef() const { return Ref<Node>(parent_); }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Changes whenever a child comes or goes or a child's own active flag or destroy request
    // changes: a layout of the children made at this version still holds.
    std::uint32_t childListVersion() const { return childListVersion_; }
    Node* child(int i) const;
    std::vector<Ref<Node>> children() const;
    Node* findChild(std::string_view name) const;
    Node* findChildContaining(std::string_view text) const;
    int siblingIndex() const;
    // Appends this node as the last child of `p` (none: the scene root). Refused (false, logged)
    // for `p` being this node or a descendant.
    bool setParent(Ref<Node> p, Keep keep = Keep::World);
    bool isAncestorOf(const Node& other) const;

    // Pre-order walk from this node; each child list is snapshot when reached.
    void forEachInSubtree(const std::function<Walk(Node&)>& fn, Include include);

    // Transform (local TRS composed T*R*S; world through the parents). World values are cached
    // and rebuilt on the first read after a write to the node or an ancestor.
    Vec3 localPosition() const { return position_; }
    // Writing the value a node already holds changes nothing, so it leaves the world values (and
    // their version) alone.
    void setLocalPosition(const Vec3& v) {
        if (sameBits(v, position_)) return;
        position_ = v;
        markDirty();
    }
    Vec3 worldPosition() const;
    void setWorldPosition(const Vec3& v);
    Quat localRotation() const { return rotation_; }
    void setLocalRotation(const Quat& q);
    Quat worldRotation() const;
    void setWorldRotation(const Quat& q);
    Vec3 localEuler() const { return toEuler(rotation_); }
    void setLocalEuler(const Vec3& e) { setLocalRotation(fromEuler(e)); }
    Vec3 worldEuler() const { return toEuler(worldRotation()); }
    void setWorldEuler(const Vec3& e) { setWorldRotation(fromEuler(e)); }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(const Vec3& v) {
        if (sameBits(v, scale_)) return;
        scale_ = v;
        markDirty();
    }
    Vec3 worldScale() const;
    Vec3 right() const;
    Vec3 up() const;
    Vec3 forward() const;

    void translate(const Vec3& v, Space space = Space::World);
    void rotateLocal(const Vec3& axis, float degrees);
    void orbitAbout(const Vec3& point, const Vec3& worldAxis, float degrees);
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);
    Mat4 toWorldMatrix() const;
    Mat4 toLocalMatrix() const;
    // Changes whenever the world values are rebuilt: an equal number means an unchanged world
    // transform (lets caches of world-space data skip the nodes that did not move).
    std::uint32_t worldVersion() const {
        refreshWorld();
        return worldVersion_;
    }
    Vec3 localToWorldPoint(const Vec3& p) const;
    Vec3 worldToLocalPoint(const Vec3& p) const;
    Vec3 localToWorldDirection(const Vec3& d) const;
    Vec3 worldToLocalDirection(const Vec3& d) const;

    // Components. attach runs onCreate before returning when the node is active in the tree.
    template <class T, class... Args>
    T& attach(Args&&... args);

    template <class T>
    T* component() const;
    template <class T>
    std::vector<T*> components() const;
    template <class T>
    T* componentInSubtree(Include include);
    template <class T>
    std::vector<T*> componentsInSubtree(Include include);
    template <class T>
    std::vector<T*> componentsInDescendants(Include include);
    template <class T>
    T* componentInAncestors() const;
    // Every live component of this node, in attach order.
    std::vector<Component*> allComponents() const;

    // Calls onNamedCall on every NamedCallReceiver component here, whatever their enabled flags.
    void sendNamed(const std::string& method, int value);

    // Destruction requested for this node or an ancestor, not yet taken effect.
    bool isPendingDestroy() const;
    // Part of a template: never active, never gets hooks.
    bool isFrozen() const;

private:
    friend struct SceneStore;
    friend struct ComponentLife;
    friend class Template;
    friend class TemplateBuilder;
    explicit Node(std::string name);
    void attachComponent(std::unique_ptr<Component> c, const ComponentOps* ops);
    // Marks the world values of this node and its subtree stale. A clean node always has a clean
    // parent, so a node already stale has a stale subtree and the walk stops there.
    void markDirty();
    // Rebuilds the world values when stale.
    void refreshWorld() const;

    std::string name_;
    int layer_ = 0;
    bool active_ = true;
    bool pendingDestroy_ = false;
    bool frozen_ = false;  // set on a template's root
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::uint32_t childListVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<const ComponentOps*> componentOps_;
    Vec3 position_{0.0f};
    Quat rotation_ = identityQuat();
    Vec3 scale_{1.0f};
    mutable bool worldDirty_ = true;
    mutable std::uint32_t worldVersion_ = 0;
    mutable Mat4 worldMatrix_{1.0f};
    mutable Quat worldRotation_ = identityQuat();
    mutable Vec3 worldScale_{1.0f};
};

// Destruction (platform.md section 8).
void destroy(Ref<Node> node);     // at the end of the frame
void destroyNow(Ref<Node> node);  // before returning; memory reclaimed at the end of the frame
void detach(Ref<Component> component);  // removes the component at the end of the frame
// Frame phase 12; repeats until no destruction is queued, then frees memory.
void runDeferredDestruction();

namespace scene {
std::vector<Ref<Node>> roots();
// Destroys every node (with hooks) and frees the memory at once.
void destroyAll();
std::size_t nodeCount();
// Grows whenever some world transform may have changed (a node's world values turned stale).
std::uint64_t transformEpoch();
}  // namespace scene

// A frozen node tree with components and field values; no hooks ever run on it.
class Template {
public:
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
    const Node& root() const { return *root_; }
    Ref<Node> rootRef() const { return Ref<Node>(root_); }
    const std::string& name() const { return root_->name(); }

private:
    friend class TemplateBuilder;
    explicit Template(Node* root) : root_(root) {}
    Node* root_;
};

// Builds a template from live nodes: create children under root() and attach components (no hooks
// run: the root sits under an inactive holder), then freeze() takes the tree out of the scene.
class TemplateBuilder {
public:
    explicit TemplateBuilder(std::string rootName);
    ~TemplateBuilder();
    TemplateBuilder(const TemplateBuilder&) = delete;
    TemplateBuilder& operator=(const TemplateBuilder&) = delete;
    Ref<Node> root() const { return root_; }
    Asset<Template> freeze();

private:
    Ref<Node> holder_;
    Ref<Node> root_;
};

// Deep copy under `parent` (none: scene root) with the source root's local transform. Internal
// Ref fields are remapped to the copy; outside refs and Assets stay. onCreate has run for every
// active copied component before returning. None in, none out.
Ref<Node> instantiate(const Asset<Template>& source, Ref<Node> parent = {});
Ref<Node> instantiate(Ref<Node> original, Ref<Node> parent = {});

// Component type registry (names used by bundle files and logs).
const ComponentOps* findComponentType(std::string_view name);
void registerComponentName(const ComponentOps& ops, std::string name);

namespace scene_detail {

inline std::uint64_t keyOf(std::uint32_t slot, std::uint32_t generation) {
    return (static_cast<std::uint64_t>(slot) << 32) | generation;
}

template <class V>
void remapValue(V& v, const RefRemap& map);

// Lists of flags hold no references (and their proxy elements cannot bind to V&).
inline void remapValue(std::vector<bool>&, const RefRemap&) {}

template <class U>
void remapValue(Ref<U>& r, const RefRemap& map) {
    auto it = map.find(keyOf(r.slotIndex(), r.slotGeneration()));
    if (it != map.end()) r = Ref<U>(dynamic_cast<U*>(it->second));
}

template <class V>
void remapValue(std::vector<V>& list, const RefRemap& map) {
    for (auto& item : list) remapValue(item, map);
}

template <class V>
void remapValue(V& v, const RefRemap& map) {
    if constexpr (fields::Declared<V>) {
        fields::forEach(v, [&](const std::string&, auto& field) { remapValue(field, map); });
    }
}

using RefVisitor = std::function<void(const std::string&, const Object*)>;

template <class V>
void visitRefs(V& v, const std::string& name, const RefVisitor& fn);

inline void visitRefs(std::vector<bool>&, const std::string&, const RefVisitor&) {}

template <class U>
void visitRefs(Ref<U>& r, const std::string& name, const RefVisitor& fn) {
    fn(name, r.get());
}

template <class V>
void visitRefs(std::vector<V>& list, const std::string& name, const RefVisitor& fn) {
    for (auto& item : list) visitRefs(item, name, fn);
}

template <class V>
void visitRefs(V& v, const std::string& name, const RefVisitor& fn) {
    if constexpr (fields::Declared<V>) {
        fields::forEach(v, [&](const std::string& field, auto& value) {
            visitRefs(value, name.empty() ? field : name + "." + field, fn);
        });
    }
}

// False when T takes the hook unchanged from Component.
template <class HookPointer>
constexpr bool ownHook() {
    return !std::is_same_v<HookPointer, void (Component::*)()>;
}

// The per-frame hooks T overrides; one it declares out of reach counts as overridden.
template <class T>
constexpr std::uint8_t frameHooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (requires { &T::onFixedStep; }) {
        if (ownHook<decltype(&T::onFixedStep)>()) hooks |= kFixedStepHook;
    } else {
        hooks |= kFixedStepHook;
    }
    if constexpr (requires { &T::onUpdate; }) {
        if (ownHook<decltype(&T::onUpdate)>()) hooks |= kUpdateHook;
    } else {
        hooks |= kUpdateHook;
    }
    if constexpr (requires { &T::onAfterUpdate; }) {
        if (ownHook<decltype(&T::onAfterUpdate)>()) hooks |= kAfterUpdateHook;
    } else {
        hooks |= kAfterUpdateHook;
    }
    return hooks;
}

template <class T>
const ComponentOps& makeOps() {
    static const ComponentOps ops = [] {
        ComponentOps o;
        if constexpr (fields::Declared<T>) o.name = T::platTypeName();
        if constexpr (std::is_default_constructible_v<T>) {
            o.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        o.copyFields = [](Component& dst, const Component& src) {
            if constexpr (fields::Declared<T>) {
                fields::forEachPair(static_cast<T&>(dst), static_cast<const T&>(src),
                                    [](const std::string&, auto& a, const auto& b) { a = b; });
            }
        };
        o.remapRefs = [](Component& dst, const RefRemap& map) {
            if constexpr (fields::Declared<T>) remapValue(static_cast<T&>(dst), map);
        };
        o.frameHooks = frameHooksOf<T>();
        o.forEachRef = [](Component& c, const RefVisitor& fn) {
            if constexpr (fields::Declared<T>) visitRefs(static_cast<T&>(c), "", fn);
        };
        return o;
    }();
    return ops;
}

template <class T>
bool registerType(const char* name) {
    registerComponentName(makeOps<T>(), name);
    return true;
}

}  // namespace scene_detail

template <class T, class... Args>
T& Node::attach(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "attach<T> needs a Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *owned;
    attachComponent(std::move(owned), &scene_detail::makeOps<T>());
    return result;
}

template <class T>
T* Node::component() const {
    for (const auto& c : components_) {
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::components() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Node::componentInSubtree(Include include) {
    T* found = nullptr;
    forEachInSubtree(
        [&](Node& n) {
            found = n.component<T>();
            return found ? Walk::Stop : Walk::Continue;
        },
        include);
    return found;
}

template <class T>
std::vector<T*> Node::componentsInSubtree(Include include) {
    std::vector<T*> out;
    forEachInSubtree(
        [&](Node& n) {
            for (T* t : n.components<T>()) out.push_back(t);
            return Walk::Continue;
        },
        include);
    return out;
}

template <class T>
std::vector<T*> Node::componentsInDescendants(Include include) {
    std::vector<T*> out;
    forEachInSubtree(
        [&](Node& n) {
            if (&n != this) {
                for (T* t : n.components<T>()) out.push_back(t);
            }
            return Walk::Continue;
        },
        include);
    return out;
}

template <class T>
T* Node::componentInAncestors() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (T* t = n->component<T>()) return t;
    }
    return nullptr;
}

}  // namespace plat

#define PLAT_COMPONENT_CAT2(a, b) a##b
#define PLAT_COMPONENT_CAT(a, b) PLAT_COMPONENT_CAT2(a, b)
// At namespace scope in the component's source file.
#define PLAT_COMPONENT(Type, Name)                                                \
    [[maybe_unused]] static const bool PLAT_COMPONENT_CAT(platComponentRegistered_, __LINE__) = \
        ::plat::scene_detail::registerType<Type>(Name)
