/*
 * Turns the pose data files into preset objects and records them in the manager's catalogue lists.
 * buildPoseLibrary runs the human, hand and animal builders in turn; they make nodes under the
 * given parent, fill the preset components and store handles to the groups in the manager. Joint
 * angles arrive keyed by name and are rearranged into rig order, which is read once from the human
 * rig or from a temporary copy of an animal and then kept in function-local statics. poseIconNames
 * reads the same files on its own to list sprite names and needs no manager.
 */
#include "pickers/pose_library.h"

#include "common/rig_joint_angles.h"
#include "content/animal_rigs.h"
#include "content/data_files.h"
#include "content/figure_parts.h"
#include "content/human_figures.h"
#include "editor/gesto_main_manager.h"
#include "figures/gesto_body_preset_gorup_controller.h"
#include "figures/gesto_finger_preset_controller.h"
#include "figures/name_rules.h"
#include "figures/preset_dragon_controller.h"
#include "figures/preset_horse_controller.h"
#include "figures/renewal_gesto_preset_controller.h"
#include "pickers/gesto_pose_pack_ui.h"
#include "platform/format.h"
#include "platform/log.h"
#include "posing/hand_preset_manager.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <type_traits>

using plat::Node;
using plat::Ref;
using plat::Vec3;
using Json = nlohmann::json;

