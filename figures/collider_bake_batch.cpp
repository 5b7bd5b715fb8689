/*
 * Keeps one shared count of open batches and one list of postponed bakes. defer adds to the list
 * while the count is above zero, and the destructor that brings it to zero runs the list.
 */
#include "figures/collider_bake_batch.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace {

struct Pending {
    plat::Ref<plat::Component> rig;
    std::function<void()> bake;
};

struct Batch {
    int open = 0;
    std::vector<Pending> pending;
    std::unordered_set<plat::Ref<plat::Component>> noted;
};

Batch& batch() {
    static Batch b;
    return b;
}

}  // namespace

ColliderBakeBatch::ColliderBakeBatch() { ++batch().open; }

ColliderBakeBatch::~ColliderBakeBatch() {
    Batch& b = batch();
    if (--b.open > 0) return;
    // A bake may ask again (it is outside the batch now, so it bakes at once).
    std::vector<Pending> pending = std::exchange(b.pending, {});
    b.noted.clear();
    for (Pending& p : pending)
        if (p.rig) p.bake();
}

bool ColliderBakeBatch::defer(const plat::Component& rig, std::function<void()> bake) {
    Batch& b = batch();
    if (b.open == 0) return false;
    const plat::Ref<plat::Component> ref = plat::refOf(const_cast<plat::Component&>(rig));
    // Only a rig's first request is stored; the bake passed with a later one is dropped.
    if (b.noted.insert(ref).second) b.pending.push_back({ref, std::move(bake)});
    return true;
}

// Zeroing the count makes defer refuse; with two batches open it goes from 2 to 0 and back to 2.
ColliderBakeBatch::Pause::Pause() : open_(std::exchange(batch().open, 0)) {}

ColliderBakeBatch::Pause::~Pause() { batch().open = open_; }
