// slot_pack_needs.h: which downloadable content packs a saved project or group slot needs, read
// from its keys before anything is loaded.
//
//   const std::vector<int> packs = packQueueOrder(projectSlotNeeds(plat::prefs(), 3, limits));
//   // [1, 2, 9, 11] for a slot with a dragon, a horse, a car and an oriental-weapon hand prop
//
// Counts read from the store are bounded by the kind limits, so a damaged slot cannot make the
// check run away. The built-in packs (fantasy props, costume and collaboration figures) are never
// needed.
#pragma once

#include "platform/prefs.h"
#include "storage/project_slot.h"

#include <vector>

struct SlotPackNeeds {
    bool dragon = false;
    bool horse = false;
    bool armour = false;
    bool bicycles = false;
    bool cars = false;
    bool dinos = false;
    bool weapons = false;
};

// A project slot (-1 the autosave): dragons, horses, armour figures (types 30 and 31), bicycles
// (vehicle types below 8), cars (8 and up), dinosaurs, and oriental weapons (hand props of
// category 4, free props of category 7).
SlotPackNeeds projectSlotNeeds(plat::SecurePrefs& prefs, int slot, const storage::SlotLimits& limits);
// A group slot ("GroupCustomSave_{slot}_..."): the same content as a project slot.
SlotPackNeeds groupSlotNeeds(plat::SecurePrefs& prefs, int slot, const storage::SlotLimits& limits);

// The needed packs in download order: dragon 1, horse 2, armour 7, bicycles 3, cars 9, dinosaurs 8,
// oriental weapons 11.
std::vector<int> packQueueOrder(const SlotPackNeeds& needs);
