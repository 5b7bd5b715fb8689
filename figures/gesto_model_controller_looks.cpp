/*
 * Dresses the figure by copying colours and textures from packaged materials into the material
 * slots of its renderers. SetMaterial handles the skin and the textures that go with it,
 * SetMaterialCostume handles the costume, its second slot and the suit, and the skirt is then
 * coloured from a slot that has just been written. The costume version and the colour family
 * together decide which tables and slots take part. Slots are looked up with a range check, so a
 * part the figure does not have is skipped. The remaining methods switch the view mode and the
 * extra equipment.
 */
#include "figures/gesto_model_controller.h"

#include "figures/figure_part_services.h"

#include <array>
#include <optional>

namespace {

// Packaged costume tables.
enum CostumeTable {
    // These values are the table numbers handed to the packagedMaterial hook, so they cannot be
    // renumbered freely; 5 is not used here. kNoTable is negative so that packaged returns nothing
    // for it.
    kSchoolGirl = 0, kSchoolBoy = 1, kSchoolBoySuit = 2, kFemaleTinyA = 3, kFemaleTinyB = 4, kFemaleTinySkirt = 6,
    kMaleTiny = 7, kMaleTinyPants = 8, kFemaleSuperHeroCasual = 9, kFemaleSuperHeroCasualJacket = 10,
    kMaleSuperHeroSurvival = 11, kMaleSuperHeroSurvivalJacket = 12, kArmorInner = 13, kArmorArmor = 14,
    kArmorWeapon = 15, kSkeleton = 16, kNoTable = -1
};

// Main and suit tables of each costume colour family 0..6.
constexpr std::array<int, 7> kMainTable = {kSchoolBoy, kMaleSuperHeroSurvival, kFemaleSuperHeroCasual, kFemaleTinyA,
                                           kFemaleTinyB, kMaleTiny, kSkeleton};
// Read with the same family index as kMainTable, so the two must stay in the same order. Family 3,
// for example, takes main table 3 and suit table 6, while families 5 and 6 have no suit table.
constexpr std::array<int, 7> kSuitTable = {kSchoolBoySuit, kMaleSuperHeroSurvivalJacket, kFemaleSuperHeroCasualJacket,
                                           kFemaleTinySkirt, kFemaleTinySkirt, kNoTable, kNoTable};
constexpr int kFamilyPants = 5;
constexpr int kFamilyColourOnly = 6;
// This is a value of costumeMaterialVersion, not a colour family like the two constants above it.
constexpr int kArmourScheme = 3;

// A missing hook and a negative table both give null, so callers need a single check for the
// result.
plat::Asset<plat::Material> packaged(int table, int index) {
    const auto& hook = figures::partServices().packagedMaterial;
    return hook && table >= 0 ? hook(table, index) : nullptr;
}

// Textures are left alone, so a recoloured costume keeps its own pattern. With withColorOnly set,
// the other colours and the rim values also stay as they are.
void copyColourSet(const plat::Material& from, plat::MaterialSlot to, bool withColorOnly = false) {
    to.set("_Color", from.color("_Color"));
    if (withColorOnly) return;
    for (const char* c : {"_Color2", "_Color3", "_Color4", "_LightWrap"}) to.set(c, from.color(c));
    to.set("_RimPower", from.number("_RimPower"));
    to.set("_RimColor", from.color("_RimColor"));
}

void copyTextures(const plat::Material& from, plat::MaterialSlot to) {
    to.set("_MainTex", from.texture("_MainTex"));
    to.set("_BumpMap", from.texture("_BumpMap"));
}

void copyLook(const plat::Material& from, plat::MaterialSlot to) {
    copyColourSet(from, to);
    copyTextures(from, to);
}

void setTextures(plat::MaterialSlot to, const plat::Asset<plat::Texture>& main, const plat::Asset<plat::Texture>& bump,
                 const plat::Asset<plat::Texture>& splat) {
    to.set("_MainTex", main);
    to.set("_BumpMap", bump);
    to.set("_ColorSplat", splat);
}

// An index of -1 marks a slot the figure does not have. It gives the same empty result as a
// missing renderer or an index past the last material, so callers can test the optional and move
// on.
std::optional<plat::MaterialSlot> slotOf(plat::RendererBase* renderer, int index) {
    if (!renderer || index < 0 || static_cast<std::size_t>(index) >= renderer->materialCount()) return std::nullopt;
    return renderer->slot(static_cast<std::size_t>(index));
}

}  // namespace

