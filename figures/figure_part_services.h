// figure_part_services.h: what the parts of a human figure ask of the scene's manager.
//
// The figure's parts (hands, head, eyes, colours, skirt) need tables and state that the editing
// scene's manager owns: colour materials, hand-pose presets, eye reference placements, loaded
// content packs, the floor and the scene-wide skirt drag mode. The manager fills these hooks when
// the editing scene starts and clears them when it ends; a hook left empty reads as "none":
//
//   figures::partServices().propMaterial = [this](int i) { return GetPropMaterial(i); };
//
// Held props are the manager's prop components; the figure only moves their nodes, so their
// set-up and colouring go through hooks too.
#pragma once

#include "platform/content.h"
#include "platform/handle.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/scene.h"

#include <functional>
#include <vector>

class gestoFingerPresetController;
namespace figures {
struct HumanoidMuscle;
}
namespace plat::hair {
class SpringCollider;
}

namespace figures {

struct HandPropSetup {
    int parentUniqueID = 0;
    int propIndex = 0;
    int handSide = 0;
    plat::Vec3 position{0.0f};
    plat::Vec3 rotation{0.0f};
    plat::Vec3 scale{1.0f};
};

struct FigurePartServices {
    // Colour tables: body skins, shared prop colours, eye colours, packaged costume tables.
    std::function<plat::Asset<plat::Material>(int index)> modelMaterial;
    std::function<plat::Asset<plat::Material>(int index)> propMaterial;
    std::function<plat::Asset<plat::Material>(int index)> eyeMaterial;
    std::function<plat::Asset<plat::Material>(int table, int index)> packagedMaterial;

    // Hand-pose preset `index` of the family of `modelID`; none when there is no such preset.
    std::function<const gestoFingerPresetController*(int modelID, int index)> handPosePreset;
    // The reference object of an eye direction (side 0 left, 1 right, cell 0..8); none outside.
    std::function<plat::Ref<plat::Node>(int modelID, int side, int cell)> eyeTransform;
    // The humanoid muscle table of the test component (none without one).
    std::function<const std::vector<HumanoidMuscle>*()> humanoidMuscles;
    // The placement object of hair accessories for a figure type.
    std::function<plat::Ref<plat::Node>(int modelID)> hairAcceTransform;

    // Content packs: usable now (loading it if stored), and the loaded bundle of a pack.
    std::function<bool(int pack, bool showIndicator)> checkDLCState;
    std::function<plat::ContentBundle*(int pack)> loadedBundle;

    std::function<plat::Ref<plat::hair::SpringCollider>()> floorCollider;
    std::function<bool()> skirtDragModeOn;
    std::function<bool()> isTouchUI;

    // Held props.
    std::function<bool(const plat::Node& prop)> isForeArmOnly;
    std::function<void(plat::Node& prop, const HandPropSetup& setup)> initHandProp;
    std::function<void(plat::Node& prop, int colour)> changePropMaterial;
};

FigurePartServices& partServices();

// Small readers that treat an empty hook as "none".
plat::Asset<plat::Material> propMaterial(int index);

}  // namespace figures
