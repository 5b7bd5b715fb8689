/*
 * Turns the JSON descriptions of animals into templates for horses, dragons and dinosaurs. Parsing
 * comes first: mirrored bones, shapes and membranes are written out in full, the skeleton is
 * shaped and lifted, and the result is kept as an AnimalType. buildAnimal then makes the node
 * tree, the skinned meshes and the pick parts, and the build function of each kind attaches its
 * controller, fills it in and freezes the template. The bone index is shared by the rig, the rest
 * matrices, the nodes and the skin weights, so the bone order must stay the same throughout.
 * Parsed shipped files are kept for the run.
 */
#include "content/animal_rigs.h"

#include "content/data_files.h"
#include "content/mannequin_mesh.h"
#include "content/rest_animation.h"
#include "content/rig_parts.h"
#include "figures/gesto_dino_controller.h"
#include "figures/gesto_dragon_controller.h"
#include "figures/gesto_horse_controller.h"
#include "figures/name_rules.h"
#include "platform/log.h"

#include <cmath>


namespace content {
namespace {

using Json = nlohmann::json;
using plat::Node;
using plat::Ref;

void reportBadAnimal(const std::string& what) { plat::log::error("Content", "animal description: " + what); }

// Renames one way only, from the first name of the pair to the second. With the default pair, the
// side written in the file is therefore the "L_" one.
struct Sides {
    std::string from;
    std::string to;
    std::string swap(const std::string& text) const { return figures::replaceAll(text, from, to); }
};

// A missing or odd value is left as written, for the later parser to judge.
void negateZ(Json& j, const char* key) {
    auto it = j.find(key);
    if (it != j.end() && it->is_array() && it->size() == 3 && (*it)[2].is_number()) (*it)[2] = -(*it)[2].get<float>();
}

// The other side's copy of a bone subtree: names swapped, positions reflected through z = 0.
Json mirroredBone(const Json& bone, const Sides& sides) {
    Json out = bone;
    out.erase("mirror");
    for (const char* key : {"name", "highlight"})
        if (auto it = out.find(key); it != out.end() && it->is_string()) *it = sides.swap(it->get<std::string>());
    // Only these three positions are reflected; the bone's other fields are the same on both sides
    // and are copied.
    for (const char* key : {"at", "start", "end"}) negateZ(out, key);
    if (auto children = out.find("children"); children != out.end() && children->is_array())
        for (Json& child : *children) child = mirroredBone(child, sides);
    return out;
}

// Replaces every "mirror" bone by itself and its twin, and collects the highlight keys.
void expandMirrors(Json& bone, const Sides& sides, std::map<std::string, std::string>& keys) {
    if (!bone.is_object()) return;
    // Collected on the way down, under the bone's final name; buildAnimal looks the keys up by
    // that name.
    if (auto it = bone.find("highlight"); it != bone.end() && it->is_string() && bone.contains("name"))
        keys[bone["name"].get<std::string>()] = it->get<std::string>();
    auto children = bone.find("children");
    if (children == bone.end() || !children->is_array()) return;
    // Built apart and put back at the end, because adding twins to the list being walked would
    // upset the loop.
    Json expanded = Json::array();
    for (Json& child : *children) {
        // The child's own subtree is expanded first, so its twin is copied from a finished
        // subtree.
        expandMirrors(child, sides, keys);
        const bool twin = child.is_object() && child.value("mirror", false);
        if (twin) child.erase("mirror");
        // The twin follows its original directly, which also settles where both stand among their
        // siblings.
        expanded.push_back(child);
        if (twin) {
            Json other = mirroredBone(child, sides);
            // No mirror flags are left in the twin; this walk collects the highlight keys under
            // its swapped names.
            expandMirrors(other, sides, keys);
            expanded.push_back(other);
        }
    }
    *children = expanded;
}

// An absent list means an animal without groups and is valid; a value of another kind is
// malformed.
std::optional<std::vector<ShapeGroup>> parseGroups(const Json& list, const Sides& sides) {
    std::vector<ShapeGroup> out;
    if (list.is_null()) return out;
    if (!list.is_array()) return std::nullopt;
    for (const Json& g : list) {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) return std::nullopt;
        ShapeGroup group;
        group.name = g["name"].get<std::string>();
        // A missing or unreadable colour keeps the group's default.
        group.color = colorOf(g.value("colour", Json())).value_or(group.color);
        group.equip = g.value("equip", std::string());
        group.pick = g.value("pick", false);
        group.relative = g.value("relative", false);
        Json shapes = Json::array();
        for (const Json& s : g.value("shapes", Json::array())) {
            shapes.push_back(s);
            if (!s.is_object() || !s.value("mirror", false)) continue;
            Json other = s;
            other.erase("mirror");
            // A bone without a side in its name stays the same, so a mirrored shape on a middle
            // bone gives two shapes on that bone, one on each side of z = 0.
            if (other.contains("bone") && other["bone"].is_string())
                other["bone"] = sides.swap(other["bone"].get<std::string>());
            negateZ(other, "at");
            // Reflection through z = 0 keeps turns about z and reverses the other two: (10, 20,
            // 30) becomes (-10, -20, 30).
            if (auto rot = other.find("rot"); rot != other.end() && rot->is_array() && rot->size() == 3) {
                (*rot)[0] = -(*rot)[0].get<float>();
                (*rot)[1] = -(*rot)[1].get<float>();
            }
            shapes.push_back(other);
        }
        // The flag has done its work once the twins are written out, so parseShapes gets plain
        // shapes.
        for (Json& s : shapes) s.erase("mirror");
        auto parsed = parseShapes(shapes, "the shapes of group " + group.name);
        if (!parsed) return std::nullopt;
        group.shapes = *parsed;
        out.push_back(group);
    }
    return out;
}

std::optional<std::vector<std::vector<std::vector<std::string>>>> parseMembranes(const Json& list, const Sides& sides) {
    std::vector<std::vector<std::vector<std::string>>> out;
    if (list.is_null()) return out;
    if (!list.is_array()) return std::nullopt;
    for (const Json& m : list) {
        const Json chains = m.is_object() ? m.value("chains", Json()) : Json();
        // The skin is spanned between neighbouring chains, so one chain alone would give no
        // surface.
        if (!chains.is_array() || chains.size() < 2) return std::nullopt;
        std::vector<std::vector<std::string>> membrane;
        for (const Json& c : chains) {
            if (!c.is_array()) return std::nullopt;
            std::vector<std::string> names;
            for (const Json& n : c) {
                if (!n.is_string()) return std::nullopt;
                // Whether the bone exists is not checked here; writeMembrane finds out when it
                // looks the name up in the rig.
                names.push_back(n.get<std::string>());
            }
            membrane.push_back(names);
        }
        out.push_back(membrane);
        if (!m.value("mirror", false)) continue;
        // The original is already stored as a copy, so the names can be changed in place for the
        // other side.
        for (auto& chain : membrane)
            for (std::string& name : chain) name = sides.swap(name);
        out.push_back(membrane);
    }
    return out;
}

std::optional<AnimalType> parseType(const Json& t, const Json& skeletons, const Sides& sides) {
    if (!t.is_object() || !t.contains("type") || !t["type"].is_number_integer() || !t.contains("name") ||
        !t["name"].is_string()) {
        reportBadAnimal("a type lacks its number or name");
        return std::nullopt;
    }
    AnimalType out;
    out.type = t["type"].get<int>();
    out.name = t["name"].get<std::string>();
    auto skeleton = skeletons.find(t.value("skeleton", std::string()));
    if (skeleton == skeletons.end() || !skeleton->is_object()) {
        reportBadAnimal(out.name + " names no skeleton of the file");
        return std::nullopt;
    }
    // A copy, because several types may name the same skeleton and the expansion below rewrites
    // the tree.
    Json tree = *skeleton;
    // expandMirrors works on the children of a bone, so the root is wrapped as the single child of
    // a nameless holder. The holder adds no highlight key, and a skeleton without a root passes
    // through as null for parseSkeleton to judge.
    Json root = Json::object({{"children", Json::array({tree["root"]})}});
    expandMirrors(root, sides, out.highlightKeys);
    tree["root"] = root["children"][0];
    auto layout = parseSkeleton(tree.dump());
    if (!layout) return std::nullopt;
    // parseFamilies reads a list, so the type's one family is wrapped as a list of one; a type
    // without a family gives an empty object.
    Json familyList = Json::object({{"families", Json::array({t.value("family", Json::object())})}});
    auto families = parseFamilies(familyList.dump());
    if (!families) return std::nullopt;
    out.rig = shapeFigure(*layout, families->front());
    // Comes after shapeFigure, so it is the shaped figure that is lifted and not the raw skeleton.
    liftToGround(out.rig);
    auto groups = parseGroups(t.value("groups", Json()), sides);
    if (!groups) {
        reportBadAnimal("the shape groups of " + out.name + " are malformed");
        return std::nullopt;
    }
    out.groups = *groups;
    auto membranes = parseMembranes(t.value("membranes", Json()), sides);
    if (!membranes) {
        reportBadAnimal("the membranes of " + out.name + " are not lists of bone chains");
        return std::nullopt;
    }
    out.membranes = *membranes;
    // Kept as JSON, because the keys differ by kind: the horse reads "coat", the dragon "body" and
    // "wing", the dinosaur "body", "belly", "stripes" and "eyes".
    out.colours = t.value("colours", Json::array());
    out.pelvis = t.value("pelvis", std::string());
    return out;
}

// Reads a file on its first request and keeps the outcome, a failure included, so a bad file is
// not parsed again. Map entries do not move, so the returned pointer and the AnimalType pointers
// taken from it hold for the run.
const AnimalFile* shippedFile(const char* path) {
    static std::map<std::string, std::optional<AnimalFile>> files;
    auto it = files.find(path);
    if (it == files.end()) {
        auto text = readDataFile(path);
        it = files.emplace(path, text ? parseAnimalFile(*text) : std::nullopt).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Takes (1, 0, 0) of the file to (0, 0, 1) of the object, and (0, 0, 1) to (-1, 0, 0).
const plat::Quat& facing() {
    // The skeleton faces +X; the object faces +Z.
    static const plat::Quat q = plat::angleAxis(-90.0f, plat::kUp);
    return q;
}

// The meshes of a layout written facing +X, turned to the object's frame with new bind poses.
plat::Asset<plat::Mesh> turned(const plat::Mesh& source, const std::vector<plat::Mat4>& rest) {
    // The rest matrices must already contain the same turn, as those of buildAnimal do; otherwise
    // the vertices and their bind poses would disagree. Skin and indices carry over, since a
    // rotation changes neither the weights nor the winding.
    auto mesh = skinnedMeshFor(rest);
    mesh->positions.reserve(source.positions.size());
    for (const plat::Vec3& p : source.positions) mesh->positions.push_back(facing() * p);
    mesh->uvs = source.uvs;
    mesh->skin = source.skin;
    mesh->indices = source.indices;
    return mesh;
}

// A chain point: a bone's position, or with a trailing '>' the end of its segment.
std::optional<std::pair<plat::Vec3, int>> chainPoint(const RigLayout& rig, const std::string& entry) {
    const bool end = !entry.empty() && entry.back() == '>';
    const int bone = rig.find(end ? entry.substr(0, entry.size() - 1) : entry);
    // A '>' on a bone without a segment is refused like an unknown name, since there is no end to
    // point to.
    if (bone < 0 || (end && !rig.bones[bone].segment)) return std::nullopt;
    return std::make_pair(end ? rig.bones[bone].segment->end : rig.bones[bone].position, bone);
}

// Both faces of the skin between neighbouring chains, each vertex rigid on its chain bone.
void writeMembrane(plat::Mesh& mesh, const AnimalType& type, const std::vector<std::vector<std::string>>& chains) {
    // All points are resolved before the first vertex is written, so a bad name leaves the mesh as
    // it was.
    std::vector<std::vector<std::pair<plat::Vec3, int>>> points;
    for (const auto& chain : chains) {
        points.emplace_back();
        for (const std::string& entry : chain) {
            auto p = chainPoint(type.rig, entry);
            if (!p) {
                reportBadAnimal(type.name + ": a membrane names no bone point " + entry);
                return;
            }
            points.back().push_back(*p);
        }
    }
    // Adds a new vertex at each call. No vertex is shared between quads or between the two faces
    // of a quad, so the opposite faces do not have to share shading.
    auto vertex = [&](const std::pair<plat::Vec3, int>& p) {
        mesh.positions.push_back(p.first);
        mesh.uvs.emplace_back(0.0f, 0.0f);
        plat::BoneWeights w;
        w.bones[0] = static_cast<std::uint16_t>(p.second);
        w.weights[0] = 1.0f;
        mesh.skin.push_back(w);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    };
    for (std::size_t c = 0; c + 1 < points.size(); ++c) {
        const auto& a = points[c];
        const auto& b = points[c + 1];
        // Runs to the end of the shorter chain: chains of 4 and 3 points give 2 quads and leave
        // the fourth point unused. A chain with fewer than two points gives none.
        for (std::size_t i = 0; i + 1 < std::min(a.size(), b.size()); ++i) {
            for (bool front : {true, false}) {
                // The corners go round the quad, and a braced list is evaluated from left to
                // right, so q[0] to q[3] follow that order. The back face below uses the same
                // corners with the winding reversed.
                const std::uint32_t q[4] = {vertex(a[i]), vertex(a[i + 1]), vertex(b[i + 1]), vertex(b[i])};
                if (front) mesh.indices.insert(mesh.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
                else mesh.indices.insert(mesh.indices.end(), {q[0], q[2], q[1], q[0], q[3], q[2]});
            }
        }
    }
}

// What the kind-specific build functions need to fill their controllers. The bones stand in rig
// order, and the renderer pointers refer to components attached to nodes of the template being
// built.
struct BuiltAnimal {
    Ref<Node> hip;
    std::vector<Ref<Node>> bones;
    plat::SkinnedRenderer* body = nullptr;
    plat::SkinnedRenderer* box = nullptr;
    std::map<std::string, Ref<Node>> groups;
};

// The body materials stand in slot order. An animal with membranes has two slots, the membranes'
// first.
struct AnimalLooks {
    std::vector<plat::Asset<plat::Material>> body;
    plat::Color box{0.6f, 0.6f, 0.62f, 1.0f};
};

BuiltAnimal buildAnimal(Ref<Node> root, const AnimalFile& file, const AnimalType& type, const AnimalLooks& looks) {
    const RigLayout& rig = type.rig;
    BuiltAnimal out;
    out.hip = Node::create("RootHip", root);
    // The turn sits on the hip alone, so the bones below keep the plain offsets of the file.
    out.hip->setLocalRotation(facing());
    std::vector<plat::Mat4> rest;
    for (const RigBone& bone : rig.bones) {
        // Reads the parent's node from those made so far, so a parent must stand before its
        // children in the rig.
        const Ref<Node> parent = bone.parent < 0 ? out.hip : out.bones[bone.parent];
        const plat::Vec3 parentAt = bone.parent < 0 ? plat::Vec3(0.0f) : rig.bones[bone.parent].position;
        Ref<Node> node = Node::create(bone.name, parent);
        // Rig positions are not relative to the parent: a parent at (1, 1, 0) and a bone at (1.5,
        // 1, 0) give the local position (0.5, 0, 0).
        node->setLocalPosition(bone.position - parentAt);
        out.bones.push_back(node);
        // The same place the node has at rest below the turned hip, so an unposed animal shows its
        // meshes undeformed.
        rest.push_back(glm::mat4_cast(facing()) * glm::translate(plat::Mat4(1.0f), bone.position));
    }
    MannequinMeshes meshes = buildMannequinMeshes(rig, {});
    appendMesh(*meshes.body, *meshes.joints);
    // Counted after the joints are merged in and before the membranes are added; this number is
    // the border between the two slots.
    const auto bodyIndices = static_cast<std::uint32_t>(meshes.body->indices.size());
    for (const auto& membrane : type.membranes) writeMembrane(*meshes.body, type, membrane);
    auto body = turned(*meshes.body, rest);
    // Membranes draw in slot 0 and the rest in slot 1, the order of a winged animal's materials.
    if (!type.membranes.empty()) {
        // With 900 body indices and 120 for the membranes, slot 0 covers 120 from index 900 and
        // slot 1 covers 900 from index 0.
        const auto total = static_cast<std::uint32_t>(body->indices.size());
        body->subMeshes = {{bodyIndices, total - bodyIndices}, {0, bodyIndices}};
    }
    out.body = &addSkinnedPart(root, "Body", body, out.bones, looks.body);
    addContactShadow(root, *body);

    const plat::Mat4 place = glm::mat4_cast(facing());
    auto boxMesh = skinnedMeshFor(rest);
    ShapeWriter boxWriter(*boxMesh);
    for (std::size_t i = 0; i < rig.bones.size(); ++i) {
        const auto& segment = rig.bones[i].segment;
        if (!segment) continue;
        // The box has one thickness along its length, the mean of both ends: radii 0.1 and 0.06
        // give 0.08. The segment's depth scales the other direction.
        const float r = 0.5f * (segment->radiusStart + segment->radiusEnd);
        boxWriter.write(boxBetween(segment->start, segment->end, r, r * segment->depth), place, static_cast<int>(i));
    }
    out.box = &addSkinnedPart(root, "BodyBox", boxMesh, out.bones, {flatMaterial("AnimalBox", looks.box)});
    // Starts hidden, beside the visible body; the controller gets a reference to it as
    // bodyRendererBox.
    out.box->node().setActive(false);

    std::map<int, plat::Asset<plat::Mesh>> picks;
    // Keyed by bone, so that the shapes of pick groups can be added below to the highlight the
    // bone already has.
    for (const HighlightMesh& h : meshes.highlights) picks[h.bone] = turned(*h.mesh, rest);
    for (const ShapeGroup& group : type.groups) {
        auto mesh = skinnedMeshFor(rest);
        ShapeWriter writer(*mesh);
        for (const Shape& shape : group.shapes) {
            const int bone = rig.find(shape.bone);
            if (bone < 0) {
                // Only the shape is dropped; the group keeps its other shapes and its node.
                reportBadAnimal(type.name + ": group " + group.name + " names no bone " + shape.bone);
                continue;
            }
            // A relative group gives its shapes from the bone's rest position, the others from the
            // rig's origin. Both are turned to the object's frame.
            const plat::Mat4 at =
                group.relative ? place * glm::translate(plat::Mat4(1.0f), rig.bones[bone].position) : place;
            writer.write(shape, at, bone);
            // Shapes of a pick group also go into the highlight of the owning bone, so they belong
            // to that bone's pick part. A negative owner means that no highlight takes them.
            const int owner = highlightOwner(rig, bone);
            if (!group.pick || owner < 0) continue;
            auto& pick = picks[owner];
            // The owner may have no highlight mesh of its own; its entry was just created empty
            // and is filled before use.
            if (!pick) pick = skinnedMeshFor(rest);
            // Written a little larger than the visible shape, by the rig's highlight inflation.
            ShapeWriter(*pick).write(shape, at, bone, rig.detail.highlightInflate);
        }
        // Made for each group, even one whose shapes were all dropped, because groupNodes looks
        // every group up by name and expects to find it.
        auto& renderer =
            addSkinnedPart(root, group.name, mesh, out.bones, {flatMaterial(type.name + "_" + group.name, group.color)});
        out.groups[group.name] = renderer.nodeRef();
    }
    for (const auto& [bone, mesh] : picks) {
        const std::string& name = rig.bones[bone].name;
        // An explicit highlight key from the file wins; otherwise the bone's name without its
        // first highlightStart characters is used. With a start of 5, "Bone_Head" gives "Head",
        // while a name of 5 characters or fewer stays whole.
        auto key = type.highlightKeys.find(name);
        const std::string tail = name.size() > file.highlightStart ? name.substr(file.highlightStart) : name;
        addHighlightPart(root, out.hip, key != type.highlightKeys.end() ? key->second : tail, mesh, out.bones);
    }
    // A rig may have several bones without a parent, so they are gathered instead of taking the
    // first bone.
    std::vector<Ref<Node>> roots;
    for (std::size_t i = 0; i < rig.bones.size(); ++i)
        if (rig.bones[i].parent < 0) roots.push_back(out.bones[i]);
    attachRestAnimation(*root.get(), out.bones, roots);
    return out;
}

// A missing or unreadable colour gives a middle grey instead of failing the build.
plat::Asset<plat::Material> colouredMaterial(const std::string& name, const Json& entry, const char* key) {
    return flatMaterial(name, colorOf(entry.value(key, Json())).value_or(plat::Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

// A body texture: the coat colour with soft dapples, or its wire-frame look (dark grid lines).
plat::Asset<plat::Texture> coatTexture(plat::Color coat, bool wire) {
    constexpr int kSide = 64;
    plat::Image img(kSide, kSide, plat::PixelFormat::Rgb24);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The factor stays between 0.88 and 1, so dapples only darken the coat and no channel
            // rises above the given colour.
            const float dapple = 0.94f + 0.06f * std::sin(x * 0.7f) * std::cos(y * 0.9f);
            plat::Color c{coat.r * dapple, coat.g * dapple, coat.b * dapple, 1.0f};
            // Each eighth pixel row and column is a line, giving 8 cells along a side of 64. The
            // lines replace the coat colour, dapples included.
            if (wire && (x % 8 == 0 || y % 8 == 0)) c = {0.1f, 0.35f, 0.3f, 1.0f};
            img.setPixel(x, y, c);
        }
    return plat::Texture::fromImage(img, true);
}

// Picks the nodes whose group carries exactly this equip word, in the order of the file. A group
// with another word ends up in no list and simply stays visible as built.
std::vector<Ref<Node>> groupNodes(const BuiltAnimal& built, const AnimalType& type, const std::string& equip) {
    std::vector<Ref<Node>> out;
    for (const ShapeGroup& group : type.groups)
        if (group.equip == equip) out.push_back(built.groups.at(group.name));
    return out;
}

}  // namespace

// Returns the first match as a pointer into types, so it holds only while that list is left
// unchanged.
const AnimalType* AnimalFile::find(int type) const {
    for (const AnimalType& t : types)
        if (t.type == type) return &t;
    return nullptr;
}

namespace {

std::optional<AnimalFile> readAnimalFile(std::string_view jsonText) {
    // Bad syntax gives a discarded value here, but a field of the wrong type further down still
    // throws. Callers therefore go through parseAnimalFile, which catches that.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("types") || !root["types"].is_array() ||
        !root.contains("skeletons") || !root["skeletons"].is_object()) {
        reportBadAnimal("not a JSON object with skeletons and a list of types");
        return std::nullopt;
    }
    const Json sidesJson = root.value("sides", Json::array({"L_", "R_"}));
    if (!sidesJson.is_array() || sidesJson.size() != 2 || !sidesJson[0].is_string() || !sidesJson[1].is_string()) {
        reportBadAnimal("the sides are not a pair of names");
        return std::nullopt;
    }
    const Sides sides{sidesJson[0].get<std::string>(), sidesJson[1].get<std::string>()};
    AnimalFile out;
    // Without this field the start is 0 and highlights carry the full bone names.
    out.highlightStart = root.value("highlightStart", 0u);
    for (const Json& t : root["types"]) {
        auto type = parseType(t, root["skeletons"], sides);
        // One bad type rejects the whole file, so an AnimalFile never holds part of its types.
        if (!type) return std::nullopt;
        out.types.push_back(std::move(*type));
    }
    return out;
}

}  // namespace

plat::Asset<plat::Template> buildHorse(const AnimalFile& file, const AnimalType& type) {
    plat::TemplateBuilder builder(type.name);
    const Ref<Node> root = builder.root();
    auto& horse = root->attach<gestoHorseController>();
    horse.horseID = type.type;
    // Each coat adds one texture to both lists, so the same index means the same coat in the plain
    // and the wire look.
    for (const Json& coat : type.colours) {
        const plat::Color c = colorOf(coat.value("coat", Json())).value_or(plat::Color{0.5f, 0.4f, 0.3f, 1.0f});
        horse.myBodyTexture.push_back(coatTexture(c, false));
        horse.myBodyTextureWire.push_back(coatTexture(c, true));
    }
    // Checked before front() is used below; a horse without a coat is not built.
    if (horse.myBodyTexture.empty()) {
        reportBadAnimal(type.name + " has no colours");
        return nullptr;
    }
    // White, so that the coat texture shows in its own colours.
    auto body = flatMaterial(type.name + "_Body", {1.0f, 1.0f, 1.0f, 1.0f});
    body->set("_MainTex", horse.myBodyTexture.front());
    const BuiltAnimal built = buildAnimal(root, file, type, {{body}});
    horse.RootHip = built.hip;
    horse.bodyRenderer = plat::refOf(built.body);
    horse.bodyRendererBox = plat::refOf(built.box);
    // These three words are the whole vocabulary of "equip" for a horse.
    horse.groupEquipBody = groupNodes(built, type, "body");
    horse.groupEquipHead = groupNodes(built, type, "head");
    horse.groupEquipETC = groupNodes(built, type, "etc");
    return builder.freeze();
}

plat::Asset<plat::Template> buildDragon(const AnimalFile& file, const AnimalType& type) {
    plat::TemplateBuilder builder(type.name);
    const Ref<Node> root = builder.root();
    auto& dragon = root->attach<GestoDragonController>();
    dragon.dragonID = type.type;
    // Both lists grow together, so one colour index picks a matching body and wing.
    for (std::size_t i = 0; i < type.colours.size(); ++i) {
        const std::string n = type.name + "_" + std::to_string(i);
        dragon.baseMaterials.push_back(colouredMaterial(n + "_Body", type.colours[i], "body"));
        dragon.baseMaterials_Wing.push_back(colouredMaterial(n + "_Wing", type.colours[i], "wing"));
    }
    if (dragon.baseMaterials.empty()) {
        reportBadAnimal(type.name + " has no colours");
        return nullptr;
    }
    // The wing material comes first because the membranes draw in slot 0. The renderer gets
    // copies, so a change to the worn material does not reach the controller's base list.
    const BuiltAnimal built =
        buildAnimal(root, file, type, {{plat::Material::copyOf(dragon.baseMaterials_Wing.front()),
                                        plat::Material::copyOf(dragon.baseMaterials.front())}});
    dragon.RootHip = built.hip;
    dragon.bodyRenderer = plat::refOf(built.body);
    dragon.bodyRendererBox = plat::refOf(built.box);
    return builder.freeze();
}

plat::Asset<plat::Template> buildDinosaur(const AnimalFile& file, const AnimalType& type) {
    plat::TemplateBuilder builder(type.name);
    const Ref<Node> root = builder.root();
    auto& dino = root->attach<GestoDinoController>();
    dino.dinoTypeID = type.type;
    // A file that names no pelvis leaves the controller's own default in place.
    if (!type.pelvis.empty()) dino.PelvisName = type.pelvis;
    for (std::size_t i = 0; i < type.colours.size(); ++i) {
        const Json& entry = type.colours[i];
        auto m = colouredMaterial(type.name + "_" + std::to_string(i), entry, "body");
        // The belly, stripes and eyes each fall back to the main colour, so an entry with just
        // "body" gives an animal of one colour.
        m->set("_Color2", colorOf(entry.value("belly", Json())).value_or(m->color("_Color")));
        m->set("_Color3", colorOf(entry.value("stripes", Json())).value_or(m->color("_Color")));
        m->set("_Color4", colorOf(entry.value("eyes", Json())).value_or(m->color("_Color")));
        dino.baseMaterials.push_back(m);
    }
    if (dino.baseMaterials.empty()) {
        reportBadAnimal(type.name + " has no colours");
        return nullptr;
    }
    // One material is enough here, and it is a copy, so the controller's base list keeps the
    // colours of the file.
    const BuiltAnimal built = buildAnimal(root, file, type, {{plat::Material::copyOf(dino.baseMaterials.front())}});
    dino.RootHip = built.hip;
    dino.bodyRenderer = plat::refOf(built.body);
    dino.bodyRendererBox = plat::refOf(built.box);
    return builder.freeze();
}

// A negative type asks for the first entry of the file, which suits files with a single animal;
// any other number must match an entry. Null covers both an unreadable file and an unknown type.
const AnimalType* shippedAnimal(const std::string& file, int type) {
    const AnimalFile* f = shippedFile(file.c_str());
    if (!f || f->types.empty()) return nullptr;
    return type < 0 ? &f->types.front() : f->find(type);
}

// Builds the first type of the shipped file, and returns null when the file cannot be read or
// lists no type.
plat::Asset<plat::Template> buildHorse() {
    const AnimalFile* file = shippedFile("rigs/horse.json");
    const AnimalType* type = file && !file->types.empty() ? &file->types.front() : nullptr;
    return type ? buildHorse(*file, *type) : nullptr;
}

plat::Asset<plat::Template> buildDragon() {
    const AnimalFile* file = shippedFile("rigs/dragon.json");
    const AnimalType* type = file && !file->types.empty() ? &file->types.front() : nullptr;
    return type ? buildDragon(*file, *type) : nullptr;
}

// Takes the type number of the file, not a position in its list; dinosaurTypes gives the valid
// numbers.
plat::Asset<plat::Template> buildDinosaur(int type) {
    const AnimalFile* file = shippedFile("rigs/dinosaurs.json");
    const AnimalType* entry = file ? file->find(type) : nullptr;
    return entry ? buildDinosaur(*file, *entry) : nullptr;
}

// Follows the order of the file, and is empty when the file cannot be read.
std::vector<int> dinosaurTypes() {
    std::vector<int> out;
    if (const AnimalFile* file = shippedFile("rigs/dinosaurs.json"))
        for (const AnimalType& t : file->types) out.push_back(t.type);
    return out;
}

std::optional<AnimalFile> parseAnimalFile(std::string_view jsonText) {
    // A field of the wrong type makes the JSON reader throw; that is a malformed file like any other.
    try {
        return readAnimalFile(jsonText);
    } catch (const nlohmann::json::exception& e) {
        reportBadAnimal(e.what());
        return std::nullopt;
    }
}

}  // namespace content
