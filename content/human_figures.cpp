/*
 * Builds posable human figure templates from three JSON data files: a catalogue of figure types,
 * one base skeleton, and body families that reshape it. A type number selects a catalogue entry,
 * whose family yields a grounded rig layout; the last overload turns that layout into nodes,
 * skinned meshes, controllers and pick shapes. Every stage after the skeleton addresses bones by
 * their index in the layout, so the node lists must stay in that order. The parsed data is loaded
 * once and shared, while each caller gets its own copy of a rig.
 */
#include "content/human_figures.h"

#include "content/costume_look.h"
#include "content/data_files.h"
#include "content/figure_parts.h"
#include "content/mannequin_mesh.h"
#include "content/pack_content.h"
#include "content/rest_animation.h"
#include "content/rig_parts.h"
#include "figures/gesto_model_controller.h"
#include "figures/name_rules.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace content {
namespace {

using plat::Node;
using plat::Ref;

// The parsed contents of the three data files, held together so that a catalogue entry can be
// matched to its family and the base skeleton.
struct ShippedRigs {
    HumanFigureCatalogue catalogue;
    RigLayout skeleton;
    std::vector<BodyFamily> families;
};

const ShippedRigs* shippedRigs() {
    // The static runs the loader on the first call only. A failure is remembered as well: files
    // that appear later are not picked up in the same run. Pointers handed out stay valid until
    // the program ends.
    static const std::optional<ShippedRigs> rigs = []() -> std::optional<ShippedRigs> {
        auto catalogueText = readDataFile("figures/human_types.json");
        auto skeletonText = readDataFile("rigs/human_skeleton.json");
        auto familiesText = readDataFile("rigs/human_families.json");
        // All or nothing: without any one of the three, a type could not be turned into a rig.
        if (!catalogueText || !skeletonText || !familiesText) return std::nullopt;
        auto catalogue = parseHumanFigureCatalogue(*catalogueText);
        auto skeleton = parseSkeleton(*skeletonText);
        auto families = parseFamilies(*familiesText);
        if (!catalogue || !skeleton || !families) return std::nullopt;
        return ShippedRigs{*catalogue, *skeleton, *families};
    }();
    return rigs ? &*rigs : nullptr;
}

// Light warm grey by default; the joints a shade darker so they read as joints.
struct Looks {
    plat::Asset<plat::Material> skin = flatMaterial("MannequinSkin", {0.80f, 0.77f, 0.73f, 1.0f});
    plat::Asset<plat::Material> suit = flatMaterial("MannequinSuit", {0.70f, 0.69f, 0.67f, 1.0f});
    plat::Asset<plat::Material> joints = flatMaterial("MannequinJoints", {0.64f, 0.61f, 0.57f, 1.0f});
    plat::Asset<plat::Material> hollows = flatMaterial("SkeletonHollows", {0.1f, 0.09f, 0.09f, 1.0f});
    plat::Asset<plat::Material> highlight = highlightMaterial();
};

// One set of materials, made on first use and shared by the figures built here.
const Looks& looks() {
    static const Looks l;
    return l;
}

// The skeleton: for each bone its pose joint (if any) and its real bone, in layout order.
struct BuiltSkeleton {
    // Same index as the layout's bones; the entry is an empty Ref where a bone has no pose joint.
    std::vector<Ref<Node>> poseJoints;
    std::vector<Ref<Node>> realBones;
};

BuiltSkeleton buildSkeleton(const RigLayout& rig, Ref<Node> root) {
    BuiltSkeleton out;
    for (const RigBone& bone : rig.bones) {
        // The parent's node is looked up in the list being filled, so the layout must put every
        // parent before its children. Children hang from the parent's real bone, not its pose
        // joint, and so follow the turns of both.
        const Ref<Node> parent = bone.parent < 0 ? root : out.realBones[bone.parent];
        const plat::Vec3 parentPosition = bone.parent < 0 ? plat::Vec3(0.0f) : rig.bones[bone.parent].position;
        Ref<Node> pose;
        Ref<Node> real;
        if (bone.hasPoseJoint) {
            pose = Node::create("Rot_" + bone.name, parent);
            // Layout positions are measured from the figure's origin and nodes need offsets from
            // their parent: a parent at height 1.0 and a bone at 1.4 give 0.4. The offset goes on
            // the pose joint, and the real bone below it keeps a zero offset, so both pivot at the
            // same point.
            pose->setLocalPosition(bone.position - parentPosition);
            real = Node::create(bone.name, pose);
        } else {
            real = Node::create(bone.name, parent);
            real->setLocalPosition(bone.position - parentPosition);
        }
        // Pushed even when empty, otherwise later pose joints would slip out of step with the real
        // bones.
        out.poseJoints.push_back(pose);
        out.realBones.push_back(real);
    }
    return out;
}

// Binds the mesh to the full list of real bones, so bone indices stored in the mesh must follow
// layout order. The skeleton must have at least one bone, because the first becomes the root bone.
plat::SkinnedRenderer& addSkinnedPart(Ref<Node> root, const std::string& name, const plat::Asset<plat::Mesh>& mesh,
                                      const BuiltSkeleton& skeleton, const plat::Asset<plat::Material>& material) {
    Ref<Node> node = Node::create(name, root);
    auto& renderer = node->attach<plat::SkinnedRenderer>();
    renderer.setMesh(mesh);
    renderer.setBones(skeleton.realBones);
    renderer.setRootBone(skeleton.realBones.front());
    renderer.setMaterialCount(1);
    renderer.setMaterialAsset(0, material);
    return renderer;
}

template <class T>
Ref<T> attachTo(const RigLayout& rig, const BuiltSkeleton& skeleton, const char* bone) {
    const int index = rig.find(bone);
    // A rig without this bone leaves the figure's field empty, so users of those fields have to
    // check them.
    if (index < 0) return {};
    return plat::refOf(&skeleton.realBones[index]->attach<T>());
}

void attachParts(gestoModelController& figure, const RigLayout& rig, const BuiltSkeleton& skeleton) {
    figure.myLeftHandController = attachTo<GestoModelHandController>(rig, skeleton, "LeftHand");
    figure.myRightHandController = attachTo<GestoModelHandController>(rig, skeleton, "RightHand");
    figure.myLeftForeArmController = attachTo<GestoModelForeArmController>(rig, skeleton, "LeftForeArmProp");
    figure.myRightForeArmController = attachTo<GestoModelForeArmController>(rig, skeleton, "RightForeArmProp");
    figure.myHeadController = attachTo<gestoModelHeadController>(rig, skeleton, "Head");
    figure.leftEye = attachTo<gestoModelEyeController>(rig, skeleton, "LeftEye");
    figure.rightEye = attachTo<gestoModelEyeController>(rig, skeleton, "RightEye");
    // Needs both eyes; a rig with just one gets no eye control.
    figure.isAvaliable_EyeControl = figure.leftEye && figure.rightEye;
    // A held prop starts in the middle of the palm.
    const std::pair<const char*, GestoModelHandController*> hands[] = {
        {"LeftHand", figure.myLeftHandController.get()}, {"RightHand", figure.myRightHandController.get()}};
    for (const auto& [bone, part] : hands) {
        const int hand = rig.find(bone);
        if (hand < 0 || !part || !rig.bones[hand].segment) continue;
        // Measured from the hand bone, 0.6 of the way to the end of its segment: an end 0.10 away
        // puts the prop at 0.06.
        part->defaultPosition = (rig.bones[hand].segment->end - rig.bones[hand].position) * 0.6f;
    }
}

void addHighlightParts(Ref<Node> root, const RigLayout& rig, const MannequinMeshes& meshes,
                       const BuiltSkeleton& skeleton) {
    // Highlights hang from the hip's pose joint, so they move with the figure when the hip is
    // moved.
    const Ref<Node> hip = skeleton.poseJoints.front();
    for (const HighlightMesh& h : meshes.highlights) {
        auto& renderer =
            addSkinnedPart(hip, "highlight_" + rig.bones[h.bone].name, h.mesh, skeleton, looks().highlight);
        // Starts hidden. The hit shape below is a separate component of the same node.
        renderer.setEnabled(false);
        Node& node = renderer.node();
        // Cancels the hip's offset so the node starts at the figure's origin: a hip at height 0.9
        // gives a local height of -0.9.
        node.setLocalPosition(-rig.bones.front().position);
        node.setLayer(kPickLayer);
        node.attach<plat::HitShape>().setMesh(h.mesh);
        auto& part = node.attach<GestoHighlightController>();
        part.myParent = root;
        part.myMesh = plat::refOf(renderer);
    }
}

// What discovery would find, stored in the template for figures that never discover.
void fillPresetLists(gestoModelController& figure, const RigLayout& rig, const BuiltSkeleton& skeleton) {
    // The hip goes in first without being classified, and the loop starts at 1 so that it is not
    // listed twice.
    figure.myJointsList.assign(1, skeleton.poseJoints.front());
    for (std::size_t i = 1; i < rig.bones.size(); ++i) {
        const Ref<Node>& joint = skeleton.poseJoints[i];
        if (!joint) continue;
        // The name passed in is the pose joint's, with its "Rot_" prefix. Fingertips go in no
        // list.
        switch (figures::classifyHumanJoint(joint->name())) {
            case figures::HumanJointKind::Fingertip: break;
            case figures::HumanJointKind::Finger: figure.myFingerList.push_back(joint); break;
            case figures::HumanJointKind::Twist: figure.mySubJointList.push_back(joint); break;
            case figures::HumanJointKind::Pose: figure.myJointsList.push_back(joint); break;
        }
    }
}

// A missing key and a value of another type both give an empty string, so callers test only for
// empty.
std::string textField(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// With duplicate type numbers the first entry wins.
const HumanFigureType* HumanFigureCatalogue::find(int type) const {
    for (const HumanFigureType& t : types)
        if (t.type == type) return &t;
    return nullptr;
}

std::optional<HumanFigureCatalogue> parseHumanFigureCatalogue(std::string_view jsonText) {
    // The false turns off exceptions; bad JSON comes back as a discarded value, which is tested
    // below.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    auto list = root.is_object() ? root.find("types") : root.end();
    if (root.is_discarded() || !root.is_object() || list == root.end() || !list->is_array()) {
        plat::log::error("Content", "human figure catalogue: not a JSON object with a list of types");
        return std::nullopt;
    }
    HumanFigureCatalogue out;
    out.undressedFolder = textField(root, "undressedFolder");
    out.dressedFolder = textField(root, "dressedFolder");
    if (auto suit = root.find("suit"); suit != root.end() && suit->is_array()) {
        // Suit entries that are not strings are skipped, unlike bad type entries, which reject the
        // whole catalogue.
        for (const auto& g : *suit)
            if (g.is_string()) out.suitGroups.insert(g.get<std::string>());
    }
    for (const auto& t : *list) {
        auto type = t.is_object() ? t.find("type") : t.end();
        auto family = t.is_object() ? t.find("family") : t.end();
        // One incomplete entry fails the whole parse, and through the loader leaves no figures at
        // all. An empty name counts as missing.
        if (type == t.end() || family == t.end() || !type->is_number_integer() || !family->is_number_integer() ||
            textField(t, "name").empty()) {
            plat::log::error("Content", "human figure catalogue: an entry lacks its type, family or name");
            return std::nullopt;
        }
        HumanFigureType entry;
        entry.type = type->get<int>();
        entry.family = family->get<int>();
        entry.name = textField(t, "name");
        entry.folder = textField(t, "folder");
        auto undressed = t.find("undressed");
        // The type is tested before reading because get throws on a value that is not a boolean. A
        // missing flag means false.
        entry.undressed = undressed != t.end() && undressed->is_boolean() && undressed->get<bool>();
        out.types.push_back(entry);
    }
    return out;
}

// Null if any of the three data files fails, even when the catalogue itself is good.
const HumanFigureCatalogue* humanFigureCatalogue() {
    const ShippedRigs* rigs = shippedRigs();
    return rigs ? &rigs->catalogue : nullptr;
}

std::optional<RigLayout> humanFamilyRig(int family) {
    const ShippedRigs* rigs = shippedRigs();
    if (!rigs) return std::nullopt;
    for (const BodyFamily& f : rigs->families) {
        if (f.index != family) continue;
        // Shaping returns a new layout, which is then lifted in place; the shared skeleton stays
        // unchanged for other families.
        RigLayout rig = shapeFigure(rigs->skeleton, f);
        liftToGround(rig);
        return rig;
    }
    return std::nullopt;
}

// Folder and name are joined as they stand, so a folder must carry its own trailing separator. An
// entry with folder "A/" and name "B" gives the single dressed path "A/B". Without a folder it
// gives the dressed path, preceded by an undressed one if the entry is flagged for it. An unknown
// type gives an empty list.
std::vector<HumanFigurePath> humanFigurePaths(int type) {
    const HumanFigureCatalogue* catalogue = humanFigureCatalogue();
    const HumanFigureType* entry = catalogue ? catalogue->find(type) : nullptr;
    if (!entry) return {};
    if (!entry->folder.empty()) return {{entry->folder + entry->name, true}};
    std::vector<HumanFigurePath> out;
    if (entry->undressed) out.push_back({catalogue->undressedFolder + entry->name, false});
    out.push_back({catalogue->dressedFolder + entry->name, true});
    return out;
}

std::optional<RigLayout> humanRigLayout(int type) {
    const ShippedRigs* rigs = shippedRigs();
    const HumanFigureType* entry = rigs ? rigs->catalogue.find(type) : nullptr;
    if (!entry) return std::nullopt;
    const BodyFamily* family = nullptr;
    for (const BodyFamily& f : rigs->families)
        if (f.index == entry->family) family = &f;
    if (!family) return std::nullopt;
    RigLayout rig = shapeFigure(rigs->skeleton, *family);
    liftToGround(rig);
    return rig;
}

plat::Asset<plat::Template> buildHumanFigure(int type, HumanFigureOptions options) {
    const std::optional<RigLayout> rig = humanRigLayout(type);
    if (!rig) return nullptr;
    // A rig was found for this type, so the loaded data and the catalogue entry both exist and
    // need no further check.
    const ShippedRigs* rigs = shippedRigs();
    return buildHumanFigure(*rig, rigs->catalogue.find(type)->name, rigs->catalogue.suitGroups, options, type);
}

void registerHumanFigures(const TemplateSink& add) {
    const HumanFigureCatalogue* catalogue = humanFigureCatalogue();
    if (!catalogue) return;
    for (const HumanFigureType& entry : catalogue->types) {
        // Types that belong to a pack are not registered here.
        if (isPackFigureType(entry.type)) continue;
        for (const HumanFigurePath& path : humanFigurePaths(entry.type)) {
            // Copied to locals and captured by value, because the path list is a temporary that is
            // gone once this loop ends, while the sink may keep the function.
            const int type = entry.type;
            const bool dressed = path.dressed;
            add(path.path, [type, dressed] { return buildHumanFigure(type, {dressed, false}); });
        }
    }
}

plat::Asset<plat::Template> buildHumanFigure(const RigLayout& rig, const std::string& name,
                                             const std::set<std::string>& suitGroups, HumanFigureOptions options,
                                             int modelID) {
    // The first bone must have a pose joint: it becomes the root hip, the parent of the highlights
    // and the anchor of the contact shadow.
    if (rig.bones.empty() || !rig.bones.front().hasPoseJoint) return nullptr;
    plat::TemplateBuilder builder(name);
    const Ref<Node> root = builder.root();
    auto& figure = root->attach<gestoModelController>();
    const BuiltSkeleton skeleton = buildSkeleton(rig, root);
    const CostumeLook* look = options.dressed ? costumeLook(modelID) : nullptr;
    // A costume look takes the place of the suit groups. Dressed without a look uses the groups,
    // and undressed passes neither.
    const MannequinMeshes meshes =
        buildMannequinMeshes(rig, options.dressed && !look ? suitGroups : std::set<std::string>{}, look);

    figure.modelID = modelID;
    figure.EquipedDressID = options.dressed ? 1 : 0;
    figure.RootHip = skeleton.poseJoints.front();
    figure.bPresetModel = options.preset;
    figure.myBodyMaterial = looks().skin;
    figure.bodyRenderer = plat::refOf(addSkinnedPart(root, "Body", meshes.body, skeleton, looks().skin));
    // With no suit triangles no node is made and the figure's suit renderer stays unset.
    if (meshes.suit->triangleCount() > 0)
        figure.suitRenderer = plat::refOf(addSkinnedPart(root, "Suit", meshes.suit, skeleton, looks().suit));
    addSkinnedPart(root, "Joints", meshes.joints, skeleton, look && look->skeleton ? looks().hollows : looks().joints);
    addContactShadow(root, *meshes.body, skeleton.poseJoints.front());
    attachParts(figure, rig, skeleton);
    addFigureParts(figure, root, rig, skeleton.realBones, modelID);
    addHighlightParts(root, rig, meshes, skeleton);
    // A preset figure gets its joint lists stored and no rest animation; other figures get the
    // animation and no stored lists.
    if (options.preset) fillPresetLists(figure, rig, skeleton);
    // Playback turns the real bones and moves the root hip; the pose joints stay the user's.
    else attachRestAnimation(*root.get(), skeleton.realBones, {figure.RootHip});
    return builder.freeze();
}

}  // namespace content
