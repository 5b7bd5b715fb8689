// gesto_model_hand_controller.h: the hand part of a human figure (on the hand bone; the local scale
// of its node is the hand's scale). Holds the hand's prop and its colour index.
//
// Only the hand's record-keeping lives here so far: making and replacing props from the catalogue
// (setChangeHandProp) arrives with the hand-prop content.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

class GestoModelHandController : public plat::Component {
public:
    int parentUniqueID = 0;
    int HandSide = 0;  // 0 left, 1 right; set by the figure when it is created
    plat::Vec3 defaultPosition{0.0f};
    plat::Vec3 defaultScale{1.0f};
    plat::Vec3 defaultRotate{0.0f};
    plat::Ref<plat::Node> myProp;
    int curPropIndex = 0;  // 0: no prop
    int curCategory = -1;
    int curPropMaterialIndex = 0;

    PLAT_FIELDS(GestoModelHandController, parentUniqueID, HandSide, defaultPosition, defaultScale, defaultRotate,
                myProp, curPropIndex, curCategory, curPropMaterialIndex)

    void setMaterial(int index) { curPropMaterialIndex = index; }
    int GetPropMaterialIndex() const { return curPropMaterialIndex; }

    // The held prop's local placement; zero, one, zero (identity) when the hand holds nothing.
    plat::Vec3 getPropPos() const;
    plat::Vec3 getPropScale() const;
    plat::Vec3 getPropRot() const;
    plat::Quat getPropRot_Quaternion() const;

    // Nothing when no prop is held.
    void setTransform(const plat::Vec3& position, const plat::Vec3& scale, const plat::Vec3& eulerAngles);
    void setTransform(const plat::Vec3& position, const plat::Vec3& scale, const plat::Quat& rotation);
};
