/*
 * Builds the parts that go on or around a human figure as node templates made from simple shapes,
 * using the rigs and tables read from data files. Registration hands a sink one path and one
 * deferred builder per prop, hair, shoe, glasses and hair accessory, so their shapes are made when
 * a builder is called. Shared results such as rigs, materials, hand poses and placements are made
 * on first use and kept for the whole run, and a failed load is kept too. A finished figure
 * skeleton is dressed separately, with skinned pieces whose bone numbers follow the rig's bone
 * order.
 */
#include "content/figure_parts.h"

#include "figures/humanoid_pose_handler.h"

#include "content/costume_look.h"
#include "content/data_files.h"
#include "content/human_figures.h"
#include "content/mannequin_mesh.h"
#include "content/part_shapes.h"
#include "content/part_tables.h"
#include "content/studio_finish.h"
#include "figures/gesto_body_preset_gorup_controller.h"
#include "figures/gesto_drapa_controller.h"
#include "figures/gesto_eye_trasform_manager.h"
#include "figures/gesto_finger_preset_controller.h"
#include "figures/gesto_hair_acce_controller.h"
#include "figures/gesto_hair_style_controller.h"
#include "figures/gesto_head_acce_controller.h"
#include "figures/gesto_model_controller.h"
#include "figures/human_family.h"
#include "figures/humanoid_pose_handler.h"
#include "figures/name_rules.h"
#include "figures/shoe_controller.h"
#include "figures/skirt_generator.h"
#include "platform/cloth.h"
#include "platform/content.h"
#include "platform/hair.h"
#include "platform/image.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/texture.h"

#include <array>
#include <cmath>
#include <span>
#include <string>

namespace content {
namespace {

using plat::Node;
using plat::Ref;

// Five fingers with three joints each.
constexpr int kFingersPerHand = 15;

// --- Rigs per family -------------------------------------------------------------------------

struct FamilyRigs {
    std::array<RigLayout, figures::kFamilyCount> rigs;
};

// Loads and shapes the rigs once, on the first call. If either file is missing or does not parse,
// the empty result is kept, so later calls return null without trying again.
const FamilyRigs* familyRigs() {
    static const std::optional<FamilyRigs> rigs = []() -> std::optional<FamilyRigs> {
        auto skeletonText = readDataFile("rigs/human_skeleton.json");
        auto familiesText = readDataFile("rigs/human_families.json");
        if (!skeletonText || !familiesText) return std::nullopt;
        auto skeleton = parseSkeleton(*skeletonText);
        auto families = parseFamilies(*familiesText);
        if (!skeleton || !families) return std::nullopt;
        FamilyRigs out;
        for (const BodyFamily& f : *families) {
            // The index comes from the data file and is used as an array position, so values
            // outside the array are skipped. If two records share an index, the later one replaces
            // the earlier.
            if (f.index < 0 || f.index >= figures::kFamilyCount) continue;
            out.rigs[static_cast<std::size_t>(f.index)] = shapeFigure(*skeleton, f);
            liftToGround(out.rigs[static_cast<std::size_t>(f.index)]);
        }
        return out;
    }();
    return rigs ? &*rigs : nullptr;
}

// Null means a bad family number or rig data that did not load. The pointer refers to the static
// table, so it stays valid and must not be freed.
const RigLayout* rigOf(int family) {
    const FamilyRigs* rigs = familyRigs();
    return rigs && family >= 0 && family < figures::kFamilyCount ? &rigs->rigs[static_cast<std::size_t>(family)] : nullptr;
}

// A bone's offset from its parent bone.
plat::Vec3 localOffset(const RigLayout& rig, int bone) {
    const RigBone& b = rig.bones[static_cast<std::size_t>(bone)];
    // Bone positions are all in the figure's space, so a child at height 1.2 under a parent at 1.0
    // gives 0.2. A root bone keeps its full position. Plain subtraction is enough because the rest
    // pose is treated as unrotated, as in bindPosesOf.
    return b.parent < 0 ? b.position : b.position - rig.bones[static_cast<std::size_t>(b.parent)].position;
}

// Gives zero when either bone is missing, so callers that average two eyes need no check of their
// own.
plat::Vec3 offsetFromHead(const RigLayout& rig, const char* bone) {
    const int head = rig.find("Head");
    const int b = rig.find(bone);
    if (head < 0 || b < 0) return plat::Vec3(0.0f);
    return rig.bones[static_cast<std::size_t>(b)].position - rig.bones[static_cast<std::size_t>(head)].position;
}

// The default values stand in for a rig with no head bone or no head segment, so hair and visors
// still get a usable size.
struct HeadShape {
    plat::Vec3 centre{0.0f, 0.09f, 0.0f};  // from the head bone
    float radius = 0.09f;
};

HeadShape headShape(const RigLayout& rig) {
    const int head = rig.find("Head");
    if (head < 0 || !rig.bones[static_cast<std::size_t>(head)].segment) return {};
    const RigBone& b = rig.bones[static_cast<std::size_t>(head)];
    // The centre is the middle of the head segment, moved from figure space to the head bone's
    // space. The larger end radius is taken so that shapes sized from it reach round the wider
    // end.
    return {(b.segment->start + b.segment->end) * 0.5f - b.position, std::max(b.segment->radiusStart, b.segment->radiusEnd)};
}

// The inverse of a pure translation, one per bone in layout order. Skin weights and the lists
// given to setBones must use that same order, or vertices follow the wrong bones.
std::vector<plat::Mat4> bindPosesOf(const RigLayout& rig) {
    std::vector<plat::Mat4> out;
    for (const RigBone& b : rig.bones) out.push_back(glm::translate(plat::Mat4(1.0f), -b.position));
    return out;
}

// --- Materials --------------------------------------------------------------------------------

plat::Asset<plat::Material> colourMaterial(const std::string& name, const ColourSet& set) {
    auto m = plat::Material::create(name);
    m->set("_Color", set[0]);
    m->set("_Color2", set[1]);
    m->set("_Color3", set[2]);
    m->set("_Color4", set[3]);
    // The finish goes on here, before the material is returned, so shinier materials set their own
    // values afterwards on the result.
    matteFinish(*m);
    return m;
}

// Fills the four colours alike, so the result is one colour whichever of them a pixel takes.
plat::Asset<plat::Material> plainMaterial(const std::string& name, const plat::Color& c) {
    return colourMaterial(name, {c, c, c, c});
}

std::vector<plat::Asset<plat::Material>> plainMaterials(const char* prefix, const std::vector<plat::Color>& colours) {
    std::vector<plat::Asset<plat::Material>> out;
    // The number in the name is the position in the table, so the third skin colour becomes
    // Skin_2.
    for (std::size_t i = 0; i < colours.size(); ++i) out.push_back(plainMaterial(prefix + std::to_string(i), colours[i]));
    return out;
}

// Bounds-checked lookup: a negative index or one past the end gives a null asset, which lets the
// services pass on numbers from callers unchecked.
template <class T>
plat::Asset<plat::Material> entry(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
}

// One asset made on first use and handed out again on each later call, so give a part its own
// material if its colour must be set at build time.
const plat::Asset<plat::Material>& whiteMaterial() {
    static const plat::Asset<plat::Material> m = plainMaterial("PartWhite", {1.0f, 1.0f, 1.0f, 1.0f});
    return m;
}

plat::Asset<plat::Texture> flatTexture(const plat::Color& c) {
    plat::Image image(1, 1, plat::PixelFormat::Rgba32);
    // The span covers exactly the single colour passed in, matching the one pixel of the image.
    image.setPixels(std::span<const plat::Color>(&c, 1));
    return plat::Texture::fromImage(image);
}

// --- Small template helpers ---------------------------------------------------------------------

template <class R = plat::Renderer>
R& addRenderer(Ref<Node> parent, const std::string& name, plat::Asset<plat::Mesh> mesh,
               const plat::Asset<plat::Material>& material, std::size_t slots = 1) {
    // The new node hangs under the parent, and the returned reference outlives this local handle,
    // so it is the parent that has to keep the node.
    Ref<Node> node = Node::create(name, parent);
    auto& r = node->attach<R>();
    r.setMesh(std::move(mesh));
    // The slot count is set before the slots are filled, and each slot gets the same material. A
    // mesh with two index ranges, such as a pair of shoes, asks for two slots.
    r.setMaterialCount(slots);
    for (std::size_t i = 0; i < slots; ++i) r.setMaterialAsset(i, material);
    return r;
}

// --- Hand-pose presets -------------------------------------------------------------------------

bool isStraight(const HandPose& pose, const std::string& bone) {
    for (const std::string& finger : pose.straight)
        if (figures::contains(bone, finger)) return true;
    return false;
}

// Works out one joint's rest angles; the last character of the bone name, 1 to 3, picks the
// segment. The order of the tests matters: the thumb turns about y and ignores the rest, a
// straight finger loses its spread as well as its bend, and a finger's own bend replaces the
// shared one. The bone name must not be empty.
plat::Vec3 fingerAngles(const HandPose& pose, const std::string& bone) {
    const int segment = bone.back() - '1';
    if (segment < 0 || segment > 2) return plat::Vec3(0.0f);
    if (figures::contains(bone, "Thumb")) return {0.0f, pose.thumb[segment], 0.0f};
    if (isStraight(pose, bone)) return plat::Vec3(0.0f);
    float spread = 0.0f;
    // Only the first joint fans sideways, outwards from between the middle and ring fingers. With
    // a spread of 4 the four fingers get -6, -2, 2 and 6.
    if (segment == 0) {
        if (figures::contains(bone, "Index")) spread = -1.5f * pose.spread;
        if (figures::contains(bone, "Middle")) spread = -0.5f * pose.spread;
        if (figures::contains(bone, "Ring")) spread = 0.5f * pose.spread;
        if (figures::contains(bone, "Pinky")) spread = 1.5f * pose.spread;
    }
    // The first entry whose name matches wins, so the order of the bends matters if names overlap.
    for (const auto& [finger, bend] : pose.bends)
        if (figures::contains(bone, finger)) return {spread, 0.0f, bend[segment]};
    return {spread, 0.0f, pose.fingers[segment]};
}

// Makes a template holding the left hand's finger joints with their pose angles. The joints are
// laid flat under one hip node instead of being chained, though each keeps its offset from its own
// parent bone.
plat::Asset<plat::Template> buildHandPreset(const RigLayout& rig, const HandPose& pose, const std::string& name) {
    plat::TemplateBuilder builder(name);
    auto& preset = builder.root()->attach<gestoFingerPresetController>();
    Ref<Node> hip = Node::create("Rot_Hips", builder.root());
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const RigBone& b = rig.bones[i];
        // Both tests are needed: the flags and the name pick the left hand's bones, and the
        // classifier then drops any joint it does not count as a finger.
        if (!b.finger || !b.hasPoseJoint || !figures::contains(b.name, "LeftHand")) continue;
        if (figures::classifyHumanJoint("Rot_" + b.name) != figures::HumanJointKind::Finger) continue;
        Ref<Node> joint = Node::create("Rot_" + b.name, hip);
        joint->setLocalPosition(localOffset(rig, static_cast<int>(i)));
        joint->setLocalEuler(fingerAngles(pose, b.name));
    }
    preset.Rot_Hip = hip;
    // Has to follow the loop and the hip assignment, since the list it fills is counted on the
    // next line.
    preset.CollectFingers();
    // A rig that lacks a finger joint still yields a template, but with this flag false: 14 joints
    // instead of 15 is enough to clear it.
    preset.SuccessfulExport = preset.myLeftFingerJoints.size() == static_cast<std::size_t>(kFingersPerHand);
    return builder.freeze();
}

// Within a family the position in the list is the pose number, which handPosePreset uses directly
// as its index.
struct HandPresets {
    std::array<std::vector<plat::Asset<plat::Template>>, figures::kFamilyCount> byFamily;
};

// Builds each pose for each family once, because finger offsets differ between rigs. Without
// tables or rigs the lists stay empty, and lookups then find nothing.
const HandPresets& handPresets() {
    static const HandPresets presets = [] {
        HandPresets out;
        const PartTables* tables = partTables();
        for (int f = 0; f < figures::kFamilyCount && tables; ++f) {
            const RigLayout* rig = rigOf(f);
            if (!rig) continue;
            for (std::size_t i = 0; i < tables->handPoses.size(); ++i) {
                out.byFamily[static_cast<std::size_t>(f)].push_back(buildHandPreset(
                    *rig, tables->handPoses[i],
                    std::string("HandPose_") + figures::familyName(f) + "_" + figures::twoDigits(static_cast<int>(i))));
            }
        }
        return out;
    }();
    return presets;
}

}  // namespace

