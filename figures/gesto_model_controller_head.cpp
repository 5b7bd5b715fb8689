/*
 * Fits hair, glasses and hair accessories to the head and steers the eyes. Each wearable setter
 * records the chosen index first and then, when a head controller exists, builds the object from a
 * packaged template and hands it over; an index of 0 or less hands over an empty reference
 * instead. Colour setters record and forward in the same way. The eye methods also need the
 * figure's eye control flag, and they take their reference nodes and materials from hooks that may
 * be unset.
 */
#include "figures/gesto_model_controller.h"

#include "figures/figure_part_services.h"
#include "figures/human_family.h"
#include "platform/content.h"

namespace {

// Eye positions run from 0 to 8; SetEyeDirection ignores other values.
constexpr int kEyeCells = 9;

// A new object from the template at `path` under `parent`; none when there is no such template.
plat::Ref<plat::Node> makeFrom(const std::string& path, plat::Ref<plat::Node> parent) {
    const plat::Asset<plat::Template> source = plat::content::load<plat::Template>(path);
    return source ? plat::instantiate(source, parent) : plat::Ref<plat::Node>();
}

std::string hairPath(int family, int index) {
    // Family 5's hair templates spell their family in lower case.
    const std::string name = family == 5 ? std::string("male_Superhero") : std::string(figures::familyName(family));
    return "Props/prefab_Hair_" + name + "_" + figures::twoDigits(index);
}

}  // namespace

void gestoModelController::SetHairProp(int index) {
    gestoModelHeadController* head = myHeadController.get();
    EquipHairType = index;
    if (!head) return;
    plat::Ref<plat::Node> hair;
    // The hair reference stays empty for index 0 or below and for models that wear no hair. It is
    // still passed to AttachHair, while EquipHairType keeps the index that was asked for.
    if (index >= 1 && figures::wearsHair(modelID)) hair = makeFrom(hairPath(figures::humanFamily(modelID), index), head->nodeRef());
    head->AttachHair(*this, hair);
    // The colour is applied again after attaching because the new hair comes straight from its
    // template and does not know the figure's chosen colour.
    head->ChangeHairColor(materialIndex_Hair);
}

void gestoModelController::SetGlassesProp(int index) {
    EquipAcceType = index;
    gestoModelHeadController* head = myHeadController.get();
    if (!head) return;
    head->AttachFaceAcce1(index > 0 ? makeFrom("Props/prefab_Glasses_" + figures::twoDigits(index), head->nodeRef())
                                    : plat::Ref<plat::Node>());
}

void gestoModelController::SetHairAcceProp(int index) {
    EquipHairAcceType = index;
    gestoModelHeadController* head = myHeadController.get();
    if (!head) return;
    const auto& placementOf = figures::partServices().hairAcceTransform;
    // The local reference keeps hold of the placement node while its raw pointer is used in the
    // call below. Without a hook that pointer is null.
    const plat::Ref<plat::Node> placement = placementOf ? placementOf(modelID) : plat::Ref<plat::Node>();
    // The material index travels with the accessory, so no separate colour call follows as it does
    // for hair.
    head->AttachHairAcce(index > 0 ? makeFrom("Props/prefab_HairAcce_" + figures::twoDigits(index), head->nodeRef())
                                   : plat::Ref<plat::Node>(),
                         placement.get(), EquipHairAcceMaterial);
}

// The index is stored even without a head, and SetHairProp reads it again for the next hair.
void gestoModelController::ChangeMaterialHair(int index) {
    materialIndex_Hair = index;
    if (gestoModelHeadController* head = myHeadController.get()) head->ChangeHairColor(index);
}

void gestoModelController::ChangeMaterialGlasses(int index) {
    materialIndex_Glasses = index;
    if (gestoModelHeadController* head = myHeadController.get()) head->ChangeGlassesColor(index);
}

void gestoModelController::ChangeMaterialHairAcce(int index) {
    EquipHairAcceMaterial = index;
    if (gestoModelHeadController* head = myHeadController.get()) head->ChangeHairAcceColor(index);
}

void gestoModelController::SetHairPhysics(bool bOn) {
    TogglePhysicsHair = bOn;
    if (gestoModelHeadController* head = myHeadController.get()) head->TogglePhysics(bOn);
}

gestoModelEyeController* gestoModelController::Eye(int side) const {
    return (side == 1 ? rightEye : leftEye).get();
}

void gestoModelController::SetEyeDirection(int side, int posIndex) {
    if (!isAvaliable_EyeControl || posIndex < 0 || posIndex >= kEyeCells) return;
    gestoModelEyeController* eye = Eye(side);
    const auto& referenceOf = figures::partServices().eyeTransform;
    // The hook gets a side of exactly 0 or 1: any side other than 1 counts as left, in agreement
    // with Eye.
    const plat::Ref<plat::Node> reference = referenceOf ? referenceOf(modelID, side == 1 ? 1 : 0, posIndex) : plat::Ref<plat::Node>();
    if (!eye || !reference) return;
    const gestoModelHeadController* head = myHeadController.get();
    // The head's split offset goes along with the reference node; without a head controller the
    // offset is zero.
    eye->SetDirection(*reference.get(), posIndex, head ? head->rePositionSplitHeadPos : plat::Vec3(0.0f));
}

void gestoModelController::ChangeMaterialEye(int side, int index) {
    if (!isAvaliable_EyeControl) return;
    gestoModelEyeController* eye = Eye(side);
    const auto& materialOf = figures::partServices().eyeMaterial;
    const plat::Asset<plat::Material> material = materialOf ? materialOf(index) : nullptr;
    // An index with no material leaves the eye as it was, so GetEyeMaterial goes on reporting the
    // earlier one.
    if (eye && material) eye->SetMaterial(material, index);
}

int gestoModelController::GetEyeDirection(int side) const {
    const gestoModelEyeController* eye = isAvaliable_EyeControl ? Eye(side) : nullptr;
    // Without an eye to ask, the answer is 4, the middle of the range 0 to 8.
    return eye ? eye->GetDirection() : 4;
}

int gestoModelController::GetEyeMaterial(int side) const {
    const gestoModelEyeController* eye = isAvaliable_EyeControl ? Eye(side) : nullptr;
    return eye ? eye->GetMaterialIndex() : 0;
}
