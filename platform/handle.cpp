#include "platform/handle.h"

#include <vector>

namespace plat {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
};

// Leaked on purpose: handles may be read during static destruction.
SlotTable& table() {
    static SlotTable* t = new SlotTable();
    return *t;
}

}  // namespace

void ObjectSlots::add(Object& o) {
    SlotTable& t = table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index];
    // Generations only grow, so an old handle never matches a reused slot; 0 is never live.
    if (++s.generation == 0) s.generation = 1;
    s.object = &o;
    o.slot_ = index;
    o.generation_ = s.generation;
}

void ObjectSlots::remove(Object& o) {
    SlotTable& t = table();
    if (o.slot_ >= t.slots.size()) return;
    Slot& s = t.slots[o.slot_];
    if (s.object != &o || s.generation != o.generation_) return;
    s.object = nullptr;
    t.free.push_back(o.slot_);
}

Object* ObjectSlots::find(std::uint32_t slot, std::uint32_t generation) {
    SlotTable& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace plat