// --- Hand props ---------------------------------------------------------------------------------

// Handle along the hand's length (down its local -y) and a head that differs by category and number.
plat::Asset<plat::Template> buildHandProp(int category, int index, const std::string& name) {
    plat::TemplateBuilder builder(name);
    ShapeWriter w;
    // The handle takes four lengths, from 0.08 to 0.14. Category 0 with index 1 gives 0.10 and the
    // second head, a ball centred at -0.15 whose top just meets the end of the handle.
    const float length = 0.08f + 0.02f * static_cast<float>(index % 4);
    w.cylinder({0.0f, 0.04f, 0.0f}, {0.0f, -length, 0.0f}, 0.012f);
    switch ((category + index) % 4) {
        // Box sizes are half extents, so the centre sits a half height of 0.25 below the handle's
        // end and the blade starts exactly there.
        case 0: w.box({0.0f, -length - 0.25f, 0.0f}, {0.006f, 0.25f, 0.025f}); break;          // blade
        case 1: w.sphere({0.0f, -length - 0.05f, 0.0f}, 0.05f); break;                         // mace or rattle
        case 2: w.box({0.0f, -length - 0.03f, 0.0f}, {0.06f, 0.03f, 0.03f}); break;           // hammer
        default: w.cylinder({0.0f, -length, 0.0f}, {0.0f, -length - 0.12f, 0.0f}, 0.035f); break;  // cup or horn
    }
    addRenderer(builder.root(), "Mesh", w.finish(), whiteMaterial());
    return builder.freeze();
}

