/*
 * Dresses the head: each slot holds one worn node, and attaching destroys the old node, stores the
 * new one and places it under the head's node. Colour and physics calls then look up the matching
 * controller inside the worn node and pass over an empty slot. rePositionSplitHeadPos shifts all
 * three kinds of worn object.
 */
#include "figures/gesto_model_head_controller.h"

#include "figures/gesto_hair_acce_controller.h"
#include "figures/gesto_hair_style_controller.h"
#include "figures/gesto_head_acce_controller.h"
#include "figures/gesto_model_controller.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(gestoModelHeadController, "gestoModelHeadController");

namespace {

// Destroys at once, then empties the slot so that it does not go on referring to the old node.
void dropWorn(plat::Ref<plat::Node>& worn) {
    if (worn) plat::destroyNow(worn);
    worn = {};
}

// Parents first, then overwrites position, rotation and scale, so the result does not depend on
// where the object stood before.
void placeUnder(plat::Node& object, plat::Ref<plat::Node> head, const plat::Vec3& position, const plat::Vec3& euler,
                const plat::Vec3& scale) {
    object.setParent(head, plat::Keep::Local);
    object.setLocalPosition(position);
    object.setLocalEuler(euler);
    object.setLocalScale(scale);
}

// Searches inactive nodes too, so a hidden object still takes colours. Gives null for an empty
// slot or a node without a T, which callers must test.
template <class T>
T* partOf(const plat::Ref<plat::Node>& worn) {
    plat::Node* n = worn.get();
    return n ? n->componentInSubtree<T>(plat::Include::All) : nullptr;
}

}  // namespace

// newHair must not be the node already worn, since the old hair is destroyed before the new one is
// looked at. The kept colour index carries over to the new hair.
void gestoModelHeadController::AttachHair(gestoModelController& figure, plat::Ref<plat::Node> newHair) {
    dropWorn(myHair);
    myHair = newHair;
    plat::Node* hair = newHair.get();
    if (!hair) return;
    placeUnder(*hair, nodeRef(), rePositionSplitHeadPos, plat::Vec3(0.0f), plat::Vec3(1.0f));
    if (gestoHairStyleController* style = partOf<gestoHairStyleController>(myHair)) {
        style->InitPhysics(figure);
        style->ChangeMaterial(materialIndex);
    }
}

void gestoModelHeadController::AttachFaceAcce1(plat::Ref<plat::Node> newAcce) {
    dropWorn(myFaceAcce1);
    plat::Node* acce = newAcce.get();
    if (!acce) return;
    myFaceAcce1 = newAcce;
    placeUnder(*acce, nodeRef(), glassesRePosition + rePositionSplitHeadPos, glassedReRotation, glassesReScale);
}

// The placement is copied as plain local values, without conversion between parents. A reposition
// at height 0.10 with a split offset of 0.02 puts the accessory at 0.12; with null it sits at the
// offset, unturned and at scale 1.
void gestoModelHeadController::AttachHairAcce(plat::Ref<plat::Node> newAcce, const plat::Node* reposition,
                                              int material) {
    dropWorn(myHairAcce1);
    plat::Node* acce = newAcce.get();
    if (!acce) return;
    myHairAcce1 = newAcce;
    const plat::Vec3 position = reposition ? reposition->localPosition() : plat::Vec3(0.0f);
    const plat::Vec3 euler = reposition ? reposition->localEuler() : plat::Vec3(0.0f);
    const plat::Vec3 scale = reposition ? reposition->localScale() : plat::Vec3(1.0f);
    placeUnder(*acce, nodeRef(), position + rePositionSplitHeadPos, euler, scale);
    if (gestoHairAcceController* part = partOf<gestoHairAcceController>(myHairAcce1)) part->SetMaterial(material);
}

// The index is kept even when no hair is worn, so the next AttachHair applies it.
void gestoModelHeadController::ChangeHairColor(int index) {
    materialIndex = index;
    if (gestoHairStyleController* style = partOf<gestoHairStyleController>(myHair)) style->ChangeMaterial(index);
}

void gestoModelHeadController::ChangeGlassesColor(int index) {
    materialIndex_Glasses = index;
    if (gestoHeadAcceController* glasses = partOf<gestoHeadAcceController>(myFaceAcce1)) glasses->SetMaterial(index);
}

void gestoModelHeadController::ChangeHairAcceColor(int index) {
    materialIndex_HairAcce = index;
    if (gestoHairAcceController* acce = partOf<gestoHairAcceController>(myHairAcce1)) acce->SetMaterial(index);
}

// Without a head renderer the ears are left alone too.
void gestoModelHeadController::SetHeadMaterial(const plat::Asset<plat::Material>& material) {
    plat::SkinnedRenderer* head = HeadMeshRenderer.get();
    if (!head) return;
    head->setMaterialAsset(0, material);
    if (plat::SkinnedRenderer* ears = EarMeshRenderer.get()) ears->setMaterialAsset(0, material);
}

bool gestoModelHeadController::bHasPhysicsHair() const {
    const gestoHairStyleController* style = partOf<gestoHairStyleController>(myHair);
    return style && style->bHasPhysicsHair();
}

bool gestoModelHeadController::GetPhysicsState() const {
    const gestoHairStyleController* style = partOf<gestoHairStyleController>(myHair);
    return style && style->isPhysicsOn;
}

void gestoModelHeadController::TogglePhysics(bool on) {
    if (gestoHairStyleController* style = partOf<gestoHairStyleController>(myHair)) style->TogglePhysics(on);
}
