// preset_dino_controller.h: the marker of a dinosaur preset copy. Dinosaurs have no pose presets,
// so it holds and captures nothing.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"

class PresetDinoController : public plat::Component {
public:
    PLAT_FIELDS(PresetDinoController)
};
