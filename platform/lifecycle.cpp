/*
 * Moves components through creation, enabling, disabling and retirement, and keeps the lists that
 * decide which hooks run and in what order. Refreshing compares a component's recorded state with
 * its node and calls hooks only for differences. Retiring marks a component and leaves it in the
 * hook lists, which compactRunOrder() later cleans. Callers get filtered copies of the lists, so
 * hooks may add or retire components while a caller iterates.
 */
#include "platform/lifecycle.h"

#include "platform/scene.h"

namespace plat {
namespace {

// Components in first-activation order: all of them (nullptr once retired, until compaction),
// those whose type overrides each per-frame hook, and those not started yet. Retired ones stay in
// the hook lists, skipped, until compaction, which runs before their memory goes.
struct RunLists {
    std::vector<Component*> all;
    std::vector<Component*> fixedStep;
    std::vector<Component*> update;
    std::vector<Component*> afterUpdate;
    std::vector<Component*> unstarted;
};

// Never freed, so the lists remain usable while other statics are destroyed at exit.
RunLists& lists() {
    static RunLists* l = new RunLists();
    return *l;
}

std::vector<Component*>& order() { return lists().all; }

std::vector<Component*>& hookList(FrameHook hook) {
    switch (hook) {
        case kFixedStepHook: return lists().fixedStep;
        case kUpdateHook: return lists().update;
        case kAfterUpdateHook: return lists().afterUpdate;
    }
    return lists().update;
}

std::vector<Component*> withoutRetired(const std::vector<Component*>& list) {
    std::vector<Component*> out;
    out.reserve(list.size());
    for (Component* c : list) {
        if (c && !ComponentLife::isRetired(*c)) out.push_back(c);
    }
    return out;
}

}  // namespace

void ComponentLife::refresh(Node& root) {
    root.forEachInSubtree(
        [](Node& n) {
            // Hooks may add or remove components on this node, so the loop walks a copy of handles
            // and skips those that no longer resolve.
            std::vector<Ref<Component>> comps;
            for (const auto& c : n.components_) comps.emplace_back(c.get());
            for (const Ref<Component>& r : comps) {
                if (Component* c = r.get()) refreshComponent(*c);
            }
            return Walk::Continue;
        },
        Include::All);
}

void ComponentLife::refreshComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.created_) {
        if (!c.node().activeInTree()) return;
        // Set before onCreate runs, so a nested refresh from inside the hook can't create the
        // component twice.
        c.created_ = true;
        c.inTree_ = true;
        c.order_ = order().size();
        order().push_back(&c);
        for (const FrameHook hook : {kFixedStepHook, kUpdateHook, kAfterUpdateHook}) {
            if (c.frameHooks_ & hook) hookList(hook).push_back(&c);
        }
        lists().unstarted.push_back(&c);
        c.onCreate();
        if (c.destroyed_) return;
    }
    // Read again here because onCreate may have changed the node's activation.
    const bool inTree = c.node().activeInTree();
    const bool live = inTree && c.enabled_;
    if (live != c.live_) {
        c.live_ = live;
        if (live) {
            // eligible() needs an earlier phase than the one asking: a component enabled during
            // phase 7 first runs in phase 8.
            c.liveSince_ = frame_detail::phaseSequence();
            c.onEnabled();
        } else {
            c.onDisabled();
        }
        if (c.destroyed_) return;
    }
    if (c.inTree_ && !inTree) routines::stopAllOf(c);
    c.inTree_ = inTree;
}

std::vector<Component*> ComponentLife::runOrder() { return withoutRetired(order()); }

std::vector<Component*> ComponentLife::runOrder(FrameHook hook) { return withoutRetired(hookList(hook)); }

std::vector<Component*> ComponentLife::unstarted() { return withoutRetired(lists().unstarted); }

void ComponentLife::forgetStarted() {
    std::erase_if(lists().unstarted, [](const Component* c) { return c->started_ || c->destroyed_; });
}

void ComponentLife::retire(Component& c) {
    if (c.destroyed_) return;
    // Marked first, so a hook below that retires the same component again returns at once.
    c.destroyed_ = true;
    if (c.live_) {
        c.live_ = false;
        c.onDisabled();
    }
    routines::stopAllOf(c);
    if (c.created_) {
        c.onDestroyed();
        // The slot is cleared, not erased, because erasing would shift the order_ index of every
        // later component.
        order()[c.order_] = nullptr;
    }
    ObjectSlots::remove(c);
}

// Closes the gaps in place and renumbers: with A, null, B, the index of B goes from 2 to 1. It
// reads destroyed_ through the pointers, so the components' memory must still exist.
void ComponentLife::compactRunOrder() {
    auto& v = order();
    std::size_t n = 0;
    for (Component* c : v) {
        if (!c) continue;
        c->order_ = n;
        v[n++] = c;
    }
    v.resize(n);
    const auto retired = [](const Component* c) { return c->destroyed_; };
    std::erase_if(lists().fixedStep, retired);
    std::erase_if(lists().update, retired);
    std::erase_if(lists().afterUpdate, retired);
    std::erase_if(lists().unstarted, retired);
}

}  // namespace plat