namespace {

// --- Hair, glasses, hair accessories ---------------------------------------------------------------

// The styles by number: what covers the head besides the cap, and whether a tail swings.
enum class HairVolume { Crop, Bob, Ponytail, Long, Bun, Braid };

// Styles are numbered from 1 and repeat after six: 1 is a crop, 6 a braid and 7 a crop again. Zero
// and negative numbers are raised to the first style.
HairVolume hairVolume(int index) {
    static constexpr HairVolume kStyles[] = {HairVolume::Crop, HairVolume::Bob,  HairVolume::Ponytail,
                                             HairVolume::Long, HairVolume::Bun,  HairVolume::Braid};
    return kStyles[static_cast<std::size_t>(std::max(index - 1, 0)) % std::size(kStyles)];
}

// Zero pieces means no tail, and buildHair then takes its simpler path with no bones.
struct HairTail {
    plat::Vec3 start;  // from the hair's root
    int pieces = 0;
    float size = 0.0f;
};

// Offsets and sizes scale with the head. For a radius of 0.09 a ponytail starts 0.0405 above and
// 0.0855 behind the centre, with pieces of size 0.027.
HairTail hairTail(HairVolume volume, const HeadShape& head) {
    const float r = head.radius;
    if (volume == HairVolume::Ponytail) return {head.centre + plat::Vec3(0.0f, 0.45f * r, -0.95f * r), 4, 0.3f * r};
    if (volume == HairVolume::Braid) return {head.centre + plat::Vec3(0.0f, -0.25f * r, -0.9f * r), 6, 0.22f * r};
    return {};
}

// The volume beyond the cap, in the head's space (+Z is the face), kept clear of the face.
void writeHairVolume(ShapeWriter& w, HairVolume volume, const HeadShape& head) {
    const float r = head.radius;
    const plat::Vec3 c = head.centre;
    switch (volume) {
        case HairVolume::Bob:
            // The front of this ball reaches -0.2r + 1.04r = 0.84r, which stays behind the face at
            // about r.
            w.sphere(c + plat::Vec3(0.0f, -0.1f * r, -0.2f * r), r, {1.14f, 0.98f, 1.04f}, 16, 10);
            break;
        case HairVolume::Long:
            w.sphere(c + plat::Vec3(0.0f, -0.05f * r, -0.2f * r), r, {1.12f, 1.0f, 1.04f}, 16, 10);
            // The hanging length is a flattened ball whose front ends at -0.6r + 0.35r = -0.25r,
            // well behind the face.
            w.sphere(c + plat::Vec3(0.0f, -1.25f * r, -0.6f * r), r, {0.95f, 1.25f, 0.35f}, 14, 10);
            break;
        case HairVolume::Bun: w.sphere(c + plat::Vec3(0.0f, 0.9f * r, -0.85f * r), 0.5f * r, plat::Vec3(1.0f), 12, 8); break;
        case HairVolume::Ponytail:
            w.sphere(c + plat::Vec3(0.0f, 0.45f * r, -0.95f * r), 0.2f * r, plat::Vec3(1.0f), 10, 6);  // the tie
            break;
        // A crop and a braid add nothing here: the crop is just the cap, and the braid's pieces
        // are written with its bones in buildHair.
        default: break;
    }
}

// One mesh for the whole style, so that the hair colour reaches all of it: the cap and volume stay
// with the hair's root, each tail piece follows its spring bone.
plat::Asset<plat::Template> buildHair(const RigLayout& rig, int index, const std::string& name) {
    plat::TemplateBuilder builder(name);
    const Ref<Node> root = builder.root();
    const HeadShape head = headShape(rig);
    const HairVolume volume = hairVolume(index);
    // The scalp's own outline, grown: a crop sits close and high, the others fuller and lower.
    const bool crop = volume == HairVolume::Crop;
    // Fuller styles vary a little by number so that repeats differ: index 2 grows by 1.10, 3 by
    // 1.08 and 4 by 1.09.
    const float grow = crop ? 1.05f : 1.08f + 0.01f * static_cast<float>(index % 3);
    const float hairline = crop ? 0.76f : 0.7f;
    const plat::Asset<plat::Mesh> cap = segmentShell(rig, rig.find("Head"), grow, hairline);
    ShapeWriter w;
    const HairTail tail = hairTail(volume, head);
    // Must come before the cap and volume are written, so that they belong to bone 0, the hair's
    // own node. Styles without a tail set no bone and use a plain renderer.
    if (tail.pieces > 0) w.setBone(0);
    w.append(*cap);
    writeHairVolume(w, volume, head);

    auto& style = root->attach<gestoHairStyleController>();
    if (tail.pieces == 0) {
        style.myRenderer = plat::refOf<plat::RendererBase>(addRenderer(root, "Cap", w.finish(), whiteMaterial()));
        // Without a tail the spring fields of the style are left unset.
        return builder.freeze();
    }
    Ref<Node> parent = Node::create("HairTail", root);
    // The tail's start is in the hair root's space, the same space in which the mesh is written.
    parent->setLocalPosition(tail.start);
    auto& chain = parent->attach<plat::hair::SpringChain>();
    // Bone 0 is the renderer's node, which has no offset from the root, so its bind pose is the
    // identity.
    std::vector<plat::Mat4> bindPoses{plat::Mat4(1.0f)};
    std::vector<Ref<Node>> bones;
    plat::Vec3 at = tail.start;
    // Each bone hangs 1.6 sizes below the last and slightly further back. For a size of 0.027 that
    // is about 0.043 down and 0.009 back.
    const plat::Vec3 step(0.0f, -1.6f * tail.size, -0.35f * tail.size);
    for (int i = 0; i < tail.pieces; ++i) {
        Ref<Node> bone = Node::create("HairTail" + std::to_string(i + 1), parent);
        // The first bone sits exactly on the chain's node. From the second on, the local step and
        // the running position move together; if they drifted apart, the bind pose would no longer
        // match the bone.
        if (i > 0) {
            bone->setLocalPosition(step);
            at += step;
        }
        bones.push_back(bone);
        // Takes the running position in root space, not the local step, because a bind pose undoes
        // the whole path from the root.
        bindPoses.push_back(glm::translate(plat::Mat4(1.0f), -at));
        // Bone numbers start at 1 here since 0 is taken by the cap, matching the entry just added
        // to the bind poses.
        w.setBone(i + 1);
        // Each piece is 8 percent of the full size smaller than the one before, so the sixth piece
        // of a braid is 0.6 of it.
        const float size = tail.size * (1.0f - 0.08f * static_cast<float>(i));
        // The centre lies half a step below its bone, and the 1.5 stretch makes neighbouring
        // pieces overlap so that the tail shows no gaps.
        w.sphere(at + plat::Vec3(0.0f, -0.8f * tail.size, 0.0f), size, {1.0f, 1.5f, 1.0f}, 10, 6);
        // The next bone becomes a child of this one, which makes the tail a chain; the spring
        // component stays on the first node.
        parent = bone;
    }
    auto& hair = addRenderer<plat::SkinnedRenderer>(root, "Cap", w.finish(std::move(bindPoses)), whiteMaterial());
    // The cap's node exists only once the renderer is made, so it is put in front afterwards. A
    // ponytail then has five bones, in step with its five bind poses.
    bones.insert(bones.begin(), plat::refOf(hair.node()));
    hair.setBones(bones);
    hair.setRootBone(bones.front());
    style.myRenderer = plat::refOf<plat::RendererBase>(hair);
    style.physicalManager = plat::refOf(root->attach<plat::hair::SpringSystem>());
    style.physicalBone = plat::refOf(chain);
    return builder.freeze();
}

// Built around the eyes' midpoint; the head places it at its glasses position.
plat::Asset<plat::Template> buildGlasses(int index, const std::string& name) {
    plat::TemplateBuilder builder(name);
    ShapeWriter w;
    // Three lens sizes by number: 0.016, 0.019 and 0.022 as half widths.
    const float size = 0.016f + 0.003f * static_cast<float>(index % 3);
    for (float side : {-1.0f, 1.0f}) {
        // Each lens is an open square of four thin bars: top, bottom, outer and inner.
        w.box({side * 0.032f, size, 0.0f}, {size, 0.002f, 0.002f});
        w.box({side * 0.032f, -size, 0.0f}, {size, 0.002f, 0.002f});
        w.box({side * (0.032f + size), 0.0f, 0.0f}, {0.002f, size, 0.002f});
        w.box({side * (0.032f - size), 0.0f, 0.0f}, {0.002f, size, 0.002f});
        // The side arm is 0.09 long and runs back from the lens plane, its centre being half that
        // length behind it.
        w.box({side * 0.075f, 0.0f, -0.045f}, {0.002f, 0.002f, 0.045f});
    }
    auto& frame = addRenderer(builder.root(), "Frame", w.finish(),
                              plainMaterial("GlassesFrame", plat::Color{0.15f, 0.15f, 0.17f, 1.0f}));
    auto& glasses = builder.root()->attach<gestoHeadAcceController>();
    glasses.myRenderer = plat::refOf<plat::RendererBase>(frame);
    return builder.freeze();
}

plat::Asset<plat::Template> buildHairAcce(int index, const std::string& name) {
    plat::TemplateBuilder builder(name);
    ShapeWriter w;
    // Odd numbers are bows and even ones clips; numbering starts at 1, so the first is a bow.
    if (index % 2 == 1) {
        w.sphere({-0.025f, 0.0f, 0.0f}, 0.022f, {1.0f, 0.7f, 0.5f}, 8, 6);  // a bow
        w.sphere({0.025f, 0.0f, 0.0f}, 0.022f, {1.0f, 0.7f, 0.5f}, 8, 6);
        w.sphere(plat::Vec3(0.0f), 0.01f);
    } else {
        w.box(plat::Vec3(0.0f), {0.03f, 0.012f, 0.004f});  // a clip
    }
    auto& r = addRenderer(builder.root(), "Mesh", w.finish(), whiteMaterial());
    auto& acce = builder.root()->attach<gestoHairAcceController>();
    acce.myRenderer = plat::refOf<plat::RendererBase>(r);
    return builder.freeze();
}

// --- Shoes --------------------------------------------------------------------------------------

// Pose joints the shoe copies from the figure: the figure's pose joints and the thigh twists.
bool shoeJoint(const RigBone& b) {
    if (!b.hasPoseJoint) return false;
    switch (figures::classifyHumanJoint("Rot_" + b.name)) {
        case figures::HumanJointKind::Pose: return true;
        // Other twist joints are refused, so their bones are copied as plain bones without a pose
        // joint.
        case figures::HumanJointKind::Twist: return figures::contains(b.name, "UpLegTwist");
        default: return false;
    }
}

// A copy of the figure's skeleton under `root`, with pose joints over real bones where the shoe
// follows the figure, so that its joints line up index by index with the figure's; the real
// bones in layout order.
std::vector<Ref<Node>> buildSkeletonCopy(const RigLayout& rig, Ref<Node> root) {
    std::vector<Ref<Node>> real;
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const RigBone& b = rig.bones[i];
        // Reads the parent from the list built so far, so the layout must place each parent before
        // its children.
        const Ref<Node> parent = b.parent < 0 ? root : real[static_cast<std::size_t>(b.parent)];
        if (shoeJoint(b)) {
            Ref<Node> pose = Node::create("Rot_" + b.name, parent);
            // The pose joint carries the whole offset and the real bone beneath it has none.
            // Children hang from the real bone, so turning the pose joint carries the rest of the
            // limb along.
            pose->setLocalPosition(localOffset(rig, static_cast<int>(i)));
            real.push_back(Node::create(b.name, pose));
        } else {
            Ref<Node> bone = Node::create(b.name, parent);
            bone->setLocalPosition(localOffset(rig, static_cast<int>(i)));
            real.push_back(bone);
        }
    }
    return real;
}

