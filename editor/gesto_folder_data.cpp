/*
 * Takes a snapshot of a folder: its list of entries, plus the details of each child sorted into
 * one list per category. The entries are copied from the folder, while the details come from the
 * live controllers that the main manager finds by id.
 */
#include "editor/gesto_folder_data.h"

#include "editor/gesto_folder_controller.h"
#include "editor/gesto_main_manager.h"

void GestoFolderData::SaveFullInfo(const GestoFolderController& folder) {
    myChildrenList = folder.myChildrenList;
    // Cleared before the manager check, so a call without a manager leaves the entries with no
    // details rather than those of an earlier call.
    myChildrenDetailInfo_Human.clear();
    myChildrenDetailInfo_Vehicle.clear();
    myChildrenDetailInfo_Dragon.clear();
    myChildrenDetailInfo_Horse.clear();
    myChildrenDetailInfo_Props.clear();
    myChildrenDetailInfo_Dino.clear();
    const gestoMainManager* m = gestoMainManager::instance.get();
    if (!m) return;
    for (const GestoGroupItem& item : myChildrenList) {
        const int id = item.uniqueID;
        // Details keep the entries' order within a category, but a child that is not found adds
        // none, so positions in the two lists need not match. With humans 3 and 4 listed and 3
        // gone, the detail for 4 sits at index 0.
        switch (item.category) {
            case ModelCategory::eHuman:
                if (const gestoModelController* f = m->GetModelController(id).get()) {
                    f->FillModelData(myChildrenDetailInfo_Human.emplace_back());
                    // Set after FillModelData so that the currently equipped dress is what the
                    // record ends up holding.
                    myChildrenDetailInfo_Human.back().EquipBody = f->EquipedDressID;
                }
                break;
            case ModelCategory::eProps:
                if (const gestoPropController* p = m->GetPropController(id).get()) p->FillCurPose(myChildrenDetailInfo_Props.emplace_back());
                break;
            case ModelCategory::eHorse:
                if (const gestoHorseController* h = m->GetHorseController(id).get()) h->FillCurPose(myChildrenDetailInfo_Horse.emplace_back());
                break;
            case ModelCategory::eDragon:
                if (const GestoDragonController* d = m->GetDragonController(id).get()) d->FillCurPose(myChildrenDetailInfo_Dragon.emplace_back());
                break;
            case ModelCategory::eVehicle:
                if (const GestoVehicleController* v = m->GetVehicleController(id).get()) v->FillCurPose(myChildrenDetailInfo_Vehicle.emplace_back());
                break;
            case ModelCategory::eDino:
                if (const GestoDinoController* d = m->GetDinoController(id).get()) d->FillCurPose(myChildrenDetailInfo_Dino.emplace_back());
                break;
            default:
                break;
        }
    }
}
