// The colour commands behind the colour picker's swatches and the picker's openers. Each command
// applies a colour index to the selected object and records one undo step when it changed; an
// index outside its colour table is refused with one log line and records nothing.
#include "editor/gesto_main_manager.h"

#include "platform/log.h"

using namespace plat;

namespace {

// The shoe swatches: 0 the grey texture, 1 the shoe's own.
constexpr int kShoeColours = 2;

// Negative indexes are rejected before the cast to an unsigned type. With the two shoe colours 0
// and 1 pass, while 2 and -1 are logged and refused; an empty table refuses everything.
bool inTable(int index, std::size_t size, const char* table) {
    if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
    log::warning("Colour", "colour " + std::to_string(index) + " is not in the " + table + " table");
    return false;
}

// Rigs refuse (and log) a colour outside their tables themselves; a step only when they took it.
template <class Rig, class Record>
void recolourRig(gestoMainManager& m, Rig* rig, int index, Record record) {
    // Shared by the horse, dragon, dino and vehicle commands; record is the manager method that
    // adds the undo step for that kind of rig. No selected rig means nothing to do.
    if (!rig) return;
    const int prev = rig->GetMaterialIndex();
    rig->ChangeMaterial(index);
    const int now = rig->GetMaterialIndex();
    // Both tests are needed. From colour 2, a refused 9 leaves now at 2 and fails the first;
    // picking 2 again passes the first and fails the second. Picking 3 passes both and records 2
    // to 3.
    if (now == index && now != prev) (m.*record)(rig->uniqueID, prev, now);
}

}  // namespace

void gestoMainManager::OpenColorPopup_Skin() {
    const gestoModelController* figure = curSelectedModel.get();
    if (!figure) return;
    // Eye control decides the popup here and the type passed to it below, 1 or 6, so the two
    // choices must stay in step.
    GestoColorPickPopup* popup = (figure->isAvaliable_EyeControl ? myColorPopup_skin : myColorPopup_CompleteModel).get();
    if (!popup) return;
    // The backdrop is switched on after the popup is known to exist; otherwise it would cover the
    // screen with nothing opened.
    if (popupsBG) popupsBG->setActive(true);
    popup->OpenPopup(figure->isAvaliable_EyeControl ? 1 : 6, -1, 0);
}

void gestoMainManager::OpenColorPopup_Animal() {
    GestoColorPickPopup* popup = myColorPopup_Animal.get();
    // Type 0 means no animal is selected. If several references are set, the dragon wins over the
    // horse and the horse over the dino.
    int type = 0;
    if (curSelectedDragon) {
        type = 4;
    } else if (curSelectedHorse) {
        type = 3;
    } else if (const GestoDinoController* dino = curSelectedDino.get()) {
        // Each dino type has its own popup type counted up from 6, so a dinoTypeID of 1 opens type
        // 7.
        type = 6 + dino->dinoTypeID;
    }
    if (!popup || type == 0) return;
    if (popupsBG) popupsBG->setActive(true);
    popup->OpenPopup(type, -1, 0);
}

void gestoMainManager::OpenColorPopup_Vehicle() {
    // Vehicles share the animals' popup and are told apart by type 5.
    GestoColorPickPopup* popup = myColorPopup_Animal.get();
    if (!popup || !curSelectedVehicle) return;
    if (popupsBG) popupsBG->setActive(true);
    popup->OpenPopup(5, -1, 0);
}

void gestoMainManager::OpenColorPopup_Prop() {
    GestoColorPickPopup* popup = myColorPopup_prop.get();
    if (!popup || !curSelectedProp) return;
    if (popupsBG) popupsBG->setActive(true);
    popup->OpenPopup(2, -1, 0);
}

// Opens one picker at most. The order of the tests settles which, with a figure first and a prop
// last.
void gestoMainManager::OpenColorPopupOfSelection() {
    if (curSelectedModel) {
        OpenColorPopup_Skin();
    } else if (curSelectedHorse || curSelectedDragon || curSelectedDino) {
        OpenColorPopup_Animal();
    } else if (curSelectedVehicle) {
        OpenColorPopup_Vehicle();
    } else if (curSelectedProp) {
        OpenColorPopup_Prop();
    }
}

void gestoMainManager::OnClickModelMenu_ChangeColor(int index) {
    gestoModelController* figure = curSelectedModel.get();
    // Picking the current colour again stops before the table check, so it is neither logged nor
    // recorded.
    if (!figure || index == figure->materialIndex || !inTable(index, bodyMaterials.size(), "body")) return;
    const int prev = figure->materialIndex;
    figure->SetMaterial(index);
    // Figures without eye control keep their body colour.
    if (figure->materialIndex != index) return;
    // The current visible mode is applied again after the new material has been set.
    figure->ChangeVisibleMode(curModelVisibleMode);
    // Body colours from index 2 up dress an undressed figure; 0 and 1 leave it as it is.
    // SetModelDressUp adds its own step ahead of the colour step, so one pick can record two.
    if (index >= 2 && !GetModelDressStatus(figure->uniqueID)) SetModelDressUp(true);
    // The selection is read again because dressing the figure may have run in between; the step
    // takes the id of the figure found now.
    if (const gestoModelController* now = curSelectedModel.get()) AddWork_ChangeColor_ModelBody(now->uniqueID, prev, index);
}

