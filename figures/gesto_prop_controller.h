// gesto_prop_controller.h: a prop, free-standing in the scene (global) or held in a figure's hand.
//
// A prop has no joints: it is moved, turned, scaled and coloured as a whole. Version 1 props take
// their colours and selection material from the shared prop tables (PropSharedMaterials, set by
// the scene's manager), unless they keep their own colours (isLockColor: the selection look is a
// tint). Version 2 props carry their own colour table and selection material.
//
//   auto* prop = node->component<gestoPropController>();
//   prop->ChangeMaterial(3, false);
//   prop->SetSelect(true);
//   node->setLocalPosition({0, -prop->FindGround(), 0});   // stand on the ground
#pragma once

#include "common/gesto_prop_data.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/material.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/texture.h"

#include <functional>

enum class GestoPropsType { global = 0, leftHand = 1, rightHand = 2 };

// The shared tables of version 1 props: the colour material of an index and the selection material.
struct PropSharedMaterials {
    std::function<plat::Asset<plat::Material>(int)> colour;
    std::function<plat::Asset<plat::Material>()> selected;
};
PropSharedMaterials& propSharedMaterials();

class gestoPropController : public plat::Component {
public:
    GestoPropsType propType = GestoPropsType::global;
    plat::Ref<plat::Renderer> myRenderer;
    plat::Ref<plat::Renderer> mySubRenderer;
    bool isSelected = false;
    int uniqueID = 0;
    int propID = 0;
    int propCategory = 0;
    int parentModelUniqueID = 0;
    plat::Vec3 defaultPosition{0.0f};
    plat::Vec3 defaultRotation{0.0f};
    plat::Vec3 defaultScale{0.0f};
    plat::Asset<plat::Texture> myTexture;
    plat::Asset<plat::Texture> myNormalTexture;
    bool isForeArmOnly = false;
    int materialIndex = 0;
    bool isLockColor = false;
    bool isUniqueProp = false;
    plat::Color originalColor{1.0f, 1.0f, 1.0f, 1.0f};
    int ParentFolderIndex = -1;
    std::vector<plat::Asset<plat::Material>> myMaterialTable;
    plat::Asset<plat::Material> myHighlightMaterial;
    int PropVersion = 1;
    int testcode_MaterialNum = 0;
    bool triggerChangeMaterialNum = false;

    PLAT_FIELDS(gestoPropController, propType, myRenderer, mySubRenderer, isSelected, uniqueID, propID, propCategory,
                parentModelUniqueID, defaultPosition, defaultRotation, defaultScale, myTexture, myNormalTexture,
                isForeArmOnly, materialIndex, isLockColor, isUniqueProp, originalColor, ParentFolderIndex,
                myMaterialTable, myHighlightMaterial, PropVersion, testcode_MaterialNum, triggerChangeMaterialNum)

    void onUpdate() override;

    // A held prop: side non-zero is the right hand. Places the prop at the given defaults.
    void InitHandProp(int holderUniqueID, int _propID, int attachSide, const plat::Vec3& position,
                      const plat::Vec3& rotation, const plat::Vec3& scale, bool selected);
    void SetSelect(bool on);
    // Unhooks the prop's drag gestures before the caller destroys it (defined with the drag script).
    void RemoveMe();
    // Version 1: lock-colour props ignore it, a negative index is 0. Version 2: an index outside the
    // table (negative or past the end) is 0.
    void ChangeMaterial(int index, bool forcedUnselected);
    // The lowest world y of the prop's mesh collider (its own, else the first below it); 0 with none.
    float FindGround() const;
    void FillCurPose(GestoPropData& out) const;
    void ResetScale();
    void ResetRotate();
    void ResetPosition();
    void ResetAll();

private:
    void applyVersion1Look(bool on);
    void applyVersion2Look(bool on);
    plat::Asset<plat::Material> tableEntry(int index) const;
};