void gestoModelController::SetMaterial(int _materialIndex) {
    if (!isAvaliable_EyeControl) return;
    const auto& hook = figures::partServices().modelMaterial;
    const plat::Asset<plat::Material> model = hook ? hook(_materialIndex) : nullptr;
    if (!model) return;
    // The index is stored after the material has been found, so a failed lookup leaves both the
    // look and the recorded index as they were.
    materialIndex = _materialIndex;
    plat::SkinnedRenderer* body = bodyRenderer.get();
    if (!isCostumeModel) {
        // A copy is made because the figure's own textures are written into it; setting them on
        // the looked-up material would change it for its other users too. Body and head are then
        // given this same copy.
        myBodyMaterial = plat::Material::copyOf(model);
        myBodyMaterial->set("_MainTex", myBodyTexture);
        myBodyMaterial->set("_BumpMap", myBodyTextureNormalMap);
        if (body) body->setMaterialAsset(0, myBodyMaterial);
        if (gestoModelHeadController* head = myHeadController.get()) head->SetHeadMaterial(myBodyMaterial);
        return;
    }
    // Index 0 or below turns on the gray main texture. The call comes before the version check
    // because armour figures need the skin colours as well, though their textures are left
    // untouched.
    SetMaterialSkin(model, false, materialIndex <= 0);
    if (costumeMaterialVersion == kArmourScheme) return;
    if (auto costume = slotOf(body, MaterialArry_Costume)) {
        // Version 0 has its costume on the body's own textures; the later versions bring a
        // separate costume set.
        if (costumeMaterialVersion == 0)
            setTextures(*costume, myBodyTexture, myBodyTextureNormalMap, mySplatmapTexture);
        else
            setTextures(*costume, myCostumeTexture, myCostumeNormalMap, myCostumeSplatmapTexture);
    }
    // Version 3 has already returned, so this covers the later versions other than armour, and
    // there the pants family alone, whose second slot shares the costume textures.
    if (costumeMaterialVersion >= 2 && costumMaterialType == kFamilyPants) {
        if (auto second = slotOf(body, MaterialArry_Costume2))
            setTextures(*second, myCostumeTexture, myCostumeNormalMap, myCostumeSplatmapTexture);
    }
    if (auto skin = slotOf(body, MaterialArry_Skin)) setTextures(*skin, myBodyTexture, myBodyTextureNormalMap, mySplatmapTexture);
}

// Recolours the skin slot in place and brings the head into line with it. Without a skin slot the
// source goes to the head alone and myBodyMaterial keeps its value.
void gestoModelController::SetMaterialSkin(const plat::Asset<plat::Material>& source, bool isSrc4Channel, bool isGray) {
    gestoModelHeadController* head = myHeadController.get();
    auto skin = MaterialArry_Skin == -1 ? std::nullopt : slotOf(bodyRenderer.get(), MaterialArry_Skin);
    if (!skin) {
        if (head) head->SetHeadMaterial_4Ch(source);
        return;
    }
    if (!source) return;
    skin->set("_Color", source->color("_Color"));
    // The three extra colours are copied on request; SetMaterial passes false, so its skin keeps
    // the ones it has.
    if (isSrc4Channel) {
        for (const char* c : {"_Color2", "_Color3", "_Color4"}) skin->set(c, source->color(c));
    }
    skin->set("_LightWrap", source->color("_LightWrap"));
    skin->set("_RimPower", source->number("_RimPower"));
    skin->set("_RimColor", source->color("_RimColor"));
    skin->set("_MainTexGray", isGray ? 1.0f : 0.0f);
    // Taken from the slot after all values are written, so the head and myBodyMaterial follow the
    // finished skin and not the source material.
    if (head) head->SetHeadMaterial(skin->material());
    myBodyMaterial = skin->material();
}