plat::Asset<plat::Template> buildShoe(const RigLayout& rig, int index, const std::string& name) {
    plat::TemplateBuilder builder(name);
    const Ref<Node> root = builder.root();
    // The whole skeleton is copied, not just the feet, because the mesh's weights and bind poses
    // use the figure's bone numbers.
    const std::vector<Ref<Node>> real = buildSkeletonCopy(rig, root);
    // The foot's own outline grown over it, bending with the toes; the styles differ in how roomy
    // they are. Range 0 is the left shoe, range 1 the right one.
    auto mesh = plat::Mesh::create();
    mesh->bindPoses = bindPosesOf(rig);
    // Index 1 gives 1.16, index 2 gives 1.20 and index 3 goes back to 1.12.
    const float roomy = 1.12f + 0.04f * static_cast<float>(index % 3);
    for (const char* side : {"Left", "Right"}) {
        // Noted before the foot and toes are added, so that the range covers just this side's
        // indices: its start, then the count added since.
        const auto first = static_cast<std::uint32_t>(mesh->indices.size());
        appendSegmentSurface(*mesh, rig, rig.find(std::string(side) + "Foot"), roomy);
        appendSegmentSurface(*mesh, rig, rig.find(std::string(side) + "ToeBase"), roomy);
        mesh->subMeshes.push_back({first, static_cast<std::uint32_t>(mesh->indices.size()) - first});
    }
    // Runs once both sides are in the mesh, so that the joined surfaces of foot and toes are
    // covered.
    mesh->recalculateNormals();
    // Two slots for the two ranges, so the left and right shoe can take different materials.
    auto& shoe = addRenderer<plat::SkinnedRenderer>(root, "ShoeMesh", mesh, whiteMaterial(), 2);
    shoe.setBones(real);
    shoe.setRootBone(real.front());
    auto& controller = root->attach<ShoeController>();
    // Looks for the pose joint by name in the copied skeleton, so the copy has to exist by now.
    controller.myHip = plat::refOf(root->findChildContaining("Rot_Hips"));
    controller.myRenderer = plat::refOf(shoe);
    return builder.freeze();
}

// --- Eyes and hair-accessory placements ----------------------------------------------------------

plat::Asset<plat::Template> buildEyeTransforms() {
    plat::TemplateBuilder builder("EyeTransformManager");
    auto& manager = builder.root()->attach<gestoEyeTrasformManager>();
    const PartTables* tables = partTables();
    for (int f = 0; f < figures::kFamilyCount; ++f) {
        // The family node and its table are added even when the rig or tables are missing, so that
        // a position in eyeTransformInfo still equals the family number.
        Ref<Node> family = Node::create(std::string("Eyes_") + figures::familyName(f), builder.root());
        auto& table = family->attach<gestoEyeTransformController>();
        const RigLayout* rig = rigOf(f);
        for (int side = 0; side < 2 && rig && tables; ++side) {
            const char* bone = side == 0 ? "LeftEye" : "RightEye";
            const int index = rig->find(bone);
            // The offset is from the eye's parent bone, so the cell nodes rest where the eye
            // itself does.
            const plat::Vec3 rest = index < 0 ? plat::Vec3(0.0f) : localOffset(*rig, index);
            for (std::size_t c = 0; c < tables->eyeCells.size(); ++c) {
                Ref<Node> cell = Node::create(std::string(bone) + "_" + std::to_string(c), family);
                cell->setLocalPosition(rest);
                // The cell's position in the table is also its position in the list, so cells must
                // be added in table order.
                cell->setLocalEuler({tables->eyeCells[c].x, tables->eyeCells[c].y, 0.0f});
                (side == 0 ? table.listLeftEye : table.listRightEye).push_back(cell);
            }
        }
        manager.eyeTransformInfo.push_back(plat::refOf(table));
    }
    return builder.freeze();
}

