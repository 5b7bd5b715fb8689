// anim.h: keyed clips and the player that drives a rig's bones with them.
//
//   auto set = std::make_shared<AnimSet>();
//   set->states.push_back({"Wave", clip, true});      // clip tracks name bones by path
//   auto& player = rigRoot->attach<AnimPlayer>();
//   player.setAnimSet(set);                            // the default state at time 0
//   player.playState("Wave", 0, 0.5f);                 // status() reports it at once
//
// A track names its bone by a path of child names below the player's node ("Hips/Spine"; empty is
// the player's node) and keys local positions, rotations and scales, each list in time order.
// Sampling holds the first and last keys outside their range and interpolates in between:
// linearly, rotations by slerp along the shorter arc. Channels and bones a clip does not key are
// left alone.
//
// In each frame's animation phase every enabled player advances each layer by speed × the scaled
// frame delta and writes its pose, layer 0 first, so higher layers overwrite what they key. The
// phase after playState (or setAnimSet) writes the pose at the requested time without advancing,
// whatever the speed, so a paused player shows the frame asked for. A disabled player writes
// nothing and does not advance.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/scene.h"

#include <optional>
#include <string>
#include <vector>

namespace plat {

struct VectorKey {
    float time = 0.0f;
    Vec3 value{0.0f};
    PLAT_FIELDS(VectorKey, time, value)
};

struct RotationKey {
    float time = 0.0f;
    Quat value = identityQuat();
    PLAT_FIELDS(RotationKey, time, value)
};

struct BoneTrack {
    std::string path;
    std::vector<VectorKey> positions;
    std::vector<RotationKey> rotations;
    std::vector<VectorKey> scales;
    PLAT_FIELDS(BoneTrack, path, positions, rotations, scales)

    std::optional<Vec3> position(float time) const;
    std::optional<Quat> rotation(float time) const;
    std::optional<Vec3> scale(float time) const;
};

struct AnimClip {
    float length = 0.0f;  // seconds
    std::vector<BoneTrack> tracks;
    PLAT_FIELDS(AnimClip, length, tracks)
};

struct AnimState {
    std::string name;
    AnimClip clip;
    bool loop = true;
    PLAT_FIELDS(AnimState, name, clip, loop)
};

struct AnimSet {
    std::vector<AnimState> states;
    std::string defaultState;  // empty: the first state
    PLAT_FIELDS(AnimSet, states, defaultState)

    const AnimState* find(const std::string& name) const;
    const AnimState* defaultOrFirst() const;
    // Why the set cannot be played (keys out of time order, a negative length, an unknown or
    // repeated state name); none when it can.
    std::optional<std::string> problem() const;
};

struct AnimStatus {
    std::string name;
    float length = 0.0f;
    // Elapsed time / length: grows past 1 on looping states, stops at 1 (or 0) on others.
    float normalizedTime = 0.0f;
    bool loops = false;
};

class AnimPlayer : public Component {
public:
    // Replaces the set and puts layer 0 in the default state at time 0 (other layers stop). A set
    // with a problem is refused with one log line (false) and the old one stays.
    bool setAnimSet(Asset<AnimSet> set);
    const Asset<AnimSet>& animSet() const { return set_; }

    // False (one log line) for a negative layer, no set or a state the set lacks. Non-looping
    // states clamp the time to 0..1.
    bool playState(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
    // What the layer plays now; empty for a layer that plays nothing.
    AnimStatus status(int layer = 0) const;

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    void onCreate() override;
    void onDestroyed() override;

    PLAT_FIELDS(AnimPlayer, set_, speed_)

private:
    friend struct AnimStepper;
    struct Layer {
        int state = -1;  // index in the set's states
        float normalizedTime = 0.0f;
        bool fresh = true;  // the next write shows the requested time without advancing
        std::vector<Ref<Node>> bones;  // per track; bound on first write
    };
    const AnimState* stateOf(const Layer& layer) const;
    void resetToDefault();
    void advance(float dt);
    void write(Layer& layer, const AnimState& state);
    Node* bone(Layer& layer, const BoneTrack& track, std::size_t index);

    Asset<AnimSet> set_;
    float speed_ = 1.0f;
    std::vector<Layer> layers_;
};

}  // namespace plat
