/*
 * Turns the JSON prop catalogue into checked data and builds a scene template from one of its
 * entries. Text enters through parsePropCatalogue, which resolves the names of shape kinds and
 * palettes, so a finished catalogue holds complete models and a faulty entry yields no catalogue.
 * propCatalogue parses the shipped file on first use and keeps the result, which propPath and the
 * two-argument buildProp share. The three-argument buildProp works on the catalogue it is handed:
 * it sorts the shapes into one mesh per role, then hangs a renderer for each mesh under the root.
 */
#include "content/prop_templates.h"

#include "content/data_files.h"
#include "content/rig_parts.h"
#include "figures/gesto_prop_controller.h"
#include "platform/log.h"
#include "platform/physics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace content {
namespace {

using Json = nlohmann::json;

constexpr const char* kMainRole = "main";

void reportBadProp(const std::string& what) { plat::log::error("Content", "prop catalogue: " + what); }

// An empty list counts as malformed, as does a single unreadable entry. A parsed model therefore
// has at least one colour, which buildProp needs when it takes the front of the material table.
std::optional<std::vector<plat::Color>> colourList(const Json& list) {
    if (!list.is_array() || list.empty()) return std::nullopt;
    std::vector<plat::Color> out;
    for (const Json& c : list) {
        auto colour = colorOf(c);
        if (!colour) return std::nullopt;
        out.push_back(*colour);
    }
    return out;
}

// Replaces the first "{0:00}", six characters long, with the number padded to two digits: 7 gives
// "07" and 123 stays "123". A pattern without the placeholder comes back unchanged.
std::string numbered(const std::string& pattern, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", number);
    std::string out = pattern;
    if (auto at = out.find("{0:00}"); at != std::string::npos) out.replace(at, 6, digits);
    return out;
}

std::optional<PropModel> parseModel(const Json& p, const Json& kinds, const Json& palettes, const std::string& what) {
    if (!p.is_object()) return std::nullopt;
    Json shapes = p.value("shapes", Json());
    // Shapes written on the prop itself win; the kinds table is consulted just when they are
    // absent or null.
    if (shapes.is_null()) {
        auto kind = kinds.find(p.value("kind", std::string()));
        if (kind == kinds.end()) {
            reportBadProp(what + " names no kind of the kinds table");
            return std::nullopt;
        }
        shapes = *kind;
    }
    PropModel out;
    auto parsed = parseShapes(shapes, "the shapes of " + what);
    if (!parsed) return std::nullopt;
    out.shapes = *parsed;
    // buildProp sets myRenderer from the "main" mesh, so a model without such a shape would leave
    // that reference unset. A shape with no role counts as main in both places.
    const bool coloured = std::any_of(out.shapes.begin(), out.shapes.end(),
                                      [](const Shape& s) { return s.role.empty() || s.role == kMainRole; });
    if (!coloured) {
        reportBadProp(what + " has no shape that takes its colour (role \"main\")");
        return std::nullopt;
    }
    if (auto scale = p.find("scale"); scale != p.end()) {
        auto s = colorOf(*scale);
        if (!s || scale->size() != 3) {
            reportBadProp(what + " has a scale that is not three numbers");
            return std::nullopt;
        }
        out.scale = {s->r, s->g, s->b};
    }
    auto palette = palettes.find(p.value("palette", std::string()));
    auto colours = palette == palettes.end() ? std::nullopt : colourList(*palette);
    if (!colours) {
        reportBadProp(what + " names no colour table");
        return std::nullopt;
    }
    out.colours = *colours;
    return out;
}

}  // namespace

// Prop numbers start at 1: with 12 props, 1 returns entry 0, 12 returns entry 11, and 0 or 13
// returns null. The pointer refers into the catalogue and lasts as long as its lists stay
// unchanged.
const PropModel* PropCatalogue::find(int category, int number) const {
    for (const PropCategory& c : categories)
        if (c.category == category && number >= 1 && number <= static_cast<int>(c.props.size()))
            return &c.props[number - 1];
    return nullptr;
}

