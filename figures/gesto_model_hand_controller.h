// gesto_model_hand_controller.h: the hand part of a human figure (on the hand bone; the local scale
// of its node is the hand's scale). Holds at most one prop and its colour index.
//
//   hand->setChangeHandProp(figure.uniqueID, 2, 5, figure.nodeRef());   // modern prop 05
//   hand->setMaterial(3);
//
// Props come from five categories (see setChangeHandProp). A prop that cannot be made leaves the
// hand as it was; index 0 or below empties the hand and keeps the colour index for the next prop.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

#include <string>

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

    // Replaces the held prop; the same category and index keep it. `parentModel` is the figure's
    // node, whose forearm of this side holds forearm-only props.
    void setChangeHandProp(int parentUniqueID, int category, int propIndex, plat::Ref<plat::Node> parentModel);
    void setMaterial(int index);
    int GetPropMaterialIndex() const { return curPropMaterialIndex; }
    void resetProp() {}

    // The held prop's local placement; zero, one, zero (identity) when the hand holds nothing.
    plat::Vec3 getPropPos() const;
    plat::Vec3 getPropScale() const;
    plat::Vec3 getPropRot() const;
    plat::Quat getPropRot_Quaternion() const;

    // Nothing when no prop is held.
    void setPropLocalPosition(float x, float y, float z);
    void setPropLocalScale(float x, float y, float z);
    void setPropLocalRotation(float x, float y, float z);
    void setTransform(const plat::Vec3& position, const plat::Vec3& scale, const plat::Vec3& eulerAngles);
    void setTransform(const plat::Vec3& position, const plat::Vec3& scale, const plat::Quat& rotation);

    // The template of a prop, or none: category 0 built in (9..11 first from the armour pack),
    // 1 built in once the fantasy pack is usable, 2 and 3 built in, 4 from the weapon pack.
    static plat::Asset<plat::Template> FindPropTemplate(int category, int propIndex);
};
