#include "figures/renewal_gesto_preset_controller.h"

PLAT_COMPONENT(RenewalGestoPresetController, "RenewalGestoPresetController");