plat::Asset<plat::Template> buildHairAcceTransforms() {
    plat::TemplateBuilder builder("HairAcceTransforms");
    for (int f = 0; f < figures::kFamilyCount; ++f) {
        // Made for each family even without a rig, since hairAcceTransform picks the child by
        // family number and a gap would shift the later ones.
        Ref<Node> place = Node::create(figures::familyName(f), builder.root());
        if (const RigLayout* rig = rigOf(f)) {
            const HeadShape head = headShape(*rig);
            // To one side near the top of the head and slightly back. With a radius of 0.09 the
            // height above the centre is 0.072.
            place->setLocalPosition(head.centre + plat::Vec3(0.045f, head.radius * 0.8f, -0.02f));
            place->setLocalEuler({0.0f, 0.0f, -25.0f});
        }
    }
    return builder.freeze();
}

// --- Costume step ---------------------------------------------------------------------------------

plat::Asset<plat::Template> buildSkirt(const RigLayout& rig, const std::string& name) {
    plat::TemplateBuilder builder(name);
    const int hips = rig.find("Hips");
    const int leftLeg = rig.find("LeftUpLeg");
    const int rightLeg = rig.find("RightUpLeg");
    // The weights below need these three bones, so a rig that lacks one gets no skirt template.
    if (hips < 0 || leftLeg < 0 || rightLeg < 0) return nullptr;
    const plat::Vec3 waist = rig.bones[static_cast<std::size_t>(hips)].position + plat::Vec3(0.0f, 0.05f, 0.0f);
    // Seven rows of 20 points give 140 vertices, widening from a radius of 0.15 at the waist to
    // 0.27 at the hem.
    constexpr int around = 20;
    constexpr int rows = 7;
    plat::Mesh mesh;
    std::vector<float> pins;
    for (int r = 0; r < rows; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rows - 1);
        const float radius = 0.15f + 0.12f * t;
        for (int a = 0; a < around; ++a) {
            const float angle = 6.2831853f * static_cast<float>(a) / static_cast<float>(around);
            // The hem hangs 0.38 below the waist, and depth is cut to 0.8 of the width to suit the
            // oval shape of a body.
            const plat::Vec3 p = waist + plat::Vec3(std::cos(angle) * radius, -0.38f * t, std::sin(angle) * radius * 0.8f);
            mesh.positions.push_back(p);
            mesh.uvs.push_back({static_cast<float>(a) / around, t});
            plat::BoneWeights w;
            w.bones = {static_cast<std::uint16_t>(hips), static_cast<std::uint16_t>(p.x < 0.0f ? leftLeg : rightLeg), 0, 0};
            // The leg's share grows downwards while the sum stays 1: the waist is wholly on the
            // hips, the hem 0.4 hips and 0.6 leg. Points with x below zero follow the left leg,
            // and x = 0 counts as right.
            w.weights = {1.0f - 0.6f * t, 0.6f * t, 0.0f, 0.0f};
            mesh.skin.push_back(w);
            // One value per vertex, in the order of the positions. Only the waist row is held; the
            // rest is left to the cloth.
            pins.push_back(r == 0 ? 1.0f : 0.0f);
        }
    }
    for (int r = 0; r + 1 < rows; ++r) {
        for (int a = 0; a < around; ++a) {
            // The column wraps, so column 20 is column 0 again and the ring closes on shared
            // vertices. Doubled ones at the seam would leave the cloth open there.
            const auto at = [&](int rr, int aa) { return static_cast<std::uint32_t>(rr * around + (aa % around)); };
            mesh.indices.insert(mesh.indices.end(), {at(r, a), at(r + 1, a), at(r + 1, a + 1), at(r, a), at(r + 1, a + 1), at(r, a + 1)});
        }
    }
    mesh.bindPoses = bindPosesOf(rig);
    mesh.recalculateNormals();
    auto& renderer = builder.root()->attach<plat::SkinnedRenderer>();
    renderer.setMesh(plat::Mesh::copyOf(mesh));
    renderer.setMaterialCount(1);
    renderer.setMaterialAsset(0, plainMaterial("Skirt", {0.2f, 0.25f, 0.45f, 1.0f}));
    // The cloth goes on the same node as the skinned renderer, after its mesh is set, and the pin
    // list has to match that mesh's vertex count.
    builder.root()->attach<plat::cloth::Cloth>().setPinWeights(pins);
    builder.root()->attach<plat::cloth::Dragger>();
    builder.root()->attach<plat::cloth::Picker>();
    return builder.freeze();
}

// Puts the solver and generator on the figure's root, gives the generator its skirt template, and
// adds a hidden collision piece for each thigh. The body renderer must already be set, as the
// generator keeps it as its source.
void addSkirt(gestoModelController& figure, Ref<Node> root, const RigLayout& rig,
              const std::vector<Ref<Node>>& realBones, int modelID) {
    auto& solver = root->attach<plat::cloth::Solver>();
    auto& generator = root->attach<SkirtGenerator>();
    generator.solver = plat::refOf(solver);
    // This can be null when the rig lacks the hips or a thigh.
    generator.prefab = buildSkirt(rig, "prefab_Skirt_" + std::to_string(modelID));
    generator.Root_Hips = realBones.front();
    generator.srcRenderer = figure.bodyRenderer;
    // The thighs push the cloth: convex hulls of their own skinned pieces.
    for (const char* leg : {"LeftUpLeg", "RightUpLeg"}) {
        const int bone = rig.find(leg);
        if (bone < 0) continue;
        const RigBone& b = rig.bones[static_cast<std::size_t>(bone)];
        if (!b.segment) continue;
        ShapeWriter w;
        w.setBone(bone);
        // The start radius, 5 percent larger, is used along the full length, so the cloth is kept
        // a little off the thigh's surface.
        w.cylinder(b.segment->start, b.segment->end, b.segment->radiusStart * 1.05f, 8);
        auto& part = addRenderer<plat::SkinnedRenderer>(root, std::string("drapa_") + leg, w.finish(bindPosesOf(rig)),
                                                        whiteMaterial());
        part.setBones(realBones);
        part.setRootBone(realBones.front());
        // Never meant to be seen: the renderer is switched off and its mesh serves the collider.
        part.setEnabled(false);
        // The hit shape and the mesh reference are put on before the collider is made and handed
        // to the controller.
        part.node().attach<plat::HitShape>();
        auto& drapa = part.node().attach<GestoDrapaController>();
        drapa.myMesh = plat::refOf(part);
        drapa.myDrapaCollider = plat::refOf(part.node().attach<plat::cloth::BodyCollider>());
        figure.drapaColliders.push_back(plat::refOf(drapa));
    }
}

// Plates catch the light a little; cloth stays matte.
plat::Asset<plat::Material> armourMaterial(const std::string& name, const plat::Color& c) {
    auto m = plainMaterial(name, c);
    // Set after plainMaterial has applied the matte finish, so these values are the ones that
    // stay.
    m->set("_SpecColor", plat::Color{0.45f, 0.45f, 0.45f, 1.0f});
    m->set("_Shininess", 28.0f);
    return m;
}

