// gesto_eye_trasform_manager.h: the eye reference placements of the editing scene, one table per
// figure family, each with one reference object per gaze cell (0..8, 4 straight ahead) and eye.
//
//   const plat::Node* ref = manager->GetEyeTransform(modelID, 1, 2);   // right eye, top right
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

#include <vector>

class gestoEyeTransformController : public plat::Component {
public:
    std::vector<plat::Ref<plat::Node>> listLeftEye;
    std::vector<plat::Ref<plat::Node>> listRightEye;

    PLAT_FIELDS(gestoEyeTransformController, listLeftEye, listRightEye)

    // Side 1 right, otherwise left; none for a cell outside the list.
    plat::Ref<plat::Node> GetEyeTransform(int side, int position) const;
};

class gestoEyeTrasformManager : public plat::Component {
public:
    std::vector<plat::Ref<gestoEyeTransformController>> eyeTransformInfo;  // by family

    PLAT_FIELDS(gestoEyeTrasformManager, eyeTransformInfo)

    // By the family of types 1..31, family 0 for any other type.
    plat::Ref<plat::Node> GetEyeTransform(int modelIdx, int side, int position) const;
};