void gestoMainManager::ChangeHairMaterial(int index) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure || !inTable(index, propMaterials.size(), "palette")) return;
    const int prev = figure->materialIndex_Hair;
    figure->ChangeMaterialHair(index);
    // The index has passed the table check, so it is compared directly instead of being read back.
    // Picking the same colour again still applies the material but adds no step. The glasses, hair
    // accessory, hand prop and eye commands follow the same pattern.
    if (prev != index) AddWork_ChangeColor_Hair(figure->uniqueID, prev, index);
}

void gestoMainManager::ChangeGlassesMaterial(int index) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure || !inTable(index, propMaterials.size(), "palette")) return;
    const int prev = figure->materialIndex_Glasses;
    figure->ChangeMaterialGlasses(index);
    if (prev != index) AddWork_ChangeColor_Glasses(figure->uniqueID, prev, index);
}

void gestoMainManager::ChangeHairAcceMaterial(int index) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure || !inTable(index, propMaterials.size(), "palette")) return;
    const int prev = figure->EquipHairAcceMaterial;
    figure->ChangeMaterialHairAcce(index);
    if (prev != index) AddWork_ChangeColor_HairAcce(figure->uniqueID, prev, index);
}

void gestoMainManager::ChangeShoeMaterial(int index) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure || !inTable(index, kShoeColours, "shoe")) return;
    const int prev = figure->myShoeMaterialIndex;
    figure->SetChangeShoeMaterial(index);
    // Without shoes nothing is stored, so nothing changed.
    if (figure->myShoeMaterialIndex != prev) AddWork_ChangeColor_Shoe(figure->uniqueID, prev, index);
}

void gestoMainManager::ChangeHandPropMaterial(int side, int index) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure || !inTable(index, propMaterials.size(), "palette")) return;
    // The old colour belongs to the given hand, and the side goes into the undo step with it so
    // that the step refers to the same hand.
    const int prev = figure->curMaterialHandProp(side);
    figure->ChangeMaterialHandProp(side, index);
    if (prev != index) AddWork_ChangeColor_HandProp(figure->uniqueID, side, prev, index);
}

void gestoMainManager::ChangeEyeMaterial(int side, int index) {
    gestoModelController* figure = curSelectedModel.get();
    // Eyes have their own table instead of the shared palette. A figure without eye control is
    // turned away before the table check, so no warning is logged for it.
    if (!figure || !figure->isAvaliable_EyeControl || !inTable(index, eyeMaterials.size(), "eye")) return;
    const int prev = figure->GetEyeMaterial(side);
    figure->ChangeMaterialEye(side, index);
    if (prev != index) AddWork_ChangeColor_Eye(figure->uniqueID, side, prev, index);
}

void gestoMainManager::ChangeCostumeMaterial(int index) {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure || !figure->isCostumeModel || index == figure->costumeMaterialIndex) return;
    const int prev = figure->costumeMaterialIndex;
    // There is no table check beforehand; whether the colour was taken is known only by reading
    // the index back afterwards.
    figure->SetMaterialCostume(index);
    // The costume's own tables decide; a colour they lack leaves the costume as it was.
    if (figure->costumeMaterialIndex != index) {
        log::warning("Colour", "colour " + std::to_string(index) + " is not in the costume's tables");
        return;
    }
    AddWork_ChangeColor_Costume(figure->uniqueID, prev, index);
}

void gestoMainManager::ChangeGlobalPropMaterial(int index) {
    gestoPropController* prop = curSelectedProp.get();
    if (!prop) return;
    // Props of version 2 are checked against their own material table, all others against the
    // shared palette. The same index can thus be valid for one prop and refused for another.
    const std::size_t size = prop->PropVersion == 2 ? prop->myMaterialTable.size() : propMaterials.size();
    if (!inTable(index, size, "prop")) return;
    const int prev = prop->materialIndex;
    prop->ChangeMaterial(index, true);
    // Records the index the prop ended up with, not the one requested, so a change it did not take
    // leaves no step.
    if (prop->materialIndex != prev) AddWork_ChangeColor_GlobalProp(prop->uniqueID, prev, prop->materialIndex);
}

void gestoMainManager::ChangeHorseMaterial(int index) {
    recolourRig(*this, curSelectedHorse.get(), index, &gestoMainManager::AddWork_ChangeColor_Horse);
}

void gestoMainManager::ChangeDragonMaterial(int index) {
    recolourRig(*this, curSelectedDragon.get(), index, &gestoMainManager::AddWork_ChangeColor_Dragon);
}

void gestoMainManager::ChangeDinoMaterial(int index) {
    recolourRig(*this, curSelectedDino.get(), index, &gestoMainManager::AddWork_ChangeColor_Dino);
}

void gestoMainManager::ChangeVehicleMaterial(int index) {
    recolourRig(*this, curSelectedVehicle.get(), index, &gestoMainManager::AddWork_ChangeColor_Vehicle);
}