// Goggles at the eyes and a band above them; a visor on the figures whose visor joint lifts it.
void addExtendEquips(gestoModelController& figure, const CostumeFigure& costume, const RigLayout& rig,
                     const std::vector<Ref<Node>>& realBones) {
    const int headBone = rig.find("Head");
    // Without a head there is nothing to hang the pieces on, and the figure's visor and equip
    // fields are left as they were.
    if (headBone < 0) return;
    const HeadShape head = headShape(rig);
    const plat::Vec3 eyes = (offsetFromHead(rig, "LeftEye") + offsetFromHead(rig, "RightEye")) * 0.5f;
    // Height comes from the eyes, but the other two axes come from the head's centre, so the ring
    // goes round the head rather than round the eyes.
    const plat::Vec3 ring{head.centre.x, eyes.y, head.centre.z};
    Ref<Node> holder = realBones[static_cast<std::size_t>(headBone)];
    if (costume.extendJoint) {
        figure.ExtendJoint = Node::create("Rot_Visor", holder);
        // The joint sits 0.6 of a radius above the head's centre, so the plate swings about a
        // point above the eyes.
        figure.ExtendJoint->setLocalPosition(head.centre + plat::Vec3(0.0f, head.radius * 0.6f, 0.0f));
        figure.isAvaliable_HasVisor = true;
        holder = figure.ExtendJoint;
        ShapeWriter w;
        // The ring is in the head's space, so the joint's own position is taken off to get the
        // joint's space. At 1.22 the plate lies just outside the goggles at 1.2.
        w.sphere(ring - figure.ExtendJoint->localPosition(), head.radius * 1.22f, {1.0f, 0.3f, 1.0f}, 20, 8);
        addRenderer(holder, "Visor", w.finish(), armourMaterial("VisorPlate", {0.55f, 0.57f, 0.6f, 1.0f}));
    }
    // Pieces hung on the visor joint need the same correction; pieces hung directly on the head
    // need none.
    const plat::Vec3 from = holder == figure.ExtendJoint ? figure.ExtendJoint->localPosition() : plat::Vec3(0.0f);
    for (int i = 0; i < costume.extendEquips; ++i) {
        ShapeWriter w;
        // The first piece is the goggles at eye height; the later branch makes the narrower band,
        // raised by 0.55 of a radius.
        if (i == 0) w.sphere(ring - from, head.radius * 1.2f, {1.0f, 0.24f, 1.0f}, 20, 8);
        else w.sphere(ring + plat::Vec3(0.0f, head.radius * 0.55f, 0.0f) - from, head.radius * 1.0f, {1.0f, 0.12f, 1.0f}, 20, 6);
        figure.ExtendEquips.push_back(addRenderer(holder, "ExtendEquip_" + std::to_string(i), w.finish(),
                                                  plainMaterial("Visor", {0.3f, 0.5f, 0.7f, 1.0f}))
                                          .nodeRef());
    }
    figure.is3StepEquips = costume.threeStep;
}

// A sword slung across the back: blade, guard, grip and pommel, all one weapon colour.
void addWeapons(gestoModelController& figure, const CostumeFigure& costume, const RigLayout& rig,
                const std::vector<Ref<Node>>& realBones) {
    const int back = rig.find("Spine2");
    const plat::Quat slant = plat::fromEuler({0.0f, 0.0f, 35.0f});
    // The bone test is part of the loop condition, so a rig without Spine2 gets no weapon.
    for (int i = 0; i < costume.weapons && back >= 0; ++i) {
        const plat::Vec3 at{0.05f * static_cast<float>(i), 0.0f, -0.17f};
        // Turns a distance along the sword into a point in the back bone's space, so that the
        // parts below share one slanted line.
        auto along = [&](float y) { return at + slant * plat::Vec3(0.0f, y, 0.0f); };
        ShapeWriter w;
        // The blade covers -0.44 to 0.28 along that line, the guard 0.278 to 0.302, the grip 0.30
        // to 0.43, and the pommel starts at 0.429. The small overlaps keep the parts joined.
        w.box(along(-0.08f), {0.022f, 0.36f, 0.004f}, slant);
        w.box(along(0.29f), {0.075f, 0.012f, 0.014f}, slant);
        w.cylinder(along(0.3f), along(0.43f), 0.013f, 10);
        w.sphere(along(0.45f), 0.021f);
        auto& weapon = addRenderer(realBones[static_cast<std::size_t>(back)], "Weapon_" + std::to_string(i), w.finish(),
                                   whiteMaterial());
        figure.SubEquipRenderer.push_back(plat::refOf<plat::RendererBase>(weapon));
    }
}

// The colour map of a look whose pieces take different colours of their slot's set: four texels,
// none, red, green and blue, that each piece's texture coordinates sit on.
const plat::Asset<plat::Texture>& colourMap() {
    static const plat::Asset<plat::Texture> map = [] {
        plat::Image image(4, 1, plat::PixelFormat::Rgba32);
        const plat::Color texels[] = {{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f},
                                      {0.0f, 0.0f, 1.0f, 1.0f}};
        // Four texels in one row, so their centres are at 0.125, 0.375, 0.625 and 0.875 across.
        // Changing their order would change which colour of the set a piece takes.
        image.setPixels(std::span<const plat::Color>(texels));
        return plat::Texture::fromImage(image);
    }();
    return map;
}

// A look's own colour set for a slot, painted through the colour map; the plain one without.
plat::Asset<plat::Material> lookMaterial(const CostumeLook& look, const std::vector<plat::Color>& set,
                                         const plat::Asset<plat::Material>& plain) {
    // A colour set counts only when it has exactly four entries. With no such set and no painting,
    // the plain material is returned as it is, before shine is looked at.
    if (set.size() != 4 && !look.painted()) return plain;
    // Both branches give a new material, so the colour map and shine set below do not reach the
    // plain one. Its name is kept either way.
    plat::Asset<plat::Material> m = set.size() == 4 ? colourMaterial(plain->name(), {set[0], set[1], set[2], set[3]})
                                                    : plat::Material::copyOf(plain);
    if (look.painted()) m->set("_ColorSplat", colourMap());
    if (look.shine) {
        m->set("_SpecColor", plat::Color{0.45f, 0.45f, 0.45f, 1.0f});
        m->set("_Shininess", 28.0f);
    }
    return m;
}

// Turns a finished body into a costume figure: it picks the materials for the body's slots, fills
// the colour textures, and adds the skirt, head pieces and weapons. The body renderer and the
// optional suit renderer must be set beforehand, and the bones must be in rig order.
void dressCostume(gestoModelController& figure, const CostumeFigure& costume, Ref<Node> root, const RigLayout& rig,
                  const std::vector<Ref<Node>>& realBones) {
    constexpr int kArmourScheme = 3;
    constexpr int kBonesFamily = 6;
    figure.costumeMaterialVersion = costume.version;
    figure.costumMaterialType = costume.family;
    // A skeleton has no skin: the body colour reaches its bones, which the costume slot draws.
    figure.MaterialArry_Skin = costume.family == kBonesFamily ? figure.MaterialArry_Costume : 0;
    // The body renderer's slots: skin, costume, second costume; each drawn over its own range.
    const bool armour = costume.version == kArmourScheme;
    if (plat::SkinnedRenderer* body = figure.bodyRenderer.get()) {
        // The count is raised first so that slots 1 and 2 exist. Slot 0, the skin, is not assigned
        // here.
        body->setMaterialCount(3);
        // Armour is tested before the family, so a bones figure with the armour scheme gets
        // plates.
        const plat::Asset<plat::Material> main = armour ? armourMaterial("CostumeArmour", {0.62f, 0.64f, 0.66f, 1.0f})
                                                 : costume.family == kBonesFamily ? plainMaterial("Bones", {0.88f, 0.85f, 0.78f, 1.0f})
                                                 : plainMaterial("Costume", {0.36f, 0.42f, 0.52f, 1.0f});
        const plat::Asset<plat::Material> second = plainMaterial("CostumeSecond", {0.3f, 0.3f, 0.33f, 1.0f});
        // Null when the costume has no look of its own, in which case the plain materials are
        // used.
        const CostumeLook* look = costumeLook(costume.type);
        body->setMaterialAsset(1, look ? lookMaterial(*look, look->colours, main) : main);
        body->setMaterialAsset(2, look ? lookMaterial(*look, look->colours2, second) : second);
        if (look && look->painted()) figure.myCostumeSplatmapTexture = colourMap();
    }
    if (plat::SkinnedRenderer* suit = figure.suitRenderer.get())
        suit->setMaterialAsset(0, plainMaterial("CostumeSuit", {0.5f, 0.36f, 0.3f, 1.0f}));
    // A flat light grey stands in for a painted costume; the second texture is filled only for
    // figures with a suit.
    figure.myCostumeTexture = flatTexture({0.9f, 0.9f, 0.9f, 1.0f});
    if (figure.suitRenderer) figure.mySubCostumeTexture = flatTexture({0.9f, 0.9f, 0.9f, 1.0f});
    // Every costume figure carries a skirt generator (that is what makes it one); only some have a skirt.
    if (costume.skirt) {
        addSkirt(figure, root, rig, realBones, costume.type);
    } else {
        // With no solver or template given, this generator has just its hips and source renderer.
        auto& generator = root->attach<SkirtGenerator>();
        generator.Root_Hips = realBones.front();
        generator.srcRenderer = figure.bodyRenderer;
    }
    addExtendEquips(figure, costume, rig, realBones);
    addWeapons(figure, costume, rig, realBones);
}

