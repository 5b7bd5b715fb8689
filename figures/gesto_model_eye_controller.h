// gesto_model_eye_controller.h: one eye of a human figure: its gaze cell in the 3 x 3 grid (4 is the
// centre, where every eye starts) and its colour index. A cell is a reference placement of the
// figure's family (gestoEyeTrasformManager); the eye's renderer is on its node or below.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/material.h"
#include "platform/scene.h"

class gestoModelEyeController : public plat::Component {
public:
    int myMaterial = 0;
    int myEyePosition = 4;

    PLAT_FIELDS(gestoModelEyeController, myMaterial, myEyePosition)

    // The reference's local placement, its position shifted by `offset`.
    void SetDirection(const plat::Node& reference, int positionIndex, const plat::Vec3& offset);
    void SetMaterial(const plat::Asset<plat::Material>& material, int index);
    int GetDirection() const { return myEyePosition; }
    int GetMaterialIndex() const { return myMaterial; }
};
