// figure_parts.h: the built-in parts of human figures, made from data/parts/parts.json and the
// rig descriptions: hand-pose presets per family, hand props, hair per family, glasses, hair
// accessories, shoes per family that follow the skeleton, eye balls with their gaze reference
// tables, colour tables (skins, prop colours, eye colours, the 17 packaged costume tables), the
// costume step of figure creation (cloth skirt, extra equipment, armour weapons), the box body,
// and the pose-preset categories.
//
//   content::registerFigureParts(sink);                      // once, with the figure templates
//   content::fillPartServices(figures::partServices());      // the hooks backed by content
//   auto hair = plat::content::load<plat::Template>("Props/prefab_Hair_Tiny_02");
//
// Numbered templates are registered for 1..count of their catalogue; other numbers load none.
#pragma once

#include "content/template_sink.h"

#include "content/rig_description.h"
#include "figures/figure_part_services.h"
#include "platform/handle.h"
#include "platform/material.h"
#include "platform/scene.h"

#include <string>
#include <vector>

class gestoFingerPresetController;
class gestoModelController;

namespace content {

struct PartMaterials {
    std::vector<plat::Asset<plat::Material>> skin;
    std::vector<plat::Asset<plat::Material>> prop;
    std::vector<plat::Asset<plat::Material>> eye;
    std::vector<std::vector<plat::Asset<plat::Material>>> packaged;  // table, colour index
};

// None when the part tables are missing or malformed.
const PartMaterials* partMaterials();

void registerFigureParts(const TemplateSink& add);

// Hand prop `index` of hand-prop category `category`, named `name` (the packs hold some of them).
plat::Asset<plat::Template> buildHandProp(int category, int index, const std::string& name);

// Hand-pose preset `index` of the family of `modelID`; none for an index outside the presets.
const gestoFingerPresetController* handPosePreset(int modelID, int index);
// The gaze reference placements; its root holds a gestoEyeTrasformManager.
plat::Asset<plat::Template> eyeTransformTemplate();
// Where hair accessories sit on the head of a figure type.
plat::Ref<plat::Node> hairAcceTransform(int modelID);
// Materials, hand poses, eye placements and hair-accessory placements from the built-in content.
void fillPartServices(figures::FigurePartServices& services);

// Pose-preset categories: each root holds a gestoBodyPresetGorupController and one child per
// preset with its captured RenewalGestoPresetController.
std::vector<plat::Asset<plat::Template>> buildPresetCategories();

// The parts step of building a figure template of type `modelID`: eye balls, glasses placement,
// the box body, and for costume types their costume, skirt and equipment.
void addFigureParts(gestoModelController& figure, plat::Ref<plat::Node> root, const RigLayout& rig,
                    const std::vector<plat::Ref<plat::Node>>& realBones, int modelID);

}  // namespace content