// The box-style body of visibility modes 2 and 3: one box per body segment.
void addBoxBody(gestoModelController& figure, Ref<Node> root, const RigLayout& rig,
                const std::vector<Ref<Node>>& realBones) {
    ShapeWriter w;
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const RigBone& b = rig.bones[i];
        // Fingers are left out, and so are bones without a body segment.
        if (!b.segment || b.finger) continue;
        const plat::Vec3 along = b.segment->end - b.segment->start;
        const float length = glm::length(along);
        // A segment of no length has no direction, and the division below would fail.
        if (length <= 0.0f) continue;
        // The turn takes the box's upright axis on to the segment's direction. Both must be unit
        // vectors, hence the division by the length.
        const plat::Quat turn = glm::rotation(plat::Vec3(0.0f, 1.0f, 0.0f), along / length);
        const float r = std::max(b.segment->radiusStart, b.segment->radiusEnd);
        w.setBone(static_cast<int>(i));
        // Half extents again: a segment 0.4 long gets 0.2 along its axis, and its depth factor
        // flattens the box from front to back.
        w.box((b.segment->start + b.segment->end) * 0.5f, {r, length * 0.5f, r * b.segment->depth}, turn);
    }
    auto& box = addRenderer<plat::SkinnedRenderer>(root, "BodyBox", w.finish(bindPosesOf(rig)),
                                                   plainMaterial("BoxBody", {0.75f, 0.75f, 0.78f, 1.0f}));
    box.setBones(realBones);
    box.setRootBone(realBones.front());
    // Starts hidden; the figure keeps a reference so that it can be shown later.
    box.node().setActive(false);
    figure.bodyRendererBox = plat::refOf(box);
}

void addEyeBalls(const gestoModelController& figure) {
    for (const gestoModelEyeController* eye : {figure.leftEye.get(), figure.rightEye.get()}) {
        // A figure may lack either eye, and the other one still gets its ball.
        if (!eye) continue;
        ShapeWriter w;
        w.sphere(plat::Vec3(0.0f, 0.0f, 0.004f), 0.0105f, plat::Vec3(1.0f), 10, 6);
        // Uses the first eye colour if the tables loaded, and plain white if they did not.
        const plat::Asset<plat::Material> first = partMaterials() ? entry(partMaterials()->eye, 0) : nullptr;
        addRenderer(eye->nodeRef(), "EyeBall", w.finish(), first ? first : whiteMaterial());
    }
}

}  // namespace

const PartMaterials* partMaterials() {
    // Made once from the tables. If they are missing, the empty result is kept and the function
    // goes on returning null.
    static const std::optional<PartMaterials> materials = []() -> std::optional<PartMaterials> {
        const PartTables* tables = partTables();
        if (!tables) return std::nullopt;
        PartMaterials out;
        out.skin = plainMaterials("Skin_", tables->skinColours);
        out.prop = plainMaterials("PropColour_", tables->propColours);
        out.eye = plainMaterials("Eye_", tables->eyeColours);
        for (std::size_t t = 0; t < tables->packagedTables.size(); ++t) {
            std::vector<plat::Asset<plat::Material>> sets;
            for (std::size_t i = 0; i < tables->packagedTables[t].size(); ++i)
                sets.push_back(colourMaterial("Costume_" + std::to_string(t) + "_" + std::to_string(i),
                                              tables->packagedTables[t][i]));
            // Tables are added in their own order, so a table number and set number in the data
            // are also the position here.
            out.packaged.push_back(sets);
        }
        return out;
    }();
    return materials ? &*materials : nullptr;
}

// Goes through the counts in the tables and registers a path with a builder for each part, without
// building anything itself. Numbers in the paths start at 1. If the tables did not load, nothing
// is registered.
void registerFigureParts(const TemplateSink& add) {
    const PartTables* tables = partTables();
    if (!tables) return;
    const std::array<std::string, 4> propPaths = {"Props/prefab_Props_Hand_",
                                                  "assetbundleresources/FantasyPack/prefab_props_hand_fantasy_",
                                                  "Props/prefab_Props_Hand_Modern_",
                                                  "assetbundleresources/MusicPack/Prefab/prefab_Props_Hand_Music_"};
    for (std::size_t c = 0; c < propPaths.size(); ++c) {
        for (int i = 1; i <= tables->handPropCount[c]; ++i) {
            const std::string path = propPaths[c] + figures::twoDigits(i);
            const int category = static_cast<int>(c);
            // The values are captured by copy because the builder may run long after these loop
            // variables are gone.
            add(path, [category, i, path] { return buildHandProp(category, i, path); });
        }
    }
    for (int f = 0; f < figures::kFamilyCount; ++f) {
        // Family 5 has its own name in hair paths, while its shoe paths below use the usual family
        // name.
        const std::string hairName = f == 5 ? std::string("male_Superhero") : std::string(figures::familyName(f));
        for (int i = 1; i <= tables->hairCount[static_cast<std::size_t>(f)]; ++i) {
            const std::string path = "Props/prefab_Hair_" + hairName + "_" + figures::twoDigits(i);
            // The return type is written out because the two results, a template and a null
            // pointer, have different types. Null means that the rig data did not load.
            add(path, [f, i, path]() -> plat::Asset<plat::Template> {
                const RigLayout* rig = rigOf(f);
                return rig ? buildHair(*rig, i, path) : nullptr;
            });
        }
        for (int i = 1; i <= tables->shoeCount[static_cast<std::size_t>(f)]; ++i) {
            // Unlike the hair paths, there is no underscore between the family and the number.
            const std::string path = std::string("props/shoe/Shoes_") + figures::familyName(f) + figures::twoDigits(i);
            add(path, [f, i, path]() -> plat::Asset<plat::Template> {
                const RigLayout* rig = rigOf(f);
                return rig ? buildShoe(*rig, i, path) : nullptr;
            });
        }
    }
    for (int i = 1; i <= tables->glassesCount; ++i) {
        const std::string path = "Props/prefab_Glasses_" + figures::twoDigits(i);
        add(path, [i, path] { return buildGlasses(i, path); });
    }
    for (int i = 1; i <= tables->hairAcceCount; ++i) {
        const std::string path = "Props/prefab_HairAcce_" + figures::twoDigits(i);
        add(path, [i, path] { return buildHairAcce(i, path); });
    }
}

