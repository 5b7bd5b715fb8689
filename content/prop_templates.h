// prop_templates.h: every free prop of the props picker, built from data/props/props.json.
//
// A prop template: the prop component on the root (a version 2 prop with its own colour table and
// selection material), a mesh collider on the root covering the whole prop, the "Main" renderer
// for the shapes that take the colour, and one renderer per fixed-colour role.
//
//   auto chair = content::buildProp(0, 1);                  // category 0, prop number 1
//   std::string path = content::propPath(4, 12);            // where the manager loads it from
#pragma once

#include "content/shape_mesh.h"
#include "platform/handle.h"
#include "platform/scene.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct PropModel {
    std::vector<Shape> shapes;
    plat::Vec3 scale{1.0f};
    std::vector<plat::Color> colours;  // the prop's colour table
};

struct PropCategory {
    int category = 0;
    std::string path;  // "{0:00}" stands for the prop number
    std::vector<PropModel> props;  // prop number i is entry i - 1
};

struct PropCatalogue {
    std::map<std::string, plat::Color> roles;
    plat::Color highlight{0.08235294f, 1.0f, 0.9254902f, 1.0f};
    std::vector<PropCategory> categories;

    const PropModel* find(int category, int number) const;
};

// None, with one log line, for a malformed catalogue.
std::optional<PropCatalogue> parsePropCatalogue(std::string_view jsonText);
// The shipped catalogue; none when data/ is broken.
const PropCatalogue* propCatalogue();

// The resource path of a prop, "" for a prop the catalogue does not have.
std::string propPath(int category, int number);
plat::Asset<plat::Template> buildProp(int category, int number);
plat::Asset<plat::Template> buildProp(const PropCatalogue& catalogue, int category, int number);

}  // namespace content
