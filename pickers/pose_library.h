// pose_library.h: the pose library of data/poses made into the scene's preset catalogues.
//
// human.json holds named whole-body poses (local Euler angles of the pose and twist joints by bone
// name, the hand-pose presets, the height of the body's lowest point above the floor, held props)
// and the lists that use them: the pose packs with their groups, the starting poses of each body
// family and the shoulder presets; horse.json and dragon.json hold the animal poses by joint name.
// The hand-pose presets are the figure parts' own (data/parts), one set per base body family. Every preset becomes a scene
// object carrying its captured pose (the capture components with their done flag set) under a
// group object (gestoBodyPresetGorupController, HandPresetManager), as the pickers read them.
//
//   pickers::buildPoseLibrary(manager, libraryRoot);   // while the editing scene is built
//
// A file that is missing or malformed is reported and gives no groups; a pose naming a joint the
// rig does not have, or a list naming a pose the file does not hold, is reported and skipped.
#pragma once

#include "platform/handle.h"
#include "platform/scene.h"

#include <string>
#include <vector>

class gestoMainManager;

namespace pickers {

// The human pose joints and twist joints in the figures' joint-list order (without "Rot_").
const std::vector<std::string>& humanPoseJoints();
const std::vector<std::string>& humanTwistJoints();

// The sprite names of the pose icon atlas (icon_atlases.h), from data/poses: the slot icons of every
// human and animal group, the pose-pack icons, the hand-pose icons and the starting-pose portraits.
std::vector<std::string> poseIconNames();
// The portrait prefix of each base body family, from 0.
const std::vector<std::string>& portraitFamilies();
constexpr int kStartPortraits = 6;

// Fills the manager's BodyPresetCategory, StartPoseCategory, ShoulderPresetCategory,
// AnimalPresetCategory (horse group, then dragon group) and ModelHandsPosePreset (one set per base
// figure type) with groups made under `parent`.
void buildPoseLibrary(gestoMainManager& m, const plat::Ref<plat::Node>& parent);

}  // namespace pickers