// Finds the pose for the model's family, or null for a pose number outside the list. It relies on
// humanFamily giving a valid family number. The result belongs to a shared template kept for the
// whole run, so callers should read it and not change it.
const gestoFingerPresetController* handPosePreset(int modelID, int index) {
    const auto family = static_cast<std::size_t>(figures::humanFamily(modelID));
    const std::vector<plat::Asset<plat::Template>>& presets = handPresets().byFamily[family];
    if (index < 0 || static_cast<std::size_t>(index) >= presets.size() || !presets[static_cast<std::size_t>(index)])
        return nullptr;
    return presets[static_cast<std::size_t>(index)]->root().component<gestoFingerPresetController>();
}

// Built on the first call and shared afterwards, so the nodes handed out through the services
// belong to this one template.
plat::Asset<plat::Template> eyeTransformTemplate() {
    static const plat::Asset<plat::Template> eyes = buildEyeTransforms();
    return eyes;
}

plat::Ref<plat::Node> hairAcceTransform(int modelID) {
    static const plat::Asset<plat::Template> places = buildHairAcceTransforms();
    // Children were added in family order, which is why the family number works as the child
    // index.
    const Node* place = places ? places->root().child(figures::humanFamily(modelID)) : nullptr;
    // The cast is needed because a reference takes a non-const node. The node is part of the
    // shared template, so moving it would move the accessory for each figure of that family.
    return place ? plat::refOf(const_cast<Node*>(place)) : Ref<Node>();
}

// Fills the table of functions through which figures ask for materials, poses and placements. The
// functions hold no data and look things up when called, so filling the table loads no files.
void fillPartServices(figures::FigurePartServices& services) {
    services.modelMaterial = [](int i) { return partMaterials() ? entry(partMaterials()->skin, i) : nullptr; };
    services.propMaterial = [](int i) { return partMaterials() ? entry(partMaterials()->prop, i) : nullptr; };
    services.eyeMaterial = [](int i) { return partMaterials() ? entry(partMaterials()->eye, i) : nullptr; };
    services.packagedMaterial = [](int table, int i) -> plat::Asset<plat::Material> {
        const PartMaterials* m = partMaterials();
        // The table number is checked here and the set number in entry, so a bad value of either
        // kind gives null.
        if (!m || table < 0 || static_cast<std::size_t>(table) >= m->packaged.size()) return nullptr;
        return entry(m->packaged[static_cast<std::size_t>(table)], i);
    };
    services.handPosePreset = [](int modelID, int index) { return handPosePreset(modelID, index); };
    services.eyeTransform = [](int modelID, int side, int cell) {
        const plat::Asset<plat::Template> eyes = eyeTransformTemplate();
        const gestoEyeTrasformManager* manager = eyes ? eyes->root().component<gestoEyeTrasformManager>() : nullptr;
        // Gives an empty reference when the template or its manager is missing; otherwise the
        // manager does the lookup.
        return manager ? manager->GetEyeTransform(modelID, side, cell) : Ref<Node>();
    };
    services.hairAcceTransform = [](int modelID) { return hairAcceTransform(modelID); };
    services.humanoidMuscles = []() -> const std::vector<figures::HumanoidMuscle>* {
        // Read and parsed at the first request. A missing or unreadable file is remembered as
        // none, so it is not tried again.
        static const std::optional<std::vector<figures::HumanoidMuscle>> table = [] {
            const std::optional<std::string> text = readDataFile("poses/humanoid_muscles.json");
            return text ? figures::parseHumanoidMuscles(*text) : std::nullopt;
        }();
        return table ? &*table : nullptr;
    };
}

// Builds one template per pose category, each with a child node per preset. Figure 0 is built
// first only to learn the order of the joints, since a preset stores its angles as a plain list in
// that order. Returns an empty list without the tables or that figure.
std::vector<plat::Asset<plat::Template>> buildPresetCategories() {
    std::vector<plat::Asset<plat::Template>> out;
    const PartTables* tables = partTables();
    const plat::Asset<plat::Template> figureTemplate = buildHumanFigure(0, {false, true});
    const gestoModelController* figure = figureTemplate ? figureTemplate->root().component<gestoModelController>() : nullptr;
    if (!tables || !figure) return out;
    for (const PresetCategory& category : tables->presetCategories) {
        plat::TemplateBuilder builder("PresetCategory_" + category.name);
        auto& group = builder.root()->attach<gestoBodyPresetGorupController>();
        group.categoryName = category.name;
        group.categoryStringIndex = category.caption;
        group.iconName = category.icon;
        group.category = category.category;
        group.isAttachedProps = category.attachedProps;
        for (std::size_t i = 0; i < category.presets.size(); ++i) {
            const PosePreset& pose = category.presets[i];
            Ref<Node> holder = Node::create(category.name + "_" + figures::twoDigits(static_cast<int>(i)), builder.root());
            auto& preset = holder->attach<RenewalGestoPresetController>();
            for (const Ref<Node>& joint : figure->myJointsList) {
                // Angles are found by joint name. A joint that is null or not named in the pose
                // still adds a zero entry, because skipping it would shift the angles of the
                // joints after it.
                auto it = joint ? pose.joints.find(joint->name()) : pose.joints.end();
                preset.myJointList.push_back(it == pose.joints.end() ? plat::Vec3(0.0f) : it->second);
            }
            // Sub joints have no angles in the tables, so they get zeros, as many as the figure
            // has.
            preset.mySubJoints.assign(figure->mySubJointList.size(), plat::Vec3(0.0f));
            preset.myScale = plat::Vec3(1.0f);
            preset.leftHandIndex = pose.leftHand;
            preset.rightHandIndex = pose.rightHand;
            // The first number of the pair is the prop's category and the second its index, for
            // each hand.
            preset.EquipLeftHandPropCategory = pose.leftProp[0];
            preset.EquipLeftHandPropIndex = pose.leftProp[1];
            preset.EquipRightHandPropCategory = pose.rightProp[0];
            preset.EquipRightHandPropIndex = pose.rightProp[1];
            preset.LeftHandProp_LocalScale = plat::Vec3(1.0f);
            preset.RightHandProp_LocalScale = plat::Vec3(1.0f);
            preset.isWorkDone = true;
            // Added in table order, so the position in the group matches the number in the
            // holder's name.
            group.myChildrenPose.push_back(holder);
        }
        out.push_back(builder.freeze());
    }
    return out;
}

// The last step of building a figure: adds the eyeballs, the glasses position, the box body and,
// for a costume model, its clothing. It expects the eyes, head controller and body renderer to be
// in place, with the real bones in rig order.
void addFigureParts(gestoModelController& figure, Ref<Node> root, const RigLayout& rig,
                    const std::vector<Ref<Node>>& realBones, int modelID) {
    // The helpers below take the first bone as the root bone, so an empty list must stop here.
    if (realBones.empty()) return;
    addEyeBalls(figure);
    if (gestoModelHeadController* head = figure.myHeadController.get()) {
        // The midpoint of the eyes in the head's space, moved 0.012 towards the face so that the
        // frame sits in front of them. It matches buildGlasses, which draws around that midpoint.
        head->glassesRePosition = (offsetFromHead(rig, "LeftEye") + offsetFromHead(rig, "RightEye")) * 0.5f +
                                  plat::Vec3(0.0f, 0.0f, 0.012f);
    }
    addBoxBody(figure, root, rig, realBones);
    const PartTables* tables = partTables();
    // Models without a costume entry, or a run without tables, end with the plain body.
    if (const CostumeFigure* costume = tables ? tables->costume(modelID) : nullptr)
        dressCostume(figure, *costume, root, rig, realBones);
}

}  // namespace content
