/*
 * Gives a rig root an animation player whose one state holds chosen bones still. Each bone gets a
 * track with two equal keys, one at time 0 and one at the end, copied from its local transform at
 * the moment of the call, so the template pose must be set before.
 */
#include "content/rest_animation.h"

#include "platform/anim.h"

#include <map>
#include <optional>
#include <string>

namespace content {
namespace {

constexpr float kRestLength = 1.0f;

// "A/B/C" from below `root` down to `bone`; none when `bone` is not below `root`.
std::optional<std::string> pathBelow(const plat::Node& root, const plat::Node& bone) {
    // Built from the bone upwards: "C", then "B/C", then "A/B/C". The root itself gives an empty
    // path, not none.
    std::string path;
    for (const plat::Node* at = &bone; at != &root; at = at->parent()) {
        if (!at) return std::nullopt;
        path = path.empty() ? at->name() : at->name() + "/" + path;
    }
    return path;
}

}  // namespace

void attachRestAnimation(plat::Node& root, const std::vector<plat::Ref<plat::Node>>& turned,
                         const std::vector<plat::Ref<plat::Node>>& moved) {
    // One track per bone, in first-given order.
    std::vector<plat::BoneTrack> tracks;
    // Maps to indices, not pointers, because tracks may reallocate as it grows; for the same
    // reason a pointer from trackFor holds only until the next call. A bone in both lists gets one
    // track with rotations and positions.
    std::map<const plat::Node*, std::size_t> trackOf;
    const auto trackFor = [&](const plat::Node& bone) -> plat::BoneTrack* {
        if (auto it = trackOf.find(&bone); it != trackOf.end()) return &tracks[it->second];
        std::optional<std::string> path = pathBelow(root, bone);
        if (!path) return nullptr;
        trackOf.emplace(&bone, tracks.size());
        tracks.push_back({*path, {}, {}, {}});
        return &tracks.back();
    };
    for (const plat::Ref<plat::Node>& ref : turned) {
        const plat::Node* bone = ref.get();
        if (plat::BoneTrack* track = bone ? trackFor(*bone) : nullptr)
            track->rotations = {{0.0f, bone->localRotation()}, {kRestLength, bone->localRotation()}};
    }
    for (const plat::Ref<plat::Node>& ref : moved) {
        const plat::Node* bone = ref.get();
        if (plat::BoneTrack* track = bone ? trackFor(*bone) : nullptr)
            track->positions = {{0.0f, bone->localPosition()}, {kRestLength, bone->localPosition()}};
    }
    auto set = std::make_shared<plat::AnimSet>();
    set->states.push_back({kRestState, {kRestLength, std::move(tracks)}, true});
    set->defaultState = kRestState;
    auto& player = root.attach<plat::AnimPlayer>();
    player.setAnimSet(std::move(set));
    player.setEnabled(false);
}

}  // namespace content
