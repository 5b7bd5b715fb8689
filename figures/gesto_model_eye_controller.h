// gesto_model_eye_controller.h: one eye of a human figure: its gaze cell in the 3 x 3 grid (4 is the
// centre) and its colour index. Moving and recolouring the eye arrive with the head content.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

class gestoModelEyeController : public plat::Component {
public:
    int myEyePosition = 4;
    int myMaterial = 0;

    PLAT_FIELDS(gestoModelEyeController, myEyePosition, myMaterial)

    int GetDirection() const { return myEyePosition; }
    int GetMaterialIndex() const { return myMaterial; }
};
