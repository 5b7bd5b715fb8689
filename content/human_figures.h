// human_figures.h: the human figure templates, built from data/rigs and data/figures.
//
// One builder makes every figure type: the skeleton of data/rigs/human_skeleton.json shaped by the
// type's body family, pose joints "Rot_" + bone over their real bones, the hand, forearm, head and
// eye parts, a skinned body (with a suit on dressed figures; costume figures wear their look of
// costume_look.h in the body's costume slots and the suit), darker joint balls, and one hidden
// "highlight_" part per pose joint on layer 30 with a mesh collider, all under a gestoModelController.
//
//   auto tmpl = content::buildHumanFigure(9, true);     // type 9, dressed
//   auto figure = plat::instantiate(tmpl);
//
// Each type is reachable by the resource paths of humanFigurePaths(); registerHumanFigures()
// hands each path with its builder to a sink (template_sink.h).
#pragma once

#include "content/rig_description.h"
#include "content/template_sink.h"
#include "platform/handle.h"
#include "platform/scene.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct HumanFigureType {
    int type = 0;
    int family = 0;
    std::string name;      // template name
    bool undressed = false;  // also comes undressed
    std::string folder;    // pack folder; empty for the built-in folders
};

struct HumanFigureCatalogue {
    std::string undressedFolder;
    std::string dressedFolder;
    std::set<std::string> suitGroups;
    std::vector<HumanFigureType> types;

    const HumanFigureType* find(int type) const;
};

struct HumanFigurePath {
    std::string path;
    bool dressed = true;
};

std::optional<HumanFigureCatalogue> parseHumanFigureCatalogue(std::string_view jsonText);

// The shipped catalogue, skeleton and families (read from data/ once); none when data/ is broken.
const HumanFigureCatalogue* humanFigureCatalogue();

// The rest layout of a body family, shaped and standing on the ground; none for an unknown family
// or when data/ is broken (the pose library reads its finger joints).
std::optional<RigLayout> humanFamilyRig(int family);

// The resource paths of a type: its undressed and dressed variants for the built-in folders, its
// pack folder otherwise. Empty for an unknown type.
std::vector<HumanFigurePath> humanFigurePaths(int type);

// The rest layout of a type's body, standing on the ground; none for an unknown type.
std::optional<RigLayout> humanRigLayout(int type);

struct HumanFigureOptions {
    bool dressed = true;
    // A preset figure only holds a pose: it carries its joint lists in the template.
    bool preset = false;
};

// The template of a figure type; none for an unknown type or when data/ is broken.
plat::Asset<plat::Template> buildHumanFigure(int type, HumanFigureOptions options = {});
// The same from an explicit layout (tests build small rigs).
plat::Asset<plat::Template> buildHumanFigure(const RigLayout& rig, const std::string& name,
                                             const std::set<std::string>& suitGroups, HumanFigureOptions options,
                                             int modelID = 0);

// Every resource path of every built-in figure type with the builder of that variant (the armour
// figures ship in their pack, pack_content.h).
void registerHumanFigures(const TemplateSink& add);

}  // namespace content
