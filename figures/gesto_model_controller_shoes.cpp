/*
 * Builds, colours and selects the shoe that a figure wears. SetChangeShoe owns the shoe object and
 * replaces it; the other methods act on its ShoeController and do nothing while there is none.
 */
#include "figures/gesto_model_controller.h"

#include "figures/human_family.h"
#include "figures/shoe_controller.h"
#include "platform/content.h"

namespace {

// Null both for a bare foot and for a shoe node that lacks the component.
ShoeController* shoeOf(const plat::Ref<plat::Node>& shoe) {
    plat::Node* n = shoe.get();
    return n ? n->component<ShoeController>() : nullptr;
}

}  // namespace

void gestoModelController::SetChangeShoe(int newIndex) {
    if (newIndex == myShoeIndex) return;
    if (myShoeObject) plat::destroyNow(myShoeObject);
    myShoeObject = {};
    // Negative numbers are stored as 0. A complete model keeps its number too, although no
    // separate shoe is built for it.
    myShoeIndex = newIndex > 0 ? newIndex : 0;
    if (newIndex <= 0 || isCompleteModel) return;
    const std::string path = std::string("props/shoe/Shoes_") + figures::familyName(figures::humanFamily(modelID)) +
                             figures::twoDigits(newIndex);
    const plat::Asset<plat::Template> source = plat::content::load<plat::Template>(path);
    if (!source) return;
    myShoeObject = plat::instantiate(source, nodeRef());
    plat::Node* shoe = myShoeObject.get();
    if (!shoe) return;
    // The template's own placement is dropped so that the shoe sits exactly on the figure's node.
    shoe->setLocalPosition(plat::Vec3(0.0f));
    shoe->setLocalRotation(plat::identityQuat());
    shoe->setLocalScale(plat::Vec3(1.0f));
    if (ShoeController* part = shoeOf(myShoeObject)) {
        part->InitParent(*this);
        part->SetMaterial(myShoeMaterialIndex);
    }
}

void gestoModelController::SetChangeShoeMaterial(int material) {
    ShoeController* shoe = shoeOf(myShoeObject);
    if (!shoe) return;
    shoe->SetMaterial(material);
    // Stored last, so the number changes only when a shoe took the colour.
    myShoeMaterialIndex = material;
}

void gestoModelController::SetSelectShoe(bool isOn, int side) {
    if (ShoeController* shoe = shoeOf(myShoeObject)) shoe->SetSelectShoe(isOn, side);
}

void gestoModelController::DeselectShoe() {
    if (ShoeController* shoe = shoeOf(myShoeObject)) shoe->DeselectShoe();
}
