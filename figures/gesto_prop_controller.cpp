/*
 * Gives a prop its placement and its look. Selecting and colouring both end in SetSelect, which
 * picks the version 1 or version 2 path and rebuilds the look from materialIndex and the selection
 * state. Placement defaults are stored by InitHandProp and read back by the reset methods.
 */
#include "figures/gesto_prop_controller.h"

#include "platform/physics.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(gestoPropController, "gestoPropController");

namespace {

const plat::Color kSelectedTint{0.08235294f, 1.0f, 0.9254902f, 1.0f};
const plat::Color kUnselectedTint{0.7764706f, 0.79607844f, 0.79607844f, 1.0f};

// Each renderer gets its own copy, so later changes to one prop's material do not reach others
// that use the same table entry.
void giveFreshCopy(plat::Renderer* renderer, const plat::Asset<plat::Material>& material) {
    if (!renderer) return;
    if (renderer->materialCount() == 0) renderer->setMaterialCount(1);
    renderer->setMaterialAsset(0, plat::Material::copyOf(material));
}

}  // namespace

// One instance for the whole program, made on the first call. Its functions are empty until
// someone sets them, so test them before calling.
PropSharedMaterials& propSharedMaterials() {
    static PropSharedMaterials shared;
    return shared;
}

void gestoPropController::onUpdate() {
    // A one-shot switch: it is cleared before the work, so one setting gives one change.
    // materialIndex is not touched.
    if (!triggerChangeMaterialNum) return;
    triggerChangeMaterialNum = false;
    giveFreshCopy(myRenderer.get(), tableEntry(testcode_MaterialNum));
}

plat::Asset<plat::Material> gestoPropController::tableEntry(int index) const {
    if (index < 0 || index >= static_cast<int>(myMaterialTable.size())) return nullptr;
    return myMaterialTable[index];
}

// Stores the placement as defaults as well as applying it, so the reset methods return here.
void gestoPropController::InitHandProp(int holderUniqueID, int _propID, int attachSide, const plat::Vec3& position,
                                       const plat::Vec3& rotation, const plat::Vec3& scale, bool selected) {
    parentModelUniqueID = holderUniqueID;
    propID = _propID;
    defaultPosition = position;
    defaultRotation = rotation;
    defaultScale = scale;
    propType = attachSide != 0 ? GestoPropsType::rightHand : GestoPropsType::leftHand;
    node().setLocalPosition(position);
    node().setLocalEuler(rotation);
    node().setLocalScale(scale);
    SetSelect(selected);
}

void gestoPropController::applyVersion1Look(bool on) {
    plat::Renderer* renderer = myRenderer.get();
    if (!renderer) return;
    if (renderer->materialCount() == 0) renderer->setMaterialCount(1);
    // A lock-colour prop keeps its material and only changes a tint. Deselecting brings back
    // originalColor for a unique prop and the fixed grey for others.
    if (isLockColor) {
        if (isUniqueProp) renderer->slot(0).set("_Color4", on ? kSelectedTint : originalColor);
        else renderer->slot(0).set("_Color", on ? kSelectedTint : kUnselectedTint);
    } else {
        const PropSharedMaterials& shared = propSharedMaterials();
        plat::Asset<plat::Material> material;
        // Calling an empty std::function throws, hence the tests; with no table set the material
        // stays as it is.
        if (on && shared.selected) material = shared.selected();
        if (!on && shared.colour) material = shared.colour(materialIndex);
        if (material) renderer->setMaterialAsset(0, material);
    }
    // Set last, after slot 0 may have received another material.
    renderer->slot(0).set("_MainTex", myTexture);
    renderer->slot(0).set("_BumpMap", myNormalTexture);
}

void gestoPropController::applyVersion2Look(bool on) {
    const plat::Asset<plat::Material> source = on ? myHighlightMaterial : tableEntry(materialIndex);
    // With no highlight material or no table entry the look stays, though SetSelect still records
    // the new state.
    if (!source) return;
    giveFreshCopy(myRenderer.get(), source);
    giveFreshCopy(mySubRenderer.get(), source);
}

void gestoPropController::SetSelect(bool on) {
    if (PropVersion == 2) applyVersion2Look(on);
    else applyVersion1Look(on);
    isSelected = on;
}

// A selected prop stays selected unless forcedUnselected is set: the new index is stored, but its
// colour shows only after deselection. With a table of 4, index 7 becomes 0 and index 3 stays.
void gestoPropController::ChangeMaterial(int index, bool forcedUnselected) {
    if (PropVersion == 2) {
        if (index < 0 || index >= static_cast<int>(myMaterialTable.size())) index = 0;
        materialIndex = index;
        if (const plat::Asset<plat::Material> entry = tableEntry(index)) giveFreshCopy(myRenderer.get(), entry);
    } else {
        if (isLockColor) return;
        materialIndex = std::max(index, 0);
    }
    SetSelect(forcedUnselected ? false : isSelected);
}

float gestoPropController::FindGround() const {
    const plat::HitShape* collider = nullptr;
    for (const plat::HitShape* shape : node().componentsInSubtree<plat::HitShape>(plat::Include::All)) {
        // Colliders of other kinds are passed over, and the search ends at the first mesh.
        if (shape->kind() == plat::HitShape::Kind::Mesh) {
            collider = shape;
            break;
        }
    }
    return collider ? collider->worldBounds().min.y : 0.0f;
}

// Position and rotation are world values but the scale is local, so a held prop's record leaves
// out the scale of its parents.
void gestoPropController::FillCurPose(GestoPropData& out) const {
    out = GestoPropData{};
    out.position = node().worldPosition();
    out.rotate = node().worldEuler();
    out.scale = node().localScale();
    out.propID = propID;
    out.propColor = materialIndex;
    out.propCategory = propCategory;
    out.uniqueID = uniqueID;
    out.GroupParentIndex = ParentFolderIndex;
}

// The resets need defaults that have been set: defaultScale starts at zero, not one.
void gestoPropController::ResetScale() { node().setLocalScale(defaultScale); }
void gestoPropController::ResetRotate() { node().setLocalEuler(defaultRotation); }
void gestoPropController::ResetPosition() { node().setLocalPosition(defaultPosition); }

void gestoPropController::ResetAll() {
    ResetScale();
    ResetPosition();
    ResetRotate();
}
