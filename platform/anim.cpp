/*
 * Steps animation players once per animation phase and writes the sampled bone poses into the node
 * tree. Players add themselves to a shared list on creation, and the first creation also installs
 * the single frame system that walks this list. For each layer, advance moves a normalized time,
 * write turns it into seconds and samples the tracks, and bone finds and remembers the target
 * nodes. A set goes through problem() both when assigned and when read from a pack, because
 * sampling relies on keys in time order.
 */
#include "platform/anim.h"

#include "platform/log.h"
#include "platform/template_codec.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace plat {

namespace template_codec {
// Packs carry a player's set inside the template, field by field like a record. Declared before the
// registration below, the one place that writes and reads sets.
template <>
struct AssetCodec<AnimSet> {
    static void write(Writer& w, const AnimSet& set) { writeFields(w, set); }
    static Asset<AnimSet> read(Reader& r) {
        auto set = std::make_shared<AnimSet>();
        readFields(r, *set);
        // A failed read can leave the set partly filled, so it is dropped before problem() judges
        // it.
        if (r.failed) return nullptr;
        if (std::optional<std::string> why = set->problem()) {
            log::warning("AnimPlayer", "packed animation set refused: " + *why);
            return nullptr;
        }
        return set;
    }
};
}  // namespace template_codec

PLAT_PACKED_COMPONENT(AnimPlayer, "AnimPlayer");

