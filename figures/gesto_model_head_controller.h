// gesto_model_head_controller.h: the head part of a human figure (on the head bone; the local scale
// of its node is the head's scale). Wears at most one hair, one pair of glasses and one hair
// accessory, keeps their colour indices, and hands the skin material to head and ears.
//
//   head->AttachHair(figure, plat::instantiate(hairTemplate));   // none removes the hair
//   head->ChangeHairColor(4);
//
// Worn objects belong to the head: replacing one destroys the old one.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/scene.h"

class gestoModelController;

class gestoModelHeadController : public plat::Component {
public:
    plat::Ref<plat::Node> myHair;
    plat::Ref<plat::Node> myFaceAcce1;
    plat::Ref<plat::Node> myHairAcce1;
    plat::Vec3 rePositionSplitHeadPos{0.0f};
    plat::Vec3 glassesRePosition{0.0f};
    plat::Vec3 glassedReRotation{0.0f};
    plat::Vec3 glassesReScale{1.0f};
    int materialIndex = 0;
    int materialIndex_Glasses = 0;
    int materialIndex_HairAcce = 0;
    plat::Ref<plat::SkinnedRenderer> EarMeshRenderer;
    plat::Ref<plat::SkinnedRenderer> HeadMeshRenderer;

    PLAT_FIELDS(gestoModelHeadController, myHair, myFaceAcce1, myHairAcce1, rePositionSplitHeadPos,
                glassesRePosition, glassedReRotation, glassesReScale, materialIndex, materialIndex_Glasses,
                materialIndex_HairAcce, EarMeshRenderer, HeadMeshRenderer)

    // Each destroys what was worn; none leaves the slot empty.
    void AttachHair(gestoModelController& figure, plat::Ref<plat::Node> newHair);
    void AttachFaceAcce1(plat::Ref<plat::Node> newAcce);
    // At the placement of `reposition` (its local position, Euler angles and scale).
    void AttachHairAcce(plat::Ref<plat::Node> newAcce, const plat::Node* reposition, int material);

    void ChangeHairColor(int index);
    void ChangeGlassesColor(int index);
    void ChangeHairAcceColor(int index);
    void SetHeadMaterial(const plat::Asset<plat::Material>& material);
    void SetHeadMaterial_4Ch(const plat::Asset<plat::Material>& material) { SetHeadMaterial(material); }

    bool bHasHair() const { return static_cast<bool>(myHair); }
    bool bHasPhysicsHair() const;
    bool GetPhysicsState() const;
    void TogglePhysics(bool on);
};
