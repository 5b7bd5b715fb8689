/*
 * Makes the clip entry available as a component; it holds data and has no behaviour of its own.
 */
#include "pickers/gesto_anim_controller.h"

#include "platform/scene.h"

PLAT_COMPONENT(GestoAnimController, "GestoAnimController");
