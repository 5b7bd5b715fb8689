/*
 * Registers the dinosaur marker component by name; it adds no behaviour.
 */
#include "figures/preset_dino_controller.h"

#include "platform/scene.h"

PLAT_COMPONENT(PresetDinoController, "PresetDinoController");
