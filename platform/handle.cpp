#include "platform/handle.h"

namespace plat {

namespace {

// Slots freed for reuse.
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t>* free = new std::vector<std::uint32_t>();
    return *free;
}

}  // namespace

void ObjectSlots::add(Object& o) {
    std::vector<Slot>& slots = table();
    std::vector<std::uint32_t>& free = freeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& s = slots[index];
    // Generations only grow, so an old handle never matches a reused slot; 0 is never live.
    if (++s.generation == 0) s.generation = 1;
    s.object = &o;
    o.slot_ = index;
    o.generation_ = s.generation;
}

void ObjectSlots::remove(Object& o) {
    std::vector<Slot>& slots = table();
    if (o.slot_ >= slots.size()) return;
    Slot& s = slots[o.slot_];
    if (s.object != &o || s.generation != o.generation_) return;
    s.object = nullptr;
    freeSlots().push_back(o.slot_);
}

}  // namespace plat