namespace {

std::optional<PropCatalogue> readPropCatalogue(std::string_view jsonText) {
    // With exceptions switched off, broken text gives a discarded value, which the next test
    // catches. The value() calls further down can still throw on a wrong type; parsePropCatalogue
    // turns that into none.
    const Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("categories") || !root["categories"].is_array()) {
        reportBadProp("not a JSON object with a list of categories");
        return std::nullopt;
    }
    PropCatalogue out;
    const Json roles = root.value("roles", Json::object());
    for (const auto& [role, colour] : roles.items()) {
        auto c = colorOf(colour);
        if (!c) {
            reportBadProp("role " + role + " has no colour");
            return std::nullopt;
        }
        out.roles[role] = *c;
    }
    out.highlight = colorOf(root.value("highlight", Json())).value_or(out.highlight);
    const Json kinds = root.value("kinds", Json::object());
    const Json palettes = root.value("palettes", Json::object());
    for (const Json& c : root["categories"]) {
        PropCategory category;
        category.category = c.is_object() ? c.value("category", -1) : -1;
        category.path = c.is_object() ? c.value("path", std::string()) : std::string();
        if (category.category < 0 || category.path.find("{0:00}") == std::string::npos) {
            reportBadProp("a category lacks its number or its path with {0:00}");
            return std::nullopt;
        }
        for (const Json& p : c.value("props", Json::array())) {
            // The prop's number is its position in the list, counted from 1, so inserting an entry
            // renumbers the ones after it.
            const std::string what = numbered(category.path, static_cast<int>(category.props.size()) + 1);
            auto model = parseModel(p, kinds, palettes, what);
            if (!model) return std::nullopt;
            category.props.push_back(*model);
        }
        out.categories.push_back(category);
    }
    return out;
}

}  // namespace

const PropCatalogue* propCatalogue() {
    // A static local is initialised once, even with several threads calling, and keeps a failure
    // too: a missing or malformed file is not read again.
    static const std::optional<PropCatalogue> catalogue = []() -> std::optional<PropCatalogue> {
        auto text = readDataFile("props/props.json");
        return text ? parsePropCatalogue(*text) : std::nullopt;
    }();
    return catalogue ? &*catalogue : nullptr;
}

std::string propPath(int category, int number) {
    const PropCatalogue* catalogue = propCatalogue();
    if (!catalogue || !catalogue->find(category, number)) return {};
    for (const PropCategory& c : catalogue->categories)
        if (c.category == category) return numbered(c.path, number);
    return {};
}

plat::Asset<plat::Template> buildProp(const PropCatalogue& catalogue, int category, int number) {
    const PropModel* model = catalogue.find(category, number);
    if (!model) return nullptr;
    std::string path;
    for (const PropCategory& c : catalogue.categories)
        if (c.category == category) path = numbered(c.path, number);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path becomes
    // the name. A path ending in "/chair07" gives "chair07".
    const std::string name = path.substr(path.find_last_of('/') + 1);

    std::map<std::string, plat::Asset<plat::Mesh>> roles;
    auto whole = plat::Mesh::create();
    const plat::Mat4 place = glm::scale(plat::Mat4(1.0f), model->scale);
    for (const Shape& shape : model->shapes) {
        // Each shape is written twice: into the mesh of its role, which gets drawn, and into the
        // whole, which feeds the hit shape and the contact shadow. The scale travels in the
        // matrix, so no node is scaled here.
        auto& mesh = roles[shape.role.empty() ? std::string(kMainRole) : shape.role];
        if (!mesh) mesh = plat::Mesh::create();
        ShapeWriter(*mesh).write(shape, place);
        ShapeWriter(*whole).write(shape, place);
    }
    plat::TemplateBuilder builder(name);
    const plat::Ref<plat::Node> root = builder.root();
    auto& prop = root->attach<gestoPropController>();
    prop.PropVersion = 2;
    prop.propCategory = category;
    prop.propID = number;
    for (std::size_t i = 0; i < model->colours.size(); ++i)
        prop.myMaterialTable.push_back(flatMaterial(name + "_" + std::to_string(i), model->colours[i]));
    prop.myHighlightMaterial = flatMaterial(name + "_Selected", catalogue.highlight);
    root->attach<plat::HitShape>().setMesh(whole);
    addContactShadow(root, *whole);
    for (const auto& [role, mesh] : roles) {
        mesh->recalculateNormals();
        const bool main = role == kMainRole;
        // A fixed role needs a colour in the catalogue; without one the half-built template is
        // dropped and the caller gets null. This is checked here, not while parsing.
        auto colour = catalogue.roles.find(role);
        if (!main && colour == catalogue.roles.end()) {
            reportBadProp(name + ": no colour for role " + role);
            return nullptr;
        }
        auto& renderer = plat::Node::create(main ? "Main" : role, root)->attach<plat::Renderer>();
        renderer.setMesh(mesh);
        renderer.setMaterialCount(1);
        renderer.setMaterialAsset(0, main ? plat::Material::copyOf(prop.myMaterialTable.front())
                                          : flatMaterial(name + "_" + role, colour->second));
        if (main) prop.myRenderer = plat::refOf(renderer);
    }
    return builder.freeze();
}

plat::Asset<plat::Template> buildProp(int category, int number) {
    const PropCatalogue* catalogue = propCatalogue();
    return catalogue ? buildProp(*catalogue, category, number) : nullptr;
}

std::optional<PropCatalogue> parsePropCatalogue(std::string_view jsonText) {
    // A field of the wrong type makes the JSON reader throw; that is a malformed file like any other.
    try {
        return readPropCatalogue(jsonText);
    } catch (const nlohmann::json::exception& e) {
        reportBadProp(e.what());
        return std::nullopt;
    }
}

}  // namespace content
