// handle.h: weak handles to scene objects and components, and counted asset references.
//
// Ref<T> is an 8-byte handle (slot index and generation) to a Node or a Component. It reads as none
// from the moment the object's destruction takes effect and forever after, even when the slot is
// reused. Store Ref<T> in every field that outlives the current call; never keep raw pointers.
//
//   Ref<Node> n = Node::create("Hips");
//   if (Node* p = n.get()) p->setActive(false);
//
// Asset<T> is a counted reference to content (meshes, materials, textures, templates, clips).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace plat {

// Base of everything a Ref can point to (nodes and components).
class Object {
public:
    virtual ~Object() = default;
    std::uint32_t slotIndex() const { return slot_; }
    std::uint32_t slotGeneration() const { return generation_; }

private:
    friend struct ObjectSlots;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// The table of live objects behind every Ref.
struct ObjectSlots {
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };

    // Gives `o` a slot; called by Node and Component constructors.
    static void add(Object& o);
    // Frees the slot: every handle to `o` reads as none from now on.
    static void remove(Object& o);
    // The live object in that slot with that generation, or nullptr. Inline: every handle read
    // goes through it.
    static Object* find(std::uint32_t slot, std::uint32_t generation) {
        const std::vector<Slot>& slots = table();
        if (slot >= slots.size()) return nullptr;
        const Slot& s = slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    // Leaked on purpose: handles may be read during static destruction.
    static std::vector<Slot>& table() {
        static std::vector<Slot>* slots = new std::vector<Slot>();
        return *slots;
    }
};

template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* object) {
        if (object) {
            slot_ = object->slotIndex();
            generation_ = object->slotGeneration();
        }
    }
    // Upcast, and checked downcast between related types (reads none when the type does not match).
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> || std::is_base_of_v<U, T>>>
    Ref(const Ref<U>& other) {
        if (dynamic_cast<T*>(other.get())) {
            slot_ = other.slotIndex();
            generation_ = other.slotGeneration();
        }
    }

    // A slot and generation name one object for good, and a handle is only ever made from an
    // object of its type (the downcast above checks), so the object found needs no type check.
    T* get() const {
        if (generation_ == 0) return nullptr;
        Object* found = ObjectSlots::find(slot_, generation_);
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(found);
        } else {
            return dynamic_cast<T*>(found);
        }
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Identity of the handle (two handles to one object are equal, even after it was destroyed).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return slot_ == o.slotIndex() && generation_ == o.slotGeneration();
    }

    std::uint32_t slotIndex() const { return slot_; }
    std::uint32_t slotGeneration() const { return generation_; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0 is never a live generation: a default Ref is none
};

template <class T>
Ref<T> refOf(T* object) {
    return Ref<T>(object);
}
template <class T>
Ref<T> refOf(T& object) {
    return Ref<T>(&object);
}

// Counted reference to content. Loaded content stays cached for the run; assets made at run time
// are freed when their last reference goes.
template <class T>
using Asset = std::shared_ptr<T>;

}  // namespace plat

template <class T>
struct std::hash<plat::Ref<T>> {
    std::size_t operator()(const plat::Ref<T>& r) const noexcept {
        return (static_cast<std::size_t>(r.slotIndex()) << 32) ^ r.slotGeneration();
    }
};
