/*
 * Turns the costume JSON into CostumeLook values and answers lookups by figure type.
 * parseCostumeLooks walks the looks, pieceOf and colourSet check and convert their parts, and
 * small readers supply fallbacks for absent keys. A value that breaks a rule throws Malformed,
 * which is caught in parseCostumeLooks, so one bad piece rejects the whole text. costumeLook
 * parses the data file on its first call and searches that cached result from then on.
 */
#include "content/costume_look.h"

#include "content/data_files.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace content {
namespace {

using nlohmann::json;

// Carries the reason for a rejection up to parseCostumeLooks, which logs it; it does not leave
// this source file.
struct Malformed {
    std::string what;
};

// The fallback applies only to an absent key; a key present with null or text is an error.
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

// The slot is required and mixes types: the numbers 1 and 2, or the text "suit". Numbers written
// as text, such as "1", are refused.
CostumeLayer layerOf(const json& j) {
    auto it = j.find("slot");
    if (it != j.end() && *it == 1) return CostumeLayer::Costume;
    if (it != j.end() && *it == 2) return CostumeLayer::Costume2;
    if (it != j.end() && *it == "suit") return CostumeLayer::Suit;
    throw Malformed{"a piece's 'slot' is not 1, 2 or \"suit\""};
}

// "LeftArm" gives "RightArm"; a name without the "Left" prefix gives an empty string, which tells
// the caller there is no twin.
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
        // The twin directly follows its left bone. Bones without a twin stay single, so a mirrored
        // piece may also list central bones.
        if (mirror && !rightTwin(p.bones.back()).empty()) p.bones.push_back(rightTwin(p.bones.back()));
    }
    p.from = number(j, "from", 0.0f);
    p.to = number(j, "to", 1.0f);
    // A piece needs some length: -0.3 to 0.5 passes, 0.5 to 0.5 does not.
    if (!(p.from >= -1.0f && p.from < p.to && p.to <= 1.0f)) throw Malformed{"a piece's 'from' and 'to' are not -1 <= from < to <= 1"};
    p.grow = number(j, "grow", p.grow);
    if (!(p.grow >= 1.0f && p.grow <= 3.0f)) throw Malformed{"a piece's 'grow' is not between 1 and 3"};
    const float plates = number(j, "plates", 0.0f);
    if (plates < 0.0f || plates > 12.0f) throw Malformed{"a piece's 'plates' is not between 0 and 12"};
    // Fractions are cut off, so 2.5 becomes 2 plates and 0.5 becomes 0, which is cloth.
    p.plates = static_cast<int>(plates);
    p.flare = number(j, "flare", 0.0f);
    // The default depends on the plate count just stored: cloth hides the skin, plates leave it
    // drawn. An explicit "hides" overrides either.
    p.hides = flag(j, "hides", p.plates == 0);
    p.rim = flag(j, "rim", false);
    const float colour = number(j, "colour", 0.0f);
    // The range is tested before the cast, so only small values are converted; 1.5 then fails
    // because it differs from 1.
    if (colour < 0.0f || colour > 3.0f || colour != static_cast<float>(static_cast<int>(colour)))
        throw Malformed{"a piece's 'colour' is not 0, 1, 2 or 3"};
    p.colour = static_cast<int>(colour);
    p.tilt = number(j, "tilt", 0.0f);
    if (std::abs(p.tilt) > 1.0f) throw Malformed{"a piece's 'tilt' is not between -1 and 1"};
    if (auto shift = j.find("shift"); shift != j.end()) {
        if (!shift->is_array() || shift->size() != 3) throw Malformed{"a piece's 'shift' is not three numbers"};
        for (int i = 0; i < 3; ++i) {
            const json& v = (*shift)[static_cast<std::size_t>(i)];
            if (!v.is_number() || std::abs(v.get<float>()) > 0.2f) throw Malformed{"a piece's 'shift' is not three numbers within 0.2"};
            p.shift[i] = v.get<float>();
        }
    }
    return p;
}

// Anything but text becomes an empty string and fails the length test. For "#ff8000" the pairs at
// 1, 3 and 5 give 255, 128 and 0.
plat::Color colourOf(const json& j) {
    const std::string text = j.is_string() ? j.get<std::string>() : std::string();
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw Malformed{"'" + text + "' is not a colour #rrggbb"};
    // The digits were checked above, so stoi cannot throw here.
    const auto byte = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16); };
    return plat::Color::fromBytes(byte(1), byte(3), byte(5));
}

// A slot's colour set: four colours, or none when the look leaves the slot's own.
std::vector<plat::Color> colourSet(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    if (!it->is_array() || it->size() != 4) throw Malformed{std::string("'") + key + "' is not a list of four colours"};
    std::vector<plat::Color> out;
    for (const json& c : *it) out.push_back(colourOf(c));
    return out;
}

}  // namespace

// Exceptions are switched off in the parser, so broken JSON comes back as a discarded value and
// takes the same error path as a missing list.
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
            look.shine = flag(l, "shine", false);
            look.colours = colourSet(l, "colours");
            look.colours2 = colourSet(l, "colours2");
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

// Index 0 is the set's first colour, so a look using only that one, or having no pieces, returns
// false.
bool CostumeLook::painted() const {
    for (const CostumePiece& p : pieces)
        if (p.colour > 0) return true;
    return false;
}

// The list is never changed after loading, so returned pointers stay valid between calls. A failed
// load is cached too and not retried. If a type appears twice, the first entry wins.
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
