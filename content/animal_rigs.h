// animal_rigs.h: the horse, dragon and dinosaur templates, built from data/rigs.
//
// An animal file holds skeletons in the mannequin format (rig_description.h) and the types made
// from them. The skeleton is written facing +X with its left side at +Z, so that a joint's local
// Z axis runs across the body (the axis the rigs' mirror reflects); "mirror" on a bone copies its
// subtree to the other side, the file's "sides" pair naming the sides. A type gives the template
// name, the skeleton, optional proportions (a body family), shape groups on bones (armour,
// stirrups, horns, wing membranes ...) and its colour table.
//
// The template: the rig component on the root, "RootHip" turned so the animal faces +Z, one node
// per bone (every bone is a joint), the skinned body, its box body, one skinned renderer per shape
// group and a hidden highlight part per posable part.
//
//   plat::Asset<plat::Template> horse = content::buildHorse();
//   plat::Asset<plat::Template> rex = content::buildDinosaur(1);
#pragma once

#include "content/rig_description.h"
#include "content/shape_mesh.h"
#include "platform/handle.h"
#include "platform/scene.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct ShapeGroup {
    std::string name;
    plat::Color color{0.5f, 0.5f, 0.5f, 1.0f};
    std::string equip;  // horse armour group: "body", "head" or "etc"
    bool pick = false;  // the shapes also belong to their bone's highlight part
    bool relative = false;  // shape positions are offsets from their bone
    std::vector<Shape> shapes;
};

struct AnimalType {
    int type = 0;
    std::string name;
    RigLayout rig;  // shaped and standing on the ground
    std::map<std::string, std::string> highlightKeys;  // bone -> key, where it is not the bone's name
    std::vector<ShapeGroup> groups;
    // Skins between chains of bone points ("Bone" its position, "Bone>" the end of its segment).
    std::vector<std::vector<std::vector<std::string>>> membranes;
    nlohmann::json colours;  // the kind's colour table, read by its builder
    std::string pelvis;
};

struct AnimalFile {
    std::size_t highlightStart = 0;  // where highlight keys start in a joint's name
    std::vector<AnimalType> types;

    const AnimalType* find(int type) const;
};

// None, with one log line, for a malformed file.
std::optional<AnimalFile> parseAnimalFile(std::string_view jsonText);

// The shipped templates; none for an unknown type or when data/ is broken.
plat::Asset<plat::Template> buildHorse();
plat::Asset<plat::Template> buildDragon();
plat::Asset<plat::Template> buildDinosaur(int type);
// The same from explicit descriptions (tests build small rigs).
plat::Asset<plat::Template> buildHorse(const AnimalFile& file, const AnimalType& type);
plat::Asset<plat::Template> buildDragon(const AnimalFile& file, const AnimalType& type);
plat::Asset<plat::Template> buildDinosaur(const AnimalFile& file, const AnimalType& type);

// A shipped animal type of a rig file under data/ ("rigs/horse.json"); -1 is the file's first type.
// None when the file is broken or lacks the type.
const AnimalType* shippedAnimal(const std::string& file, int type);

// The dinosaur types the shipped file describes, in order.
std::vector<int> dinosaurTypes();

}  // namespace content
