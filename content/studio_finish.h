// studio_finish.h: the one surface finish every body, costume and rig part shares.
#pragma once

#include "platform/material.h"

namespace content {

// Matte, lit softly round the shadow side, with a gentle rim so the silhouette reads.
void matteFinish(plat::Material& m);

}  // namespace content
