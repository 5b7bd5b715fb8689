#include "figures/gesto_model_head_controller.h"

PLAT_COMPONENT(gestoModelHeadController, "gestoModelHeadController");