namespace pickers {
namespace {

constexpr const char* kSource = "Poses";
// Number of base body families. It sizes kFamilyType and StartPoseCategory, bounds the family
// numbers accepted from the file and sets how many shoulder groups and hand sets are made.
// portraitFamilies lists the same number of names, which has to be kept in step by hand.
constexpr int kBaseTypes = 8;
constexpr int kHorseCategory = 1;
constexpr int kDragonCategory = 2;

std::optional<Json> readJson(const std::string& file) {
    const std::optional<std::string> text = content::readDataFile("poses/" + file);
    if (!text) return std::nullopt;
    // Parsing runs with exceptions off, so bad text comes back as a discarded value and shares the
    // error path with a root that is not an object.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        plat::log::error(kSource, file + " is not a JSON object");
        return std::nullopt;
    }
    return j;
}

// Accepts exactly three numbers, integers included, so [0, 90, 0] is valid. Null or a wrong length
// gives nullopt, which lets each caller choose its own fallback with value_or.
std::optional<Vec3> vec3(const Json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    for (const Json& v : j)
        if (!v.is_number()) return std::nullopt;
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// A missing key and a value of another type both give the fallback. A number written as 2.0 is a
// float to the parser, so it gives the fallback too.
int intOf(const Json& j, const char* key, int fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string textOf(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Angles by joint name into a list in rig order (joints the entry leaves out keep `rest`); false,
// reported, when a name is not in the order or an angle is not three numbers.
bool anglesByName(const Json& entry, const std::vector<std::string>& order, const std::string& what,
                  std::vector<Vec3>& angles) {
    // A pose without this entry arrives here as null and keeps the angles the caller put in the
    // list.
    if (entry.is_null()) return true;
    if (!entry.is_object()) {
        plat::log::error(kSource, what + ": joints must be an object");
        return false;
    }
    for (const auto& [name, value] : entry.items()) {
        // Linear search for the joint's slot; i ends at order.size() when the name is unknown.
        // With the order A, B, C an entry for C is written to angles[2], so angles must hold at
        // least as many elements as order.
        std::size_t i = 0;
        while (i < order.size() && order[i] != name) ++i;
        const std::optional<Vec3> angle = vec3(value);
        if (i == order.size() || !angle) {
            plat::log::error(kSource, what + ": no joint " + name + " with three angles");
            // Angles written before the bad entry stay changed, so callers drop the whole list on
            // false.
            return false;
        }
        angles[i] = *angle;
    }
    return true;
}

struct RigOrder {
    std::vector<std::string> pose;
    std::vector<std::string> twist;
};

// The order is computed on the first call and kept for the rest of the run, an empty result
// included. The rig data must therefore be available before anything asks for it; with an empty
// order, any joint a pose names is rejected.
const RigOrder& humanOrder() {
    static const RigOrder order = [] {
        RigOrder out;
        const std::optional<content::RigLayout> rig = content::humanFamilyRig(0);
        if (!rig) return out;
        for (const content::RigBone& bone : rig->bones) {
            if (!bone.hasPoseJoint) continue;
            // The classifier is given the name with its prefix, while the lists keep the bare bone
            // name that the data files use as key. Pose and twist joints are counted separately:
            // bones P1 (pose), T1 (twist), P2 (pose) give pose {P1, P2} and twist {T1}.
            switch (figures::classifyHumanJoint("Rot_" + bone.name)) {
                case figures::HumanJointKind::Pose: out.pose.push_back(bone.name); break;
                case figures::HumanJointKind::Twist: out.twist.push_back(bone.name); break;
                default: break;
            }
        }
        return out;
    }();
    return order;
}

// ---- human presets ---------------------------------------------------------------------------

// Where a hand holds a prop by default: in the palm, as the figures place a new prop (on the
// standard body).
Vec3 gripPoint(const char* hand) {
    const std::optional<content::RigLayout> rig = content::humanFamilyRig(0);
    const int i = rig ? rig->find(hand) : -1;
    if (i < 0) return Vec3(0.0f);
    const content::RigBone& bone = rig->bones[static_cast<std::size_t>(i)];
    // An offset from the bone's origin, 60% of the way to the end of its segment: a bone at (0, 1,
    // 0) with its end at (0, 1.5, 0) gives (0, 0.3, 0).
    return bone.segment ? (bone.segment->end - bone.position) * 0.6f : Vec3(0.0f);
}

// Without an object for this hand nothing is written and the preset keeps its field defaults.
// Otherwise all five outputs are set, and each vector that is absent or malformed gets its own
// fallback: the grip point, unit scale or zero rotation.
void setHeldProp(const Json& prop, const char* hand, int& category, int& index, Vec3& position, Vec3& scale, Vec3& euler) {
    if (!prop.is_object()) return;
    category = intOf(prop, "category", 0);
    index = intOf(prop, "index", 0);
    position = vec3(prop.value("position", Json())).value_or(gripPoint(hand));
    scale = vec3(prop.value("scale", Json())).value_or(Vec3(1.0f));
    euler = vec3(prop.value("rotation", Json())).value_or(Vec3(0.0f));
}

// The pose named `name` as a preset object under `group`; none (reported) when it is broken.
Ref<Node> makeHumanPreset(const Json& poses, const std::string& name, const Ref<Node>& group) {
    const auto it = poses.find(name);
    if (it == poses.end() || !it->is_object()) {
        plat::log::error(kSource, "human.json: no pose " + name);
        return {};
    }
    const Json& pose = *it;
    const RigOrder& order = humanOrder();
    std::vector<Vec3> joints(order.pose.size(), Vec3(0.0f));
    std::vector<Vec3> twists(order.twist.size(), Vec3(0.0f));
    // Both lists are checked before the node is created, so a broken pose leaves no half-filled
    // object under the group.
    if (!anglesByName(pose.value("joints", Json()), order.pose, name, joints) ||
        !anglesByName(pose.value("twists", Json()), order.twist, name, twists)) {
        return {};
    }
    Ref<Node> n = Node::create(name, group);
    RenewalGestoPresetController& preset = n->attach<RenewalGestoPresetController>();
    preset.myJointList = std::move(joints);
    preset.mySubJoints = std::move(twists);
    const Json hands = pose.value("hands", Json::array({0, 0}));
    // The pair is taken only when both entries are integers; one bad value leaves both indices at
    // the component's defaults. A pose with no pair at all gets 0 and 0.
    if (hands.is_array() && hands.size() == 2 && hands[0].is_number_integer() && hands[1].is_number_integer()) {
        preset.leftHandIndex = hands[0].get<int>();
        preset.rightHandIndex = hands[1].get<int>();
    }
    // The height of the body's lowest point above the floor (the figure is grounded by it).
    preset.myPosition = Vec3(0.0f, pose.value("lift", 0.0f), 0.0f);
    preset.myScale = Vec3(1.0f);
    const Json props = pose.value("props", Json::object());
    setHeldProp(props.value("left", Json()), "LeftHand", preset.EquipLeftHandPropCategory, preset.EquipLeftHandPropIndex,
                preset.LeftHandProp_LocalPos, preset.LeftHandProp_LocalScale, preset.LeftHandProp_LocalRot);
    setHeldProp(props.value("right", Json()), "RightHand", preset.EquipRightHandPropCategory, preset.EquipRightHandPropIndex,
                preset.RightHandProp_LocalPos, preset.RightHandProp_LocalScale, preset.RightHandProp_LocalRot);
    preset.isWorkDone = true;
    return n;
}

gestoBodyPresetGorupController& makeGroup(const Ref<Node>& parent, const std::string& name) {
    Ref<Node> n = Node::create(name, parent);
    gestoBodyPresetGorupController& group = n->attach<gestoBodyPresetGorupController>();
    group.categoryName = name;
    return group;
}

// A group of the human poses a list names, in the list's order.
gestoBodyPresetGorupController& makeHumanGroup(const Json& poses, const Json& names, const Ref<Node>& parent,
                                               const std::string& groupName) {
    gestoBodyPresetGorupController& group = makeGroup(parent, groupName);
    if (!names.is_array()) return group;
    for (const Json& entry : names) {
        if (!entry.is_string()) continue;
        // A preset is made anew for each listing, so a pose named by two groups becomes two
        // objects. A pose that fails leaves no gap: if the second of three is broken, the third
        // sits at index 1.
        if (Ref<Node> preset = makeHumanPreset(poses, entry.get<std::string>(), group.nodeRef()))
            group.myChildrenPose.push_back(preset);
    }
    return group;
}

void buildHuman(gestoMainManager& m, const Ref<Node>& parent) {
    const std::optional<Json> file = readJson("human.json");
    // Without the file none of the human catalogues is touched, and StartPoseCategory keeps
    // whatever size it had.
    if (!file) return;
    const Json poses = file->value("poses", Json::object());
    for (const Json& pack : file->value("packs", Json::array())) {
        const int number = intOf(pack, "pack", 0);
        for (const Json& g : pack.value("groups", Json::array())) {
            const std::string name = "pack" + std::to_string(number) + "_" + textOf(g, "icon");
            gestoBodyPresetGorupController& group = makeHumanGroup(poses, g.value("poses", Json()), parent, name);
            group.categoryStringIndex = intOf(g, "caption", 0);
            group.iconName = textOf(g, "icon");
            group.category = number;
            group.isAttachedProps = g.value("props", false);
            group.atlasVersion = 0;
            // The groups of all packs go into one flat list in file order; category carries the
            // pack number, so the pack of a group can still be told.
            m.BodyPresetCategory.push_back(plat::refOf(group));
        }
    }
    // One starting-pose group per starting-pose index (the base body families).
    m.StartPoseCategory.assign(kBaseTypes, {});
    for (const Json& s : file->value("start", Json::array())) {
        const int family = intOf(s, "family", -1);
        // Only families 0 to 7 pass, which keeps the index below in range; an entry without a
        // family reads as -1 and is skipped. A later entry for the same family replaces the handle
        // stored by the earlier one.
        if (family < 0 || family >= kBaseTypes) continue;
        m.StartPoseCategory[static_cast<std::size_t>(family)] =
            plat::refOf(makeHumanGroup(poses, s.value("poses", Json()), parent, "start" + std::to_string(family)));
    }
    // The shoulder presets serve every base body.
    const Json shoulders = file->value("shoulders", Json::array());
    // Each base type gets its own copies of the presets, so 5 shoulder poses make 40 objects.
    for (int b = 0; b < kBaseTypes; ++b)
        m.ShoulderPresetCategory.push_back(plat::refOf(makeHumanGroup(poses, shoulders, parent, "shoulder" + std::to_string(b))));
}

// ---- hand presets ----------------------------------------------------------------------------

// A figure type of each base body family, from 0.
constexpr std::array<int, kBaseTypes> kFamilyType = {0, 1, 2, 3, 4, 9, 10, 11};

// The hand-pose presets of the figure parts (data/parts), one set per base type, as the manager's
// catalogue holds them.
void buildHands(gestoMainManager& m, const Ref<Node>& parent) {
    for (int b = 0; b < kBaseTypes; ++b) {
        Ref<Node> set = Node::create("hands" + std::to_string(b), parent);
        HandPresetManager& manager = set->attach<HandPresetManager>();
        // The number of presets is not known in advance: the loop asks for index 0, 1, 2 and so on
        // until the parts return null. A preset's position in myHandPoses therefore equals its
        // index in the parts.
        for (int i = 0;; ++i) {
            const gestoFingerPresetController* source = content::handPosePreset(kFamilyType[static_cast<std::size_t>(b)], i);
            if (!source) break;
            Ref<Node> n = Node::create("hand" + std::to_string(i), set);
            gestoFingerPresetController& preset = n->attach<gestoFingerPresetController>();
            preset.myLeftFingerJoints_Pos = source->myLeftFingerJoints_Pos;
            preset.myLeftFingerJoints_Rot = source->myLeftFingerJoints_Rot;
            preset.SuccessfulExport = true;
            manager.myHandPoses.push_back(plat::refOf(preset));
        }
        // A set is added even when it came out empty, so the sets stay in base type order with
        // none missing.
        m.ModelHandsPosePreset.push_back(plat::refOf(manager));
    }
}

// ---- animal presets --------------------------------------------------------------------------

// A rig's joints as a live copy of its template shows them: names and rest angles in joint-list
// order, and for the horse the rest placement of the stirrups. Read once per run.
struct AnimalRest {
    // Parallel to angles, index by index. A null joint gets an empty name instead of being left
    // out, so the positions after it do not shift.
    std::vector<std::string> names;
    std::vector<Vec3> angles;
    // Index 0 is the left stirrup and 1 the right, as buildAnimal copies them. For the dragon they
    // stay at these defaults.
    Vec3 stirrupPosition[2]{Vec3(0.0f), Vec3(0.0f)};
    Vec3 stirrupScale[2]{Vec3(1.0f), Vec3(1.0f)};
};

// Makes a live copy of the template, copies the values out of its rig component and destroys the
// copy again, also when the component is not there. An empty names list is how failure reaches
// buildAnimal.
template <class Rig>
AnimalRest readRest(const plat::Asset<plat::Template>& source) {
    AnimalRest out;
    Ref<Node> copy = source ? plat::instantiate(source) : Ref<Node>();
    Rig* rig = copy ? copy->component<Rig>() : nullptr;
    if (!rig) {
        if (copy) plat::destroy(copy);
        return out;
    }
    for (const Ref<Node>& joint : rig->myJointList) out.names.push_back(joint ? joint->name() : std::string());
    out.angles = rigs::jointAngles(rig->myJointList);
    // Decided at compile time, so other rig types need no stirrup getters.
    if constexpr (std::is_same_v<Rig, gestoHorseController>) {
        for (int side = 0; side < 2; ++side) {
            out.stirrupPosition[side] = rig->GetStirrupPositionForPreset(side);
            out.stirrupScale[side] = rig->GetStirrupScaleForPreset(side);
        }
    }
    plat::destroy(copy);
    return out;
}

const AnimalRest& horseRest() {
    static const AnimalRest rest = readRest<gestoHorseController>(content::buildHorse());
    return rest;
}

const AnimalRest& dragonRest() {
    static const AnimalRest rest = readRest<GestoDragonController>(content::buildDragon());
    return rest;
}

template <class Preset>
gestoBodyPresetGorupController& buildAnimal(const Ref<Node>& parent, const std::string& file, const AnimalRest& rest,
                                            int category) {
    gestoBodyPresetGorupController& group = makeGroup(parent, file);
    group.category = category;
    const std::optional<Json> data = readJson(file);
    // The group is returned even when it has no poses. The caller adds it regardless, which keeps
    // the horse, dragon and dinosaur groups in their fixed order.
    if (!data || rest.names.empty()) return group;
    group.categoryStringIndex = intOf(*data, "caption", 0);
    group.iconName = textOf(*data, "icon");
    for (const Json& p : data->value("poses", Json::array())) {
        const std::string name = textOf(p, "name");
        // Every pose starts from a fresh copy of the rest angles, so a joint it leaves out is at
        // rest and not where the previous pose put it. Human poses start from zero angles instead.
        std::vector<Vec3> angles = rest.angles;
        if (!anglesByName(p.value("joints", Json()), rest.names, file + " " + name, angles)) continue;
        Ref<Node> n = Node::create(name, group.nodeRef());
        Preset& preset = n->attach<Preset>();
        preset.listJoints = std::move(angles);
        if constexpr (std::is_same_v<Preset, PresetHorseController>) {
            preset.StirrupPositionLeft = rest.stirrupPosition[0];
            preset.StirrupPositionRight = rest.stirrupPosition[1];
            preset.StirrupScaleLeft = rest.stirrupScale[0];
            preset.StirrupScaleRight = rest.stirrupScale[1];
        }
        preset.isExportDone = true;
        group.myChildrenPose.push_back(n);
    }
    return group;
}

}  // namespace

// The order has to match kFamilyType: index 5 is "malesuperhero" here and figure type 9 there.
const std::vector<std::string>& portraitFamilies() {
    static const std::vector<std::string> families = {"male",           "female",          "maleshorty", "femaleshorty",
                                                      "tiny",           "malesuperhero",   "femalesuperhero", "bigman"};
    return families;
}

std::vector<std::string> poseIconNames() {
    std::vector<std::string> names;
    // Appends count names made of the stem and a two-digit number: stem S with count 3 and first 1
    // gives S01, S02, S03.
    const auto numbered = [&](const std::string& stem, std::size_t count, int first) {
        for (std::size_t i = 0; i < count; ++i) names.push_back(stem + plat::format("{0:00}", static_cast<int>(i) + first));
    };
    if (const std::optional<Json> human = readJson("human.json")) {
        for (const Json& pack : human->value("packs", Json::array())) {
            for (const Json& g : pack.value("groups", Json::array())) numbered(textOf(g, "icon"), g.value("poses", Json::array()).size(), 1);
        }
    }
    for (const char* file : {"horse.json", "dragon.json"}) {
        if (const std::optional<Json> animal = readJson(file)) numbered(textOf(*animal, "icon"), animal->value("poses", Json::array()).size(), 1);
    }
    // These ranges are written out here and not read from the data, so a change to the set of pack
    // icons has to be made here as well.
    for (int k = 1; k <= 11; ++k) names.push_back(GestoPosePackUI::IconName(1, k));
    names.push_back(GestoPosePackUI::IconName(3, 1));
    names.push_back(GestoPosePackUI::IconName(4, 1));
    // Counts the presets of figure type 0 only. Their icons are numbered from 00, so 3 presets
    // give 00 to 02, while the other numbered stems start at 01.
    int hands = 0;
    while (content::handPosePreset(0, hands)) ++hands;
    numbered("Img_GestoUI_Icon_HandPose_", static_cast<std::size_t>(hands), 0);
    // Eight families with kStartPortraits names each make 48, in the same form that
    // StartPoseElementController builds for its sprite.
    for (const std::string& family : portraitFamilies()) numbered("Img_GestoUI_Icon_Poseset_" + family + "_Initial", kStartPortraits, 1);
    return names;
}

const std::vector<std::string>& humanPoseJoints() { return humanOrder().pose; }
const std::vector<std::string>& humanTwistJoints() { return humanOrder().twist; }

// Meant to run once per manager: apart from StartPoseCategory, which is reassigned, the lists are
// appended to, and a second call would add every group again.
void buildPoseLibrary(gestoMainManager& m, const Ref<Node>& parent) {
    buildHuman(m, parent);
    buildHands(m, parent);
    m.AnimalPresetCategory.push_back(
        plat::refOf(buildAnimal<PresetHorseController>(parent, "horse.json", horseRest(), kHorseCategory)));
    m.AnimalPresetCategory.push_back(
        plat::refOf(buildAnimal<PresetDragonController>(parent, "dragon.json", dragonRest(), kDragonCategory)));
    // Dinosaurs have no pose presets: their group stays empty.
    m.AnimalPresetCategory.push_back(plat::refOf(makeGroup(parent, "dinosaur")));
}

}  // namespace pickers
