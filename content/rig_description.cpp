/*
 * Reads a skeleton and a list of body families from JSON and applies one family's proportions to
 * the skeleton. parseSkeleton walks the bone tree with SkeletonReader, which stores each bone
 * ahead of its children and adds mirrored twins; its finish step then resolves segment ends and
 * chains, which point at bones later in the list. parseFamilies is independent of the skeleton and
 * names bones and groups by text. shapeFigure joins the two: it needs the parent-first order,
 * moves the bones, then shapes the segments, then adds the family's extra forms. Positions share
 * one frame and are not relative to the parent.
 */
#include "content/rig_description.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include <functional>

namespace content {
namespace {

using Json = nlohmann::json;

void reportBadRig(const std::string& what) { plat::log::error("Content", "rig description: " + what); }

// A key that is missing or holds another type gives the fallback without a log line; integer, flag
// and text work the same way.
float number(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

int integer(const Json& j, const char* key, int fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

bool flag(const Json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<plat::Vec3> vec3(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3) return std::nullopt;
    for (const Json& c : *it)
        if (!c.is_number()) return std::nullopt;
    return plat::Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
}

std::optional<std::pair<float, float>> pair(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return std::nullopt;
    return std::make_pair((*it)[0].get<float>(), (*it)[1].get<float>());
}

// Changes names one way, "LeftHand" to "RightHand"; a name without "Left" stays as it is. The
// search resumes at + 5, just past the "Right" written in.
std::string swapSide(const std::string& name) {
    std::string out = name;
    for (std::size_t at = out.find("Left"); at != std::string::npos; at = out.find("Left", at + 5))
        out.replace(at, 4, "Right");
    return out;
}

plat::Vec3 mirrored(plat::Vec3 v) { return {-v.x, v.y, v.z}; }

// [[t, width, front, back, square?], ...] in rising t; none when malformed.
std::optional<std::vector<ProfileKey>> profileOf(const Json& j) {
    std::vector<ProfileKey> out;
    if (!j.is_array()) return std::nullopt;
    for (const Json& k : j) {
        if (!k.is_array() || k.size() < 4 || k.size() > 5) return std::nullopt;
        for (const Json& c : k)
            if (!c.is_number()) return std::nullopt;
        ProfileKey key{k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>(),
                       k.size() > 4 ? k[4].get<float>() : 2.0f};
        // Keys must rise strictly: a second key at the same t is refused like a falling one.
        if (!out.empty() && key.t <= out.back().t) return std::nullopt;
        key.square = std::max(key.square, 0.5f);
        out.push_back(key);
    }
    return out;
}

std::optional<RigBlob> blobOf(const Json& j) {
    auto at = vec3(j, "at");
    auto r = vec3(j, "r");
    if (!at || !r) return std::nullopt;
    return RigBlob{*at, *r};
}

// A bone as written, before its segment end is known (the end defaults to the first child).
struct Pending {
    RigBone bone;
    std::optional<plat::Vec3> explicitEnd;
    bool hasRadii = false;
    // Kept as names because the bones they mean come later in the list and have no index yet.
    std::vector<std::string> chain;
};

// Collects bones with read, then turns them into a layout with finish. Once read returns false the
// collection is incomplete, so finish must not follow.
class SkeletonReader {
public:
    // parent is an index into pending_, or -1 for the root. mirror stays true for a whole subtree,
    // so each bone below a twin is flipped as it is read.
    bool read(const Json& node, int parent, const std::string& parentGroup, bool mirror) {
        if (!node.is_object()) return fail("a bone is not an object");
        Pending p;
        p.bone.name = text(node, "name");
        if (p.bone.name.size() < 4) return fail("a bone has no name of four or more characters");
        auto at = vec3(node, "at");
        if (!at) return fail("bone " + p.bone.name + " has no position");
        p.bone.parent = parent;
        p.bone.hasPoseJoint = flag(node, "rot", true);
        // A bone takes over the finger flag and the group of its parent unless it states its own;
        // the parent >= 0 test keeps the root from indexing pending_ with -1.
        p.bone.finger = flag(node, "finger", parent >= 0 && pending_[parent].bone.finger);
        p.bone.group = text(node, "group");
        if (p.bone.group.empty()) p.bone.group = parentGroup;
        p.bone.position = *at;
        p.bone.ball = number(node, "ball", 0.0f);
        p.bone.twistFrom = number(node, "twistFrom", -1.0f);
        if (auto radii = pair(node, "r")) {
            RigSegment s;
            s.start = vec3(node, "start").value_or(*at);
            s.radiusStart = radii->first;
            s.radiusEnd = radii->second;
            s.depth = number(node, "depth", 1.0f);
            auto caps = pair(node, "cap").value_or(std::make_pair(1.0f, 1.0f));
            s.capStart = caps.first;
            s.capEnd = caps.second;
            if (auto profile = node.find("profile"); profile != node.end()) {
                auto keys = profileOf(*profile);
                if (!keys) return fail("bone " + p.bone.name + " has a malformed profile");
                s.profile = *keys;
            }
            p.bone.segment = s;
            p.hasRadii = true;
            p.explicitEnd = vec3(node, "end");
            if (auto chain = node.find("chain"); chain != node.end()) {
                if (!chain->is_array()) return fail("the chain of " + p.bone.name + " is not a list");
                for (const Json& c : *chain) {
                    if (!c.is_string()) return fail("the chain of " + p.bone.name + " names no bone");
                    p.chain.push_back(c.get<std::string>());
                }
            }
        }
        if (auto blobs = node.find("blobs"); blobs != node.end()) {
            if (!blobs->is_array()) return fail("the forms of " + p.bone.name + " are not a list");
            for (const Json& b : *blobs) {
                auto blob = b.is_object() ? blobOf(b) : std::nullopt;
                if (!blob) return fail("a form of " + p.bone.name + " has no position or radii");
                p.bone.blobs.push_back(*blob);
            }
        }
        if (mirror) mirrorBone(p);
        const int index = static_cast<int>(pending_.size());
        // Pushing before the children gives a parent a lower index than its descendants. finish,
        // firstChild and shapeFigure depend on that order.
        pending_.push_back(p);
        auto children = node.find("children");
        if (children != node.end()) {
            if (!children->is_array()) return fail("children of " + p.bone.name + " are not a list");
            const std::string group = p.bone.group;  // pending_ grows below: no references into it
            for (const Json& child : *children) {
                if (!readWithTwin(child, index, group, mirror)) return false;
            }
        }
        return true;
    }

    // Reads the child with its subtree, then, if flagged "mirror", reads the same JSON again as
    // its twin: "LeftArm" at x 0.2 is followed by "RightArm" at x -0.2 under the same parent.
    // Inside a mirrored pass the flag is ignored, and the root, which read handles directly, gets
    // no twin.
    bool readWithTwin(const Json& node, int parent, const std::string& group, bool mirror) {
        if (!read(node, parent, group, mirror)) return false;
        if (!mirror && node.is_object() && flag(node, "mirror", false)) return read(node, parent, group, true);
        return true;
    }

    std::optional<RigLayout> finish(const MeshDetail& detail) {
        RigLayout layout;
        layout.detail = detail;
        // An explicit end wins, then the position of the first child; a segment with neither
        // rejects the skeleton. Bones keep their pending_ index in the layout, so parent indices
        // stay right.
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            Pending& p = pending_[i];
            if (p.hasRadii) {
                if (p.explicitEnd) {
                    p.bone.segment->end = *p.explicitEnd;
                } else if (auto child = firstChild(static_cast<int>(i))) {
                    p.bone.segment->end = pending_[*child].bone.position;
                } else {
                    reportBadRig("bone " + p.bone.name + " has radii but nowhere to end");
                    return std::nullopt;
                }
            }
            layout.bones.push_back(p.bone);
        }
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            for (const std::string& name : pending_[i].chain) {
                const int bone = layout.find(name);
                // One test covers three cases: find returns -1 for an unknown name, and an index
                // up to i means the bone itself or an earlier one.
                if (bone <= static_cast<int>(i)) {
                    reportBadRig("the chain of " + pending_[i].bone.name + " names " + name + ", not a bone below it");
                    return std::nullopt;
                }
                layout.bones[i].segment->chain.push_back(bone);
            }
        }
        return layout;
    }

private:
    bool fail(const std::string& what) {
        reportBadRig(what);
        return false;
    }

    // The end of the segment is mirrored here only if it was written out, since a defaulted one
    // comes from a child already mirrored. Radii and profile are left unchanged.
    void mirrorBone(Pending& p) const {
        p.bone.name = swapSide(p.bone.name);
        p.bone.position = mirrored(p.bone.position);
        if (p.bone.segment) p.bone.segment->start = mirrored(p.bone.segment->start);
        if (p.explicitEnd) p.explicitEnd = mirrored(*p.explicitEnd);
        for (RigBlob& b : p.bone.blobs) b.centre = mirrored(b.centre);
        for (std::string& c : p.chain) c = swapSide(c);
    }

    // Passes over children with a twistFrom of 0 or more and those without a pose joint, so such a
    // bone does not become the default end of its parent's segment.
    std::optional<std::size_t> firstChild(int index) const {
        for (std::size_t j = index + 1; j < pending_.size(); ++j)
            if (pending_[j].bone.parent == index && pending_[j].bone.twistFrom < 0.0f && pending_[j].bone.hasPoseJoint)
                return j;
        return std::nullopt;
    }

    std::vector<Pending> pending_;
};

// The lower bounds hold whatever the file says: an around of 1 becomes 3. highlightInflate has no
// bound, and a missing block gives the defaults.
MeshDetail readDetail(const Json& root) {
    MeshDetail d;
    auto it = root.find("detail");
    if (it == root.end() || !it->is_object()) return d;
    d.around = std::max(3, integer(*it, "around", d.around));
    d.along = std::max(1, integer(*it, "along", d.along));
    d.capRings = std::max(1, integer(*it, "capRings", d.capRings));
    d.fingerAround = std::max(3, integer(*it, "fingerAround", d.fingerAround));
    d.fingerAlong = std::max(1, integer(*it, "fingerAlong", d.fingerAlong));
    d.fingerCapRings = std::max(1, integer(*it, "fingerCapRings", d.fingerCapRings));
    d.ballAround = std::max(3, integer(*it, "ballAround", d.ballAround));
    d.ballRings = std::max(2, integer(*it, "ballRings", d.ballRings));
    d.blobAround = std::max(3, integer(*it, "blobAround", d.blobAround));
    d.blobRings = std::max(2, integer(*it, "blobRings", d.blobRings));
    d.highlightInflate = number(*it, "highlightInflate", d.highlightInflate);
    return d;
}

}  // namespace

int RigLayout::find(std::string_view name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// Works on a copy, so the stored group stays unscaled. With all 1.1 and a thick of 0.9 the result
// is 0.99; a group the family does not list gets the default proportion times all.
GroupProportion BodyFamily::proportion(const std::string& group) const {
    auto it = groups.find(group);
    GroupProportion p = it == groups.end() ? GroupProportion{} : it->second;
    p.scale *= all;
    p.thick *= all;
    return p;
}

std::optional<RigLayout> parseSkeleton(std::string_view jsonText) {
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        reportBadRig("the skeleton is not a JSON object");
        return std::nullopt;
    }
    auto top = root.find("root");
    if (top == root.end()) {
        reportBadRig("the skeleton has no root bone");
        return std::nullopt;
    }
    SkeletonReader reader;
    if (!reader.read(*top, -1, "", false)) return std::nullopt;
    return reader.finish(readDetail(root));
}

std::optional<std::vector<BodyFamily>> parseFamilies(std::string_view jsonText) {
    const Json root = Json::parse(jsonText, nullptr, false);
    auto list = root.is_object() ? root.find("families") : root.end();
    if (root.is_discarded() || !root.is_object() || list == root.end() || !list->is_array()) {
        reportBadRig("the body families are not a JSON object with a list of families");
        return std::nullopt;
    }
    std::vector<BodyFamily> out;
    for (const Json& f : *list) {
        if (!f.is_object()) {
            reportBadRig("a body family is not an object");
            return std::nullopt;
        }
        BodyFamily family;
        family.index = integer(f, "index", static_cast<int>(out.size()));
        family.name = text(f, "name");
        family.all = number(f, "all", 1.0f);
        auto groups = f.find("groups");
        if (groups != f.end() && groups->is_object()) {
            for (auto it = groups->begin(); it != groups->end(); ++it) {
                GroupProportion p;
                p.scale = vec3(*it, "scale").value_or(plat::Vec3(1.0f));
                p.thick = number(*it, "thick", 1.0f);
                family.groups[it.key()] = p;
            }
        }
        if (auto blobs = f.find("blobs"); blobs != f.end() && blobs->is_array()) {
            for (const Json& b : *blobs) {
                auto blob = b.is_object() ? blobOf(b) : std::nullopt;
                if (!blob || text(b, "bone").empty()) {
                    reportBadRig("a form of family " + family.name + " lacks its bone, position or radii");
                    return std::nullopt;
                }
                family.blobs.push_back({text(b, "bone"), *blob});
                // The twin form goes to the swapped bone at the opposite x. If the name has no
                // "Left", both forms land on the same bone.
                if (flag(b, "mirror", false))
                    family.blobs.push_back({swapSide(text(b, "bone")), {mirrored(blob->centre), blob->radii}});
            }
        }
        out.push_back(family);
    }
    return out;
}

namespace {

// Scales the form's offset from its bone and adds it to the bone's new position. With the bone
// moved from x 1.0 to 1.2, a centre at 1.1 and scale 2, it lands at 1.2 + 0.2 = 1.4. The radii
// follow thick, not scale.
RigBlob shapedBlob(const RigBlob& blob, const RigBone& src, const RigBone& dst, const GroupProportion& own) {
    return {dst.position + (blob.centre - src.position) * own.scale, blob.radii * own.thick};
}

// The segment's ends follow the bone they lie beyond; along a chain each share of the outline takes
// the thickness of the chain bone it belongs to.
void shapeSegment(const RigLayout& skeleton, RigLayout& out, const BodyFamily& family, std::size_t i) {
    const RigBone& src = skeleton.bones[i];
    RigBone& dst = out.bones[i];
    const GroupProportion own = family.proportion(src.group);
    RigSegment& s = *dst.segment;
    // Without a chain the segment ends with its own bone; otherwise its end belongs to the last
    // chain bone and takes that bone's new position and scale.
    const int last = s.chain.empty() ? static_cast<int>(i) : s.chain.back();
    const GroupProportion lastProportion = family.proportion(skeleton.bones[last].group);
    s.start = dst.position + (src.segment->start - src.position) * own.scale;
    s.end = out.bones[last].position + (src.segment->end - skeleton.bones[last].position) * lastProportion.scale;
    s.radiusStart = src.segment->radiusStart * own.thick;
    s.radiusEnd = src.segment->radiusEnd * own.thick;
    if (s.chain.empty()) return;
    const plat::Vec3 a = src.segment->start;
    const plat::Vec3 axis = src.segment->end - a;
    // Keeps the division below from hitting zero when start and end coincide.
    const float length2 = std::max(plat::dot(axis, axis), 1e-8f);
    for (ProfileKey& key : s.profile) {
        // Finds the last chain bone whose position along the unshaped axis lies at or before the
        // key. With chain bones at 0.4 and 0.7, a key at 0.5 belongs to the first.
        int owner = static_cast<int>(i);
        for (int c : s.chain)
            if (plat::dot(skeleton.bones[c].position - a, axis) / length2 <= key.t) owner = c;
        // The radii already carry the bone's own thickness, so it is divided out: a chain bone
        // with thick 1.2 on a segment with 0.8 multiplies the outline by 1.5.
        const float thick = family.proportion(skeleton.bones[owner].group).thick / own.thick;
        key.width *= thick;
        key.front *= thick;
        key.back *= thick;
    }
}

}  // namespace

RigLayout shapeFigure(const RigLayout& skeleton, const BodyFamily& family) {
    // Changes a copy; skeleton keeps the unshaped positions from which the offsets are measured.
    RigLayout out = skeleton;
    for (std::size_t i = 0; i < skeleton.bones.size(); ++i) {
        const RigBone& src = skeleton.bones[i];
        RigBone& dst = out.bones[i];
        if (src.parent >= 0) {
            const RigBone& srcParent = skeleton.bones[src.parent];
            const GroupProportion reach = family.proportion(srcParent.group);
            // The distance to the parent scales with the parent's group, not the bone's own.
            // Parent moved from y 1.0 to 1.1, child at 1.4, scale 1.5: the child goes to 1.1 + 0.6
            // = 1.7. The parent's position is already final here because it comes first.
            dst.position = out.bones[src.parent].position + (src.position - srcParent.position) * reach.scale;
        } else {
            dst.position = src.position * family.proportion(src.group).scale;
        }
        const GroupProportion own = family.proportion(src.group);
        dst.ball = src.ball * own.thick;
        for (RigBlob& b : dst.blobs) b = shapedBlob(b, src, dst, own);
    }
    // Segments after every position: a chained segment ends beyond a bone further down the list.
    for (std::size_t i = 0; i < skeleton.bones.size(); ++i)
        if (skeleton.bones[i].segment) shapeSegment(skeleton, out, family, i);
    for (const FamilyBlob& f : family.blobs) {
        const int bone = out.find(f.bone);
        // A form for a bone this skeleton lacks is skipped without a log line.
        if (bone < 0) continue;
        const RigBone& src = skeleton.bones[bone];
        RigBone& dst = out.bones[bone];
        dst.blobs.push_back(shapedBlob(f.blob, src, dst, family.proportion(src.group)));
    }
    return out;
}

}  // namespace content
