// gesto_model_head_controller.h: the head part of a human figure (on the head bone; the local scale
// of its node is the head's scale). Hair, glasses and hair accessories attach here when they
// arrive with the head content.
#pragma once

#include "platform/frame.h"
#include "platform/scene.h"

class gestoModelHeadController : public plat::Component {};
