// part_tables.h: the catalogue of human figure parts, read from data/parts/parts.json: how many
// templates each part catalogue holds, hand poses, eye gaze cells, colour tables, costume
// figures and pose-preset categories.
//
//   auto tables = parsePartTables(text);      // none, with one log line, on malformed input
//   int hairStyles = tables->hairCount[family];
#pragma once

#include "platform/math.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct HandPose {
    plat::Vec3 fingers{0.0f};  // bend of joints 1..3 (degrees)
    plat::Vec3 thumb{0.0f};
    float spread = 0.0f;
    std::vector<std::string> straight;  // fingers left straight ("Index", ...)
    std::map<std::string, plat::Vec3> bends;  // fingers bent otherwise ("Index": joints 1..3)
};

// _Color, _Color2, _Color3, _Color4.
using ColourSet = std::array<plat::Color, 4>;

struct CostumeFigure {
    int type = 0;
    int version = 0;  // costume material scheme (3 armour)
    int family = 0;   // costume colour family
    bool skirt = false;
    int extendEquips = 0;
    bool threeStep = false;
    int weapons = 0;
    bool extendJoint = false;
};

struct PosePreset {
    std::map<std::string, plat::Vec3> joints;
    int leftHand = 0;
    int rightHand = 0;
    std::array<int, 2> leftProp{0, 0};   // category, index
    std::array<int, 2> rightProp{0, 0};
};

struct PresetCategory {
    std::string name;
    int caption = 0;
    std::string icon;
    int category = 0;
    bool attachedProps = false;
    std::vector<PosePreset> presets;
};

struct PartTables {
    std::array<int, 5> handPropCount{};
    std::array<int, 8> hairCount{};
    int glassesCount = 0;
    int hairAcceCount = 0;
    std::array<int, 8> shoeCount{};
    std::vector<HandPose> handPoses;
    std::vector<plat::Vec2> eyeCells;  // pitch, yaw
    std::vector<plat::Color> propColours;
    std::vector<plat::Color> skinColours;
    std::vector<plat::Color> eyeColours;
    std::vector<std::vector<ColourSet>> packagedTables;
    std::vector<CostumeFigure> costumes;
    std::vector<PresetCategory> presetCategories;

    const CostumeFigure* costume(int type) const;
};

std::optional<PartTables> parsePartTables(std::string_view jsonText);
// The shipped tables (read once); none when the file is missing or malformed.
const PartTables* partTables();

}  // namespace content
