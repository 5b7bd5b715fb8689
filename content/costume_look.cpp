#include "content/costume_look.h"

#include "content/data_files.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

namespace content {
namespace {

using nlohmann::json;

struct Malformed {
    std::string what;
};

float number(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw Malformed{std::string("'") + key + "' is not a number"};
    return it->get<float>();
}

bool flag(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) throw Malformed{std::string("'") + key + "' is not true or false"};
    return it->get<bool>();
}

CostumeLayer layerOf(const json& j) {
    auto it = j.find("slot");
    if (it != j.end() && *it == 1) return CostumeLayer::Costume;
    if (it != j.end() && *it == 2) return CostumeLayer::Costume2;
    if (it != j.end() && *it == "suit") return CostumeLayer::Suit;
    throw Malformed{"a piece's 'slot' is not 1, 2 or \"suit\""};
}

std::string rightTwin(const std::string& bone) { return bone.rfind("Left", 0) == 0 ? "Right" + bone.substr(4) : std::string(); }

CostumePiece pieceOf(const json& j) {
    if (!j.is_object()) throw Malformed{"a piece is not an object"};
    CostumePiece p;
    p.layer = layerOf(j);
    auto bones = j.find("bones");
    if (bones == j.end() || !bones->is_array() || bones->empty()) throw Malformed{"a piece names no bones"};
    const bool mirror = flag(j, "mirror", false);
    for (const json& b : *bones) {
        if (!b.is_string()) throw Malformed{"a bone name is not text"};
        p.bones.push_back(b.get<std::string>());
        if (mirror && !rightTwin(p.bones.back()).empty()) p.bones.push_back(rightTwin(p.bones.back()));
    }
    p.from = number(j, "from", 0.0f);
    p.to = number(j, "to", 1.0f);
    if (!(p.from >= 0.0f && p.from < p.to && p.to <= 1.0f)) throw Malformed{"a piece's 'from' and 'to' are not 0 <= from < to <= 1"};
    p.grow = number(j, "grow", p.grow);
    if (!(p.grow >= 1.0f && p.grow <= 3.0f)) throw Malformed{"a piece's 'grow' is not between 1 and 3"};
    const float plates = number(j, "plates", 0.0f);
    if (plates < 0.0f || plates > 12.0f) throw Malformed{"a piece's 'plates' is not between 0 and 12"};
    p.plates = static_cast<int>(plates);
    p.flare = number(j, "flare", 0.0f);
    p.hides = flag(j, "hides", p.plates == 0);
    return p;
}

}  // namespace

std::optional<std::vector<CostumeLook>> parseCostumeLooks(std::string_view jsonText) {
    const json root = json::parse(jsonText, nullptr, false);
    try {
        auto list = root.is_object() ? root.find("looks") : root.end();
        if (root.is_discarded() || list == root.end() || !list->is_array()) throw Malformed{"no list of looks"};
        std::vector<CostumeLook> out;
        for (const json& l : *list) {
            auto type = l.is_object() ? l.find("type") : l.end();
            if (type == l.end() || !type->is_number_integer()) throw Malformed{"a look has no figure type"};
            CostumeLook look;
            look.type = type->get<int>();
            look.skeleton = flag(l, "skeleton", false);
            if (auto pieces = l.find("pieces"); pieces != l.end()) {
                if (!pieces->is_array()) throw Malformed{"a look's pieces are not a list"};
                for (const json& p : *pieces) look.pieces.push_back(pieceOf(p));
            }
            out.push_back(std::move(look));
        }
        return out;
    } catch (const Malformed& m) {
        plat::log::error("Content", "costume looks: " + m.what);
        return std::nullopt;
    }
}

const CostumeLook* costumeLook(int type) {
    static const std::optional<std::vector<CostumeLook>> looks = []() -> std::optional<std::vector<CostumeLook>> {
        const auto text = readDataFile("figures/costume_looks.json");
        return text ? parseCostumeLooks(*text) : std::nullopt;
    }();
    if (!looks) return nullptr;
    for (const CostumeLook& look : *looks)
        if (look.type == type) return &look;
    return nullptr;
}

}  // namespace content
