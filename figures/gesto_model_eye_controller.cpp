#include "figures/gesto_model_eye_controller.h"

PLAT_COMPONENT(gestoModelEyeController, "gestoModelEyeController");
