#pragma once
// The manager's object limits as slot readers take them, so a stored count never passes what the
// scene can hold.
#include "editor/gesto_main_manager.h"
#include "storage/project_slot.h"

inline storage::SlotLimits managerLimits() {
    storage::SlotLimits l;
    l.humans = gestoMainManager::limitCountHuman;
    l.props = gestoMainManager::limitCountProps;
    l.horses = gestoMainManager::limitCountHorse;
    l.dragons = gestoMainManager::limitCountDragon;
    l.dinos = gestoMainManager::limitCountDino;
    l.vehicles = gestoMainManager::limitCountVehicle;
    l.folders = gestoMainManager::limitCountFolder;
    return l;
}