// A negative index is recorded and changes no material. Otherwise the index is recorded once the
// needed materials are found, so costumeMaterialIndex does not move on a failed lookup.
void gestoModelController::SetMaterialCostume(int index) {
    if (index < 0) {
        costumeMaterialIndex = index;
        return;
    }
    if (!isCostumeModel) return;
    plat::SkinnedRenderer* body = bodyRenderer.get();
    if (costumeMaterialVersion == kArmourScheme) {
        const plat::Asset<plat::Material> armour = packaged(kArmorArmor, index);
        const plat::Asset<plat::Material> inner = packaged(kArmorInner, index);
        const plat::Asset<plat::Material> weapon = packaged(kArmorWeapon, index);
        // Armour, inner and weapon materials change as a set: if one is missing for this index,
        // none is applied.
        if (!armour || !inner || !weapon) return;
        costumeMaterialIndex = index;
        if (auto slot = slotOf(body, MaterialArry_Costume)) copyLook(*armour, *slot);
        if (auto slot = slotOf(body, MaterialArry_Costume2)) copyLook(*inner, *slot);
        // The weapon look goes to the first slot of each sub equipment renderer, with textures as
        // well as colours.
        for (const plat::Ref<plat::RendererBase>& r : SubEquipRenderer) {
            if (auto slot = slotOf(r.get(), 0)) copyLook(*weapon, *slot);
        }
        return;
    }
    if (costumeMaterialVersion == 0) {
        const plat::Asset<plat::Material> m = packaged(kSchoolGirl, index);
        if (!m) return;
        costumeMaterialIndex = index;
        if (auto slot = slotOf(body, MaterialArry_Costume)) copyColourSet(*m, *slot);
        SetMaterialCostume_Skirt();
        return;
    }
    const bool knownFamily = costumMaterialType >= 0 && costumMaterialType < static_cast<int>(kMainTable.size());
    // Family 0 is a stand-by that keeps the array index in range. With a type of 9, knownFamily is
    // false, m stays null and the method returns before family is used again.
    const auto family = static_cast<std::size_t>(knownFamily ? costumMaterialType : 0);
    const plat::Asset<plat::Material> m = knownFamily ? packaged(kMainTable[family], index) : nullptr;
    if (!m) return;
    costumeMaterialIndex = index;
    // Family 6 takes over the main colour alone; the other families copy the full colour set.
    if (auto slot = slotOf(body, MaterialArry_Costume)) copyColourSet(*m, *slot, costumMaterialType == kFamilyColourOnly);
    if (costumMaterialType == kFamilyPants) {
        const plat::Asset<plat::Material> pants = packaged(kMaleTinyPants, index);
        auto slot = slotOf(body, MaterialArry_Costume2);
        if (pants && slot) copyColourSet(*pants, *slot);
    }
    if (mySubCostumeTexture && suitRenderer) {
        // Families 5 and 6 reach this with kNoTable, get a null material and leave the suit as it
        // is.
        const plat::Asset<plat::Material> suit = packaged(kSuitTable[family], index);
        auto slot = slotOf(suitRenderer.get(), 0);
        if (suit && slot) copyColourSet(*suit, *slot);
    }
    // Has to come last, because the skirt copies its colours from the suit or costume slot written
    // above.
    SetMaterialCostume_Skirt();
}

// Matches the skirt to the clothing next to it, reading from the live slot and not from a table.
// Versions 1 and 2 follow the suit, other versions follow the costume slot on the body. With no
// skirt, no source slot or no material in it, the skirt is unchanged.
void gestoModelController::SetMaterialCostume_Skirt() {
    plat::Node* skirt = mySkirtObject.get();
    plat::RendererBase* skirtRenderer = skirt ? skirt->componentInSubtree<plat::RendererBase>(plat::Include::All) : nullptr;
    if (!skirtRenderer || skirtRenderer->materialCount() == 0) return;
    const bool fromSuit = costumeMaterialVersion == 1 || costumeMaterialVersion == 2;
    const auto source = fromSuit ? slotOf(suitRenderer.get(), 0) : slotOf(bodyRenderer.get(), MaterialArry_Costume);
    if (!source) return;
    const plat::Asset<plat::Material> from = source->material();
    if (!from) return;
    plat::MaterialSlot to = skirtRenderer->slot(0);
    to.set("_Color", from->color("_Color"));
    to.set("_Color2", from->color("_Color2"));
    // Read back after the write, so the backup holds the new second colour and not the one it
    // replaced.
    _backupSkirtColor = to.color("_Color2");
    for (const char* c : {"_Color3", "_Color4", "_LightWrap"}) to.set(c, from->color(c));
    to.set("_RimPower", from->number("_RimPower"));
    to.set("_RimColor", from->color("_RimColor"));
}