namespace {

std::vector<Ref<AnimPlayer>>& players() {
    static std::vector<Ref<AnimPlayer>> list;
    return list;
}

template <class Key>
bool inTimeOrder(const std::vector<Key>& keys) {
    // Equal times pass, so two keys may share a time to make a step: with keys at 0, 1, 1 and 2,
    // sampling at 1 starts from the second of the pair.
    return std::is_sorted(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The keyed value at `time`: held outside the keys, blended between the two around it; none
// without keys.
template <class Key, class Blend>
auto sample(const std::vector<Key>& keys, float time, Blend blend) -> std::optional<decltype(keys.front().value)> {
    if (keys.empty()) return std::nullopt;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // For a finite time and sorted keys, the checks above leave it strictly between the first and
    // last key, so both neighbours exist. With keys at 1 and 3, time 1.5 gives a span of 2 and a
    // blend factor of 0.25.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    const float span = b.time - a.time;
    return blend(a.value, b.value, span > 0.0f ? (time - a.time) / span : 1.0f);
}

Vec3 lerpVector(const Vec3& a, const Vec3& b, float f) { return a + (b - a) * f; }

Quat shortSlerp(const Quat& a, Quat b, float f) {
    // b and -b are the same rotation, so flipping the sign when the dot product is negative
    // changes only the way round, not the end pose.
    if (dot(a, b) < 0.0f) b = -b;
    return normalize(glm::slerp(a, b, f));
}

}  // namespace

struct AnimStepper {
    static void stepAll() {
        // The loop walks a copy, so it stays valid should the shared list change meanwhile. A
        // player destroyed since the copy was made reads as null below and is skipped.
        const std::vector<Ref<AnimPlayer>> snapshot = players();
        const auto dt = static_cast<float>(clock::delta());
        for (const Ref<AnimPlayer>& ref : snapshot)
            if (AnimPlayer* p = ref.get(); p && p->isActiveAndEnabled()) p->advance(dt);
    }
};

std::optional<Vec3> BoneTrack::position(float time) const { return sample(positions, time, lerpVector); }
std::optional<Quat> BoneTrack::rotation(float time) const { return sample(rotations, time, shortSlerp); }
std::optional<Vec3> BoneTrack::scale(float time) const { return sample(scales, time, lerpVector); }

const AnimState* AnimSet::find(const std::string& name) const {
    for (const AnimState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimState* AnimSet::defaultOrFirst() const {
    // A named default that is not among the states gives null; it does not fall back to the first
    // state.
    if (!defaultState.empty()) return find(defaultState);
    return states.empty() ? nullptr : &states.front();
}

std::optional<std::string> AnimSet::problem() const {
    std::set<std::string> names;
    for (const AnimState& s : states) {
        // find() returns the first match, so a second state of the same name could not be reached
        // by name.
        if (!names.insert(s.name).second) return "state " + s.name + " appears twice";
        // The negated test also refuses a NaN length, which a plain "less than zero" would let
        // through. Zero is accepted; advance handles it.
        if (!(s.clip.length >= 0.0f)) return "state " + s.name + " has a negative length";
        for (const BoneTrack& t : s.clip.tracks) {
            if (!inTimeOrder(t.positions) || !inTimeOrder(t.rotations) || !inTimeOrder(t.scales))
                return "state " + s.name + ": keys of " + (t.path.empty() ? "the root" : t.path) + " are out of time order";
        }
    }
    if (!defaultState.empty() && !find(defaultState)) return "default state " + defaultState + " is not a state";
    return std::nullopt;
}

bool AnimPlayer::setAnimSet(Asset<AnimSet> set) {
    // A null set skips the check and is accepted: the reset below then leaves no layers, so
    // nothing plays.
    if (set) {
        if (std::optional<std::string> why = set->problem()) {
            log::warning("AnimPlayer", node().name() + ": animation set refused: " + *why);
            return false;
        }
    }
    set_ = std::move(set);
    // Layers hold indexes into the old set's states and nodes bound for its tracks, so they cannot
    // outlive it.
    resetToDefault();
    return true;
}

const AnimState* AnimPlayer::stateOf(const Layer& layer) const {
    if (!set_ || layer.state < 0 || static_cast<std::size_t>(layer.state) >= set_->states.size()) return nullptr;
    return &set_->states[static_cast<std::size_t>(layer.state)];
}

void AnimPlayer::resetToDefault() {
    layers_.clear();
    const AnimState* first = set_ ? set_->defaultOrFirst() : nullptr;
    // The found pointer lies inside the states vector, so subtracting the vector's start gives its
    // index; the third state gives 2.
    if (first) layers_.push_back({static_cast<int>(first - set_->states.data()), 0.0f, true, {}});
}

bool AnimPlayer::playState(const std::string& state, int layer, float normalizedTime) {
    const AnimState* s = set_ && layer >= 0 ? set_->find(state) : nullptr;
    if (!s) {
        log::warning("AnimPlayer", node().name() + ": cannot play " + state + " on layer " + std::to_string(layer));
        return false;
    }
    // Playing on layer 2 when only layer 0 exists creates layer 1 as well. It keeps state -1, for
    // which stateOf gives null, so advance passes over it.
    if (static_cast<std::size_t>(layer) >= layers_.size()) layers_.resize(static_cast<std::size_t>(layer) + 1);
    const float start = s->loop ? normalizedTime : std::clamp(normalizedTime, 0.0f, 1.0f);
    // The whole layer is replaced: the remembered bones belong to the previous clip's tracks, and
    // the fresh flag must be set again.
    layers_[static_cast<std::size_t>(layer)] = {static_cast<int>(s - set_->states.data()), start, true, {}};
    return true;
}

AnimStatus AnimPlayer::status(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    const AnimState* s = stateOf(l);
    if (!s) return {};
    return {s->name, s->clip.length, l.normalizedTime, s->loop};
}

void AnimPlayer::onCreate() {
    // The flag is shared by all players, so stepAll is installed once. Installing it per player
    // would advance them several times a frame.
    static bool registered = false;
    if (!registered) {
        registered = true;
        frame::addSystem(Phase::Animation, AnimStepper::stepAll);
    }
    players().push_back(refOf(*this));
    // Copies carry the set but not the play state: they start like a fresh assignment.
    if (layers_.empty()) resetToDefault();
}

void AnimPlayer::onDestroyed() { std::erase(players(), refOf(*this)); }

void AnimPlayer::advance(float dt) {
    for (Layer& layer : layers_) {
        const AnimState* state = stateOf(layer);
        if (!state) continue;
        const float length = state->clip.length;
        if (layer.fresh) {
            layer.fresh = false;
        } else if (length > 0.0f) {
            // Time is kept as a fraction of the clip: at speed 1, a dt of 0.5 on a clip of length
            // 2 adds 0.25. Zero-length clips skip this division but still get written below.
            layer.normalizedTime += speed_ * dt / length;
            if (!state->loop) layer.normalizedTime = std::clamp(layer.normalizedTime, 0.0f, 1.0f);
        }
        write(layer, *state);
    }
}

void AnimPlayer::write(Layer& layer, const AnimState& state) {
    // Looping time is stored unwrapped, so the whole cycles are removed here: 2.25 becomes 0.25,
    // and with a negative speed -0.25 becomes 0.75. Non-looping time is left as it is, since
    // wrapping 1 to 0 would jump back to the first pose.
    const float cycle = state.loop ? layer.normalizedTime - std::floor(layer.normalizedTime) : layer.normalizedTime;
    const float time = cycle * state.clip.length;
    // bone() indexes this list by track number, so it needs one slot per track before the loop.
    if (layer.bones.size() != state.clip.tracks.size()) layer.bones.assign(state.clip.tracks.size(), {});
    for (std::size_t i = 0; i < state.clip.tracks.size(); ++i) {
        const BoneTrack& track = state.clip.tracks[i];
        Node* target = bone(layer, track, i);
        if (!target) continue;
        if (auto p = track.position(time)) target->setLocalPosition(*p);
        if (auto r = track.rotation(time)) target->setLocalRotation(*r);
        if (auto s = track.scale(time)) target->setLocalScale(*s);
    }
}

// The node at a track's path, looked up again when the one found before is gone.
Node* AnimPlayer::bone(Layer& layer, const BoneTrack& track, std::size_t index) {
    if (Node* found = layer.bones[index].get()) return found;
    Node* at = &node();
    const std::string_view path = track.path;
    std::size_t start = 0;
    while (at && start < path.size()) {
        // For "Hips/Spine" the first pass takes "Hips" and moves start to 5; the second finds no
        // slash, takes the rest and ends the loop. An empty path skips the loop and stays on the
        // player's own node.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        at = at->findChild(path.substr(start, slash - start));
        start = slash + 1;
    }
    // A path that leads nowhere stores an empty reference, so the search is repeated at the next
    // write and succeeds once the child exists.
    layer.bones[index] = Ref<Node>(at);
    return at;
}

}  // namespace plat
