/*
 * Turns a JSON description of vehicles into skinned scene templates. Parsing comes first and is
 * strict: bases are read before types because each type is checked against its base, and an entry
 * that fails its check rejects the whole file. Building then walks the base's joints in list
 * order, so a joint's index is also its place in the node list and the rest-pose list, and the
 * bone number written into the meshes. The shipped file is parsed once, on first use, and serves
 * every lookup by type number.
 */
#include "content/vehicle_rigs.h"

#include "content/data_files.h"
#include "content/rig_parts.h"
#include "figures/gesto_joint_infomation.h"
#include "figures/gesto_vehicle_controller.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace content {
namespace {

using Json = nlohmann::json;
using plat::Node;
using plat::Ref;

// Shapes that name no role fall under this one. It takes its material from the paint table, while
// other roles need a colour in the file's role table.
constexpr const char* kPaintRole = "paint";
// Passed to the shape writer for the highlight copies only; the visible meshes are written without
// it.
constexpr float kPickInflate = 1.05f;

void reportBadVehicle(const std::string& what) { plat::log::error("Content", "vehicle description: " + what); }

// Borrows the colour reader for its three numbers. The size check matters because a JSON string
// has size 1 and null has size 0, so only a three-element value can pass as a vector.
std::optional<plat::Vec3> vec3(const Json& j) {
    auto c = colorOf(j);
    if (!c || j.size() != 3) return std::nullopt;
    return plat::Vec3(c->r, c->g, c->b);
}

std::optional<VehicleBase> parseBase(const std::string& name, const Json& b) {
    if (!b.is_object() || !b.contains("joints") || !b["joints"].is_array()) return std::nullopt;
    VehicleBase out;
    out.breakAxis = b.value("breakAxis", 1);
    out.fourWheels = b.value("fourWheels", false);
    for (const Json& j : b["joints"]) {
        VehicleJoint joint;
        // value() throws on anything but an object, so a non-object entry gets an empty name and
        // no position here and fails the shared check below.
        joint.name = j.is_object() ? j.value("name", std::string()) : std::string();
        auto at = j.is_object() ? vec3(j.value("at", Json())) : std::nullopt;
        if (joint.name.empty() || !at) {
            reportBadVehicle("a joint of " + name + " lacks its name or position");
            return std::nullopt;
        }
        joint.at = *at;
        joint.parent = j.value("parent", std::string());
        joint.turns = j.value("turns", true);
        joint.slides = j.value("slides", false);
        joint.info = j.value("info", std::string());
        joint.pickAs = j.value("pickAs", std::string());
        // Searching only the joints read so far enforces parents before children and also rejects
        // a joint that names itself. buildVehicle depends on this order, because it takes the
        // parent's node from a list it is still filling.
        const bool parentKnown = joint.parent.empty() || std::any_of(out.joints.begin(), out.joints.end(),
                                                                     [&](const VehicleJoint& p) { return p.name == joint.parent; });
        if (!parentKnown) {
            reportBadVehicle(joint.name + " of " + name + " comes before its parent " + joint.parent);
            return std::nullopt;
        }
        auto shapes = parseShapes(j.value("shapes", Json::array()), "the shapes of " + joint.name);
        if (!shapes) return std::nullopt;
        joint.shapes = *shapes;
        out.joints.push_back(joint);
    }
    return out;
}

const VehicleFile* shippedFile() {
    // The static is initialised once, so a failed read or parse is remembered too and is not tried
    // again. The returned pointer stays valid until the program ends.
    static const std::optional<VehicleFile> file = []() -> std::optional<VehicleFile> {
        auto text = readDataFile("rigs/vehicles.json");
        return text ? parseVehicleFile(*text) : std::nullopt;
    }();
    return file ? &*file : nullptr;
}

// Shape lists by joint name, each joint one of the base's.
bool parseShapesByJoint(const Json& byJoint, const VehicleBase& base, const std::string& what,
                        std::map<std::string, std::vector<Shape>>& out) {
    if (!byJoint.is_object()) {
        reportBadVehicle(what + " is not an object of joints");
        return false;
    }
    for (const auto& [joint, list] : byJoint.items()) {
        // An unknown joint name is an error rather than being ignored, since buildVehicle looks
        // these lists up by the base's joint names and would never find it.
        const bool known = std::any_of(base.joints.begin(), base.joints.end(), [&](const VehicleJoint& j) { return j.name == joint; });
        auto shapes = known ? parseShapes(list, what + " of " + joint) : std::nullopt;
        if (!shapes) {
            if (!known) reportBadVehicle(what + " names " + joint + ", which the base lacks");
            return false;
        }
        out[joint] = *shapes;
    }
    return true;
}

// Gives -1 for an unknown name. An empty name also gives -1, as parsed joints always have names,
// so callers can pass an absent parent or link directly.
int indexOf(const VehicleBase& base, const std::string& name) {
    for (std::size_t i = 0; i < base.joints.size(); ++i)
        if (base.joints[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The pointer refers into the types vector and holds only while that vector is unchanged. If a
// number is listed twice, the first entry wins.
const VehicleType* VehicleFile::find(int type) const {
    for (const VehicleType& t : types)
        if (t.type == type) return &t;
    return nullptr;
}

namespace {

// Can throw on a field of the wrong type, so it is called through parseVehicleFile, which catches
// that. Plain syntax errors do not throw, because parse is told to return a discarded value
// instead.
std::optional<VehicleFile> readVehicleFile(std::string_view jsonText) {
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("bases") || !root["bases"].is_object() ||
        !root.contains("types") || !root["types"].is_array()) {
        reportBadVehicle("not a JSON object with bases and a list of types");
        return std::nullopt;
    }
    VehicleFile out;
    // Kept in a named variable because items() only refers to the object it walks; a temporary
    // would be destroyed before the loop body ran.
    const Json roles = root.value("roles", Json::object());
    for (const auto& [role, colour] : roles.items()) {
        auto c = colorOf(colour);
        if (!c) {
            reportBadVehicle("role " + role + " has no colour");
            return std::nullopt;
        }
        out.roles[role] = *c;
    }
    for (const Json& p : root.value("paints", Json::array())) {
        auto c = colorOf(p);
        if (!c) {
            reportBadVehicle("a paint is not a colour");
            return std::nullopt;
        }
        out.paints.push_back(*c);
    }
    // At least one paint is required, since the body renderer starts from the first one.
    if (out.paints.empty()) {
        reportBadVehicle("there are no paints");
        return std::nullopt;
    }
    for (const auto& [name, b] : root["bases"].items()) {
        auto base = parseBase(name, b);
        if (!base) return std::nullopt;
        out.bases[name] = *base;
    }
    for (const Json& t : root["types"]) {
        VehicleType type;
        if (!t.is_object() || !t.contains("type") || !t["type"].is_number_integer()) {
            reportBadVehicle("a type has no number");
            return std::nullopt;
        }
        type.type = t["type"].get<int>();
        type.name = t.value("name", std::string());
        type.base = t.value("base", std::string());
        // A missing or unreadable scale falls back to 1 on each axis instead of rejecting the
        // file.
        type.scale = vec3(t.value("scale", Json())).value_or(plat::Vec3(1.0f));
        // Checking the base name here keeps the at() lookups below and in buildVehicle from
        // throwing.
        if (type.name.empty() || !out.bases.count(type.base)) {
            reportBadVehicle("type " + std::to_string(type.type) + " lacks its name or names no base");
            return std::nullopt;
        }
        const VehicleBase& base = out.bases.at(type.base);
        const std::string what = "type " + std::to_string(type.type);
        if (!parseShapesByJoint(t.value("shapes", Json::object()), base, "the shapes of " + what, type.shapes) ||
            !parseShapesByJoint(t.value("extras", Json::object()), base, "the extras of " + what, type.extras))
            return std::nullopt;
        out.types.push_back(type);
    }
    return out;
}

}  // namespace

// The type's base must exist in the given file, or at() throws. Returns null when a shape uses a
// role that has no colour.
plat::Asset<plat::Template> buildVehicle(const VehicleFile& file, const VehicleType& type) {
    const VehicleBase& base = file.bases.at(type.base);
    plat::TemplateBuilder builder(type.name);
    const Ref<Node> root = builder.root();
    auto& vehicle = root->attach<GestoVehicleController>();
    vehicle.bikeID = type.type;
    vehicle.BreakAxis = base.breakAxis;
    vehicle.bHas4WheelsVehicle = base.fourWheels;
    vehicle.MainMaterialArry = 0;
    for (std::size_t i = 0; i < file.paints.size(); ++i)
        vehicle.baseMaterials.push_back(flatMaterial(type.name + "_Paint" + std::to_string(i), file.paints[i]));

    vehicle.RootHip = Node::create("Root", root);
    std::vector<Ref<Node>> joints;
    std::vector<plat::Mat4> rest;
    for (const VehicleJoint& j : base.joints) {
        const int parent = indexOf(base, j.parent);
        // File positions are all in the base's frame, not relative to the parent, so the local
        // position is the scaled difference. With scale 2, a parent at y = 1 and a child at y = 3,
        // the child's local y is 6 - 2 = 4, while its rest matrix keeps the full 6.
        const plat::Vec3 at = j.at * type.scale;
        Ref<Node> node = Node::create(j.name, parent < 0 ? vehicle.RootHip : joints[parent]);
        node->setLocalPosition(parent < 0 ? at : at - base.joints[parent].at * type.scale);
        joints.push_back(node);
        rest.push_back(glm::translate(plat::Mat4(1.0f), at));
        if (j.turns) vehicle.myJointRotList.push_back(node);
        if (j.slides) vehicle.myJointPosList.push_back(node);
    }
    // Links need a second pass because, unlike a parent, a linked joint may come later in the
    // list. An empty or unknown link adds no component.
    for (std::size_t i = 0; i < base.joints.size(); ++i) {
        const int linked = indexOf(base, base.joints[i].info);
        if (linked >= 0) joints[i]->attach<GestoJointInfomation>().subJoint = joints[linked];
    }

    // Shapes are scaled about the origin by the same factor as the joint positions, which keeps
    // them lined up with their joints.
    const plat::Mat4 place = glm::scale(plat::Mat4(1.0f), type.scale);
    std::map<std::string, plat::Asset<plat::Mesh>> roles;
    std::map<std::string, plat::Asset<plat::Mesh>> picks;
    for (std::size_t i = 0; i < base.joints.size(); ++i) {
        const VehicleJoint& j = base.joints[i];
        // Joints that share a pickAs name are merged into one highlight mesh, yet each shape stays
        // bound to its own joint and still moves with it.
        const std::string& key = j.pickAs.empty() ? j.name : j.pickAs;
        const auto replaced = type.shapes.find(j.name);
        // Works on a copy, so the base stays intact for other types. Replacement comes before
        // extras, and both can apply: a base joint with two shapes, one replacement and two extras
        // ends up with three shapes.
        std::vector<Shape> shapes = replaced == type.shapes.end() ? j.shapes : replaced->second;
        if (const auto added = type.extras.find(j.name); added != type.extras.end())
            shapes.insert(shapes.end(), added->second.begin(), added->second.end());
        for (const Shape& shape : shapes) {
            auto& mesh = roles[shape.role.empty() ? std::string(kPaintRole) : shape.role];
            // Meshes are made on first use, so a role or pick name without shapes produces no
            // part. Each one gets the full rest pose, which lets any joint index be written into
            // it.
            if (!mesh) mesh = skinnedMeshFor(rest);
            ShapeWriter(*mesh).write(shape, place, static_cast<int>(i));
            auto& pick = picks[key];
            if (!pick) pick = skinnedMeshFor(rest);
            ShapeWriter(*pick).write(shape, place, static_cast<int>(i), kPickInflate);
        }
    }
    for (const auto& [role, mesh] : roles) {
        if (role == kPaintRole) {
            vehicle.bodyRenderer = plat::refOf(addSkinnedPart(
                root, "Body", mesh, joints, {plat::Material::copyOf(vehicle.baseMaterials.front())}));
            addContactShadow(root, *mesh);
            continue;
        }
        auto colour = file.roles.find(role);
        // Shape parsing is not given the role table, so a role without a colour first shows up
        // here, and the unfinished template is dropped.
        if (colour == file.roles.end()) {
            reportBadVehicle(type.name + ": no colour for role " + role);
            return nullptr;
        }
        addSkinnedPart(root, role, mesh, joints, {flatMaterial(type.name + "_" + role, colour->second)});
    }
    for (const auto& [key, mesh] : picks) addHighlightPart(root, vehicle.RootHip, key, mesh, joints);
    return builder.freeze();
}

// Null covers three cases: the shipped file did not load, it has no such type, or the build itself
// failed.
plat::Asset<plat::Template> buildVehicle(int type) {
    const VehicleFile* file = shippedFile();
    const VehicleType* entry = file ? file->find(type) : nullptr;
    return entry ? buildVehicle(*file, *entry) : nullptr;
}

// Empty when the shipped file could not be loaded.
std::vector<int> vehicleTypes() {
    std::vector<int> out;
    if (const VehicleFile* file = shippedFile())
        for (const VehicleType& t : file->types) out.push_back(t.type);
    return out;
}

std::optional<VehicleFile> parseVehicleFile(std::string_view jsonText) {
    // A field of the wrong type makes the JSON reader throw; that is a malformed file like any other.
    try {
        return readVehicleFile(jsonText);
    } catch (const nlohmann::json::exception& e) {
        reportBadVehicle(e.what());
        return std::nullopt;
    }
}

}  // namespace content