// The mode joins two switches: modes 1 and 3 use the wire texture, modes 2 and 3 show the box
// body. Mode 2 is therefore the plain texture with the box, and mode 0 is plain without it.
// Outside 0 to 3 neither switch changes.
void gestoModelController::ChangeVisibleMode(int modeIndex) {
    const bool known = modeIndex >= 0 && modeIndex <= 3;
    const bool wire = modeIndex == 1 || modeIndex == 3;
    const plat::Asset<plat::Texture>& texture = wire ? myBodyTextureWire : myBodyTexture;
    if (isAvaliable_EyeControl && !isCostumeModel) {
        if (known && myBodyMaterial) {
            // A fresh copy takes the new texture, so holders of the previous material do not see
            // the change. The renderer gets the copy a few lines below.
            myBodyMaterial = plat::Material::copyOf(myBodyMaterial);
            myBodyMaterial->set("_MainTex", texture);
        }
        if (known) ShowBoxBody(modeIndex >= 2);
        if (plat::SkinnedRenderer* body = bodyRenderer.get()) body->setMaterialAsset(0, myBodyMaterial);
        return;
    }
    if (!known) return;
    if (isAvaliable_EyeControl) {
        // Costume figures have the skin in one slot among several, so just that slot's main
        // texture is replaced.
        if (auto skin = slotOf(bodyRenderer.get(), MaterialArry_Skin)) skin->set("_MainTex", texture);
    }
    ShowBoxBody(modeIndex >= 2);
}

void gestoModelController::ShowBoxBody(bool on) {
    if (plat::SkinnedRenderer* box = bodyRendererBox.get()) box->node().setActive(on);
}

// Off sets the x angle to 72, on sets all three angles to zero; other turns on the joint are
// overwritten.
void gestoModelController::SetExtendJoint(bool on) {
    if (plat::Node* joint = ExtendJoint.get()) joint->setLocalEuler(on ? plat::Vec3(0.0f) : plat::Vec3(72.0f, 0.0f, 0.0f));
}

bool gestoModelController::isExtendEquips() const { return !ExtendEquips.empty() || !ExtendEquips2.empty(); }

bool gestoModelController::isExtendEquipsOn() const {
    // The first item speaks for the whole list, which holds after toggleExtendEquips because that
    // sets every item alike.
    const plat::Node* first = ExtendEquips.empty() ? nullptr : ExtendEquips.front().get();
    return first && first->ownActive();
}

void gestoModelController::toggleExtendEquips(bool on) {
    for (const plat::Ref<plat::Node>& e : ExtendEquips) {
        if (plat::Node* n = e.get()) n->setActive(on);
    }
}

// Steps down and wraps round: 2 goes to 1, 1 to 0, and 0 or less back to 2. The new step is stored
// by the overload below and returned to the caller.
int gestoModelController::toggle3StepExtendEquips(int type) {
    const int step = type == 1 ? curStepEquips2 : curStepEquips;
    const int next = step <= 0 ? 2 : step - 1;
    toggle3StepExtendEquips(type, next);
    return next;
}

void gestoModelController::toggle3StepExtendEquips(int type, int step) {
    (type == 1 ? curStepEquips2 : curStepEquips) = step;
    const std::vector<plat::Ref<plat::Node>>& set = type == 1 ? ExtendEquips2 : ExtendEquips;
    // Step 2 shows both items, step 1 the second alone, and step 0 neither. Items after the second
    // are not touched.
    if (plat::Node* first = set.size() > 0 ? set[0].get() : nullptr) first->setActive(step == 2);
    if (plat::Node* second = set.size() > 1 ? set[1].get() : nullptr) second->setActive(step == 1 || step == 2);
}
