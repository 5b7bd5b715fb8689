// rig_templates.h: where the animal, vehicle and prop templates are found, and their registration
// with the content library.
//
// Animals and vehicles ship in content packs; their paths are the bundle asset names without the
// ".prefab" extension, so the pack loader can hand them out by the same names. Props use the paths
// of the props catalogue.
//
//   content::registerRigTemplates();
//   auto car = plat::content::load<plat::Template>(content::vehiclePath(8));
#pragma once

#include <string>

namespace content {

std::string horsePath();
std::string dragonPath();
std::string dinosaurPath(int type);
// Types 0 to 7 are the bicycle pack's, 8 and above the car pack's (numbered from 1).
std::string vehiclePath(int type);

// Registers a builder for every horse, dragon, dinosaur, vehicle and prop path.
void registerRigTemplates();

}  // namespace content
