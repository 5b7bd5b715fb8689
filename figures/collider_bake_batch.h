// collider_bake_batch.h: bakes the pick colliders of many rigs once each.
//
// While a batch is open, a rig asked to bake its highlight colliders is only noted; when the last
// open batch closes, every noted rig still alive bakes once, in the order it was first noted. A
// project load opens one around its rebuild: each figure would otherwise bake when it is made and
// again when its stored pose is set, and the colliders are current again before anything picks.
//
//   {
//       ColliderBakeBatch batch;
//       LoadNewModel(...);          // bakes deferred
//       figure->CopyModelInfo(...);
//   }                               // each figure baked once, at its final pose
#pragma once

#include "platform/frame.h"
#include "platform/handle.h"

#include <functional>

class ColliderBakeBatch {
public:
    ColliderBakeBatch();
    ~ColliderBakeBatch();
    ColliderBakeBatch(const ColliderBakeBatch&) = delete;
    ColliderBakeBatch& operator=(const ColliderBakeBatch&) = delete;

    // True when a batch is open: `bake` runs when it closes (once per rig, however often the rig
    // asks); false when none is, and the caller bakes now.
    static bool defer(const plat::Component& rig, std::function<void()> bake);

    // While one lives, rigs bake at once: for readers of the colliders (the lowest point of a
    // body) inside a batch.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        int open_;
    };
};
