#include "figures/gesto_model_fore_arm_controller.h"

PLAT_COMPONENT(GestoModelForeArmController, "GestoModelForeArmController");
