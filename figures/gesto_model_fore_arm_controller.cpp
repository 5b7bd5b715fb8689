/*
 * Registers the forearm marker component and holds its out-of-line destructor.
 */
#include "figures/gesto_model_fore_arm_controller.h"

#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(GestoModelForeArmController, "GestoModelForeArmController");

GestoModelForeArmController::~GestoModelForeArmController() = default;
