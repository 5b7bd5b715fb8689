/*
 * Loads the part tables from a JSON data file and checks their shape on the way in. partTables
 * reads the file on first use, parsePartTables handles syntax and logging, and parse fills the
 * tables through small helpers that throw when a value does not fit. The first fault drops the
 * whole result, so callers see either fully read tables or none.
 */
#include "content/part_tables.h"

#include "content/data_files.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

namespace content {
namespace {

using nlohmann::json;

// Malformed input throws inside this file only; parsePartTables turns it into one log line.
struct Malformed {
    std::string what;
};

// A value that is not an object is treated as lacking the key. The result refers into the parsed
// document and lives only as long as that does.
const json& need(const json& j, const char* key) {
    auto it = j.is_object() ? j.find(key) : j.end();
    if (it == j.end()) throw Malformed{std::string("missing '") + key + "'"};
    return *it;
}

// Refuses 3.0 as well as 3.5, because the parser stores both as floating point; number() below
// takes either kind.
int integer(const json& j, const char* what) {
    if (!j.is_number_integer()) throw Malformed{std::string(what) + " is not a whole number"};
    return j.get<int>();
}

float number(const json& j, const char* what) {
    if (!j.is_number()) throw Malformed{std::string(what) + " is not a number"};
    return j.get<float>();
}

plat::Vec3 vec3(const json& j, const char* what) {
    if (!j.is_array() || j.size() != 3) throw Malformed{std::string(what) + " is not a list of three numbers"};
    return {number(j[0], what), number(j[1], what), number(j[2], what)};
}

plat::Color colour(const json& j) {
    // Anything but a string becomes empty text, which then fails the length test and is reported
    // like any bad colour.
    const std::string text = j.is_string() ? j.get<std::string>() : std::string();
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw Malformed{"'" + text + "' is not a colour #rrggbb"};
    // The digits have been checked by now, so stoi cannot throw. "#ff8000" gives 255 from position
    // 1, 128 from 3 and 0 from 5.
    const auto byte = [&](int at) { return std::stoi(text.substr(static_cast<std::size_t>(at), 2), nullptr, 16); };
    return plat::Color::fromBytes(byte(1), byte(3), byte(5));
}

std::vector<plat::Color> colours(const json& j) {
    if (!j.is_array()) throw Malformed{"a colour list is not a list"};
    std::vector<plat::Color> out;
    for (const json& c : j) out.push_back(colour(c));
    return out;
}

// N comes from the array being filled, so a list that is too short or too long is refused instead
// of being padded or cut.
template <std::size_t N>
std::array<int, N> counts(const json& j, const char* what) {
    if (!j.is_array() || j.size() != N) throw Malformed{std::string(what) + " needs " + std::to_string(N) + " counts"};
    std::array<int, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = integer(j[i], what);
    return out;
}

// Lenient, unlike optionalInt: a value of the wrong type reads as false, where optionalInt accepts
// only a missing key and throws on a wrong type.
bool flag(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

int optionalInt(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? 0 : integer(*it, key);
}

// A missing key gives {0, 0}, while a key that is present must hold exactly two whole numbers.
std::array<int, 2> prop(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return {0, 0};
    if (!it->is_array() || it->size() != 2) throw Malformed{std::string(key) + " is not [category, index]"};
    return {integer((*it)[0], key), integer((*it)[1], key)};
}

HandPose handPose(const json& j) {
    HandPose p;
    p.fingers = vec3(need(j, "fingers"), "fingers");
    p.thumb = vec3(need(j, "thumb"), "thumb");
    p.spread = number(need(j, "spread"), "spread");
    // "straight" and "bends" may be left out, and a value of the wrong kind counts as left out.
    // Inside "bends", though, each entry must be three numbers or the whole load fails.
    if (auto it = j.find("straight"); it != j.end() && it->is_array()) {
        for (const json& f : *it)
            if (f.is_string()) p.straight.push_back(f.get<std::string>());
    }
    if (auto it = j.find("bends"); it != j.end() && it->is_object()) {
        for (const auto& [finger, bend] : it->items()) p.bends[finger] = vec3(bend, "bends");
    }
    return p;
}

PresetCategory presetCategory(const json& j) {
    PresetCategory c;
    // get() throws the JSON library's own exception when the value is not a string;
    // parsePartTables catches that type beside Malformed.
    c.name = need(j, "name").get<std::string>();
    c.caption = integer(need(j, "caption"), "caption");
    c.icon = need(j, "icon").get<std::string>();
    c.category = integer(need(j, "category"), "category");
    c.attachedProps = flag(j, "attachedProps");
    for (const json& p : need(j, "presets")) {
        PosePreset preset;
        for (const auto& [name, angles] : need(p, "joints").items()) preset.joints[name] = vec3(angles, "a joint angle");
        const json& hands = need(p, "hands");
        // Checked before the indexing below, which relies on there being two elements.
        if (!hands.is_array() || hands.size() != 2) throw Malformed{"hands is not [left, right]"};
        preset.leftHand = integer(hands[0], "hands");
        preset.rightHand = integer(hands[1], "hands");
        preset.leftProp = prop(p, "leftProp");
        preset.rightProp = prop(p, "rightProp");
        c.presets.push_back(preset);
    }
    return c;
}

// Reads the sections in a fixed order and stops at the first fault, so the log names one problem
// at a time.
PartTables parse(const json& root) {
    PartTables t;
    const json& c = need(root, "counts");
    t.handPropCount = counts<5>(need(c, "handProps"), "handProps");
    t.hairCount = counts<8>(need(c, "hair"), "hair");
    t.glassesCount = integer(need(c, "glasses"), "glasses");
    t.hairAcceCount = integer(need(c, "hairAcce"), "hairAcce");
    t.shoeCount = counts<8>(need(c, "shoes"), "shoes");
    for (const json& p : need(root, "handPoses")) t.handPoses.push_back(handPose(p));
    for (const json& cell : need(root, "eyeCells")) {
        if (!cell.is_array() || cell.size() != 2) throw Malformed{"an eye cell is not [pitch, yaw]"};
        t.eyeCells.push_back({number(cell[0], "pitch"), number(cell[1], "yaw")});
    }
    if (t.eyeCells.size() != 9) throw Malformed{"eyeCells needs nine cells"};
    t.propColours = colours(need(root, "propColours"));
    t.skinColours = colours(need(root, "skinColours"));
    t.eyeColours = colours(need(root, "eyeColours"));
    for (const json& table : need(root, "packagedTables")) {
        std::vector<ColourSet> sets;
        for (const json& set : need(table, "sets")) {
            // colours() accepts a list of any length, so the count is checked here before the four
            // are copied in their listed order.
            const std::vector<plat::Color> four = colours(set);
            if (four.size() != 4) throw Malformed{"a colour set needs four colours"};
            sets.push_back({four[0], four[1], four[2], four[3]});
        }
        t.packagedTables.push_back(sets);
    }
    // With the size fixed, indices 0 to 16 are valid in any tables that loaded.
    if (t.packagedTables.size() != 17) throw Malformed{"packagedTables needs the 17 costume tables"};
    for (const json& f : need(root, "costumes")) {
        CostumeFigure costume;
        // Type, version and family must be present; the other costume fields fall back to false or
        // 0, so an entry need only mention what applies to it.
        costume.type = integer(need(f, "type"), "type");
        costume.version = integer(need(f, "version"), "version");
        costume.family = integer(need(f, "family"), "family");
        costume.skirt = flag(f, "skirt");
        costume.extendEquips = optionalInt(f, "extendEquips");
        costume.threeStep = flag(f, "threeStep");
        costume.weapons = optionalInt(f, "weapons");
        costume.extendJoint = flag(f, "extendJoint");
        t.costumes.push_back(costume);
    }
    for (const json& category : need(root, "presetCategories")) t.presetCategories.push_back(presetCategory(category));
    return t;
}

}  // namespace

// The first entry wins if a type is listed twice. The pointer leads into this object's own list,
// so it lasts only while that list is unchanged; an unknown type gives null.
const CostumeFigure* PartTables::costume(int type) const {
    for (const CostumeFigure& c : costumes)
        if (c.type == type) return &c;
    return nullptr;
}

std::optional<PartTables> parsePartTables(std::string_view jsonText) {
    // The last argument turns off exceptions for syntax errors; bad text yields a discarded value,
    // tested next.
    const json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        plat::log::error("Content", "part tables: not a JSON object");
        return std::nullopt;
    }
    try {
        return parse(root);
    } catch (const Malformed& m) {
        plat::log::error("Content", "part tables: " + m.what);
    } catch (const json::exception& e) {
        // Reached when a value has a type the library cannot convert, such as a number for a
        // category name.
        plat::log::error("Content", std::string("part tables: ") + e.what());
    }
    return std::nullopt;
}

const PartTables* partTables() {
    // Runs once, on the first call, and keeps the outcome. A missing or malformed file is
    // remembered too, so later calls return null without reading it again.
    static const std::optional<PartTables> tables = []() -> std::optional<PartTables> {
        const std::optional<std::string> text = readDataFile("parts/parts.json");
        return text ? parsePartTables(*text) : std::nullopt;
    }();
    // Points into the static, so callers may keep the pointer between calls.
    return tables ? &*tables : nullptr;
}

}  // namespace content
