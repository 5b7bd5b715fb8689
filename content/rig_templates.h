// rig_templates.h: where the animal, vehicle and prop templates are found, and their registration
// with the content library.
//
// Animals and vehicles ship in content packs (pack_content.h); their paths are the bundle asset
// names without the ".prefab" extension. Props use the paths of the props catalogue.
// registerRigTemplates() hands each built-in prop path with its builder to a sink, as the human
// figures do (template_sink.h); the oriental-weapon props ship in their pack.
#pragma once

#include "content/human_figures.h"

#include <functional>
#include <string>

namespace content {

std::string horsePath();
std::string dragonPath();
std::string dinosaurPath(int type);
// Types 0 to 7 are the bicycle pack's, 8 and above the car pack's (numbered from 1).
std::string vehiclePath(int type);

// Every built-in prop path with the builder of its template.
void registerRigTemplates(const TemplateSink& add);

}  // namespace content
