// lifecycle.h: internal to platform/: the run order of components and hook delivery shared by the
// scene graph and the frame loop.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame.h"

namespace plat {

class Node;

struct ComponentLife {
    // Brings every component of the subtree in line with its node's activation and enabled
    // flag: onCreate on first activation, onEnabled/onDisabled on changes, routines stopped when
    // the node leaves the active tree.
    static void refresh(Node& root);
    static void refreshComponent(Component& c);
    // Components that ran onCreate, in first-activation order (destroyed ones skipped).
    static std::vector<Component*> runOrder();
    // The same, only those whose type overrides `hook`.
    static std::vector<Component*> runOrder(FrameHook hook);
    // Those not started yet, in the same order; forgetStarted() drops the ones started since.
    static std::vector<Component*> unstarted();
    static void forgetStarted();
    // True when `c` may run a hook in the phase that began with sequence number `seq`.
    static bool eligible(const Component& c, std::uint64_t seq) {
        return c.live_ && !c.destroyed_ && c.liveSince_ < seq;
    }
    static bool started(const Component& c) { return c.started_; }
    static void markStarted(Component& c) { c.started_ = true; }
    static bool isLive(const Component& c) { return c.live_ && !c.destroyed_; }
    // Being retired or gone: no new routine may start on it.
    static bool isRetired(const Component& c) { return c.destroyed_; }
    // Removes the component: hooks, routines stopped, handle none. Memory kept until reclaim().
    static void retire(Component& c);
    // Drops retired components from the run lists; called before their memory is freed.
    static void compactRunOrder();
};

namespace frame_detail {
// Sequence number of the phase running now; grows with every phase.
std::uint64_t phaseSequence();
}  // namespace frame_detail

}  // namespace plat
