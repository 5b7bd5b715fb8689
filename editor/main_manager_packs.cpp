// The manager's side of the content packs: presence tests over its table of loaded bundles, the
// download question before a pack-borne object is made, and the figures' pack hooks.
#include "editor/gesto_main_manager.h"

#include "content/figure_parts.h"
#include "content/pack_content.h"
#include "figures/figure_part_services.h"
#include "online/dlc_asset_index.h"
#include "platform/log.h"
#include "platform/template_codec.h"

using namespace plat;

namespace {

// A vehicle type's pack: the bicycles of the first vehicle pack, the cars of the car pack.
int vehiclePack(int vehicleID) { return vehicleID >= 8 ? eCarPack1 : eVehiclePack1; }

}  // namespace

// Has to run before packs are asked for. Until contentPacks_ exists, CheckDLCState accepts just
// the built-in packs, and the other pack queries answer false, 0 or an empty string.
void gestoMainManager::InitContentPacks() {
    AssetBundleManager* abm = node().component<AssetBundleManager>();
    // A bundle manager already on the node is used again, so a second run attaches no second one.
    if (!abm) abm = &node().attach<AssetBundleManager>();
    myAssetBundleManager = refOf(abm);
    registerTemplateDecoder();
    contentPacks_ = std::make_unique<ContentPacks>(myAssetBundleManager, myDownloadedBundle);
    // The callbacks hold a bare this. That works because the manager owns contentPacks_ through a
    // unique_ptr, so they go when it goes.
    contentPacks_->startLoadingIndicator = [this] { StartLoadingIndicator(); };
    contentPacks_->stopLoadingIndicator = [this] { StopLoadingIndicator(); };

    // One loader is added per shipped table, in order, so a table number is also the index into
    // myMaterialPack. Clearing first keeps that true when the set-up runs again. Without shipped
    // tables the list stays empty and GetPackagedMaterial answers null.
    myMaterialPack.clear();
    const ::content::PartMaterials* shipped = ::content::partMaterials();
    for (int table = 0; shipped && table < static_cast<int>(shipped->packaged.size()); ++table) {
        MaterialLoader& loader = myMaterialPack.emplace_back();
        // A pack table gets just its pack number and name fragments here, and its materials are
        // fetched by InitPackagedMaterial on the first miss. The other tables have their data at
        // once.
        if (::content::isPackMaterialTable(table)) {
            loader.packName = eArmorPack1;
            loader.materialName = ::content::packMaterialFragments(table);
        } else {
            loader.materialData = shipped->packaged[static_cast<std::size_t>(table)];
        }
    }

    figures::FigurePartServices& services = figures::partServices();
    // These three hooks look the manager up on each call and capture nothing. ClearPartServices
    // leaves them in place, so the test for a missing manager is what makes a late call answer
    // null or false.
    services.packagedMaterial = [](int table, int index) -> Asset<Material> {
        gestoMainManager* m = instance.get();
        return m ? m->GetPackagedMaterial(table, index) : nullptr;
    };
    services.checkDLCState = [](int pack, bool showIndicator) {
        gestoMainManager* m = instance.get();
        return m && m->CheckDLCState(pack, showIndicator);
    };
    services.loadedBundle = [](int pack) -> ContentBundle* {
        gestoMainManager* m = instance.get();
        if (!m || pack < 0 || pack >= static_cast<int>(m->myDownloadedBundle.size())) return nullptr;
        std::optional<ContentBundle>& slot = m->myDownloadedBundle[pack];
        // The pointer leads into the manager's own table, so it holds only as long as that slot
        // keeps its bundle. An empty slot and a number outside the table both give null.
        return slot ? &*slot : nullptr;
    };
}

// Built-in packs pass before contentPacks_ is looked at. The call can do more than test:
// LoadStoredPacksFor drops the result and makes the call in order to get the packs loaded.
bool gestoMainManager::CheckDLCState(int index, bool bShowIndicator) {
    if (isBuiltInPack(index)) return true;
    return contentPacks_ && contentPacks_->CheckDLCState(index, bShowIndicator);
}

bool gestoMainManager::isDLCModelReady(int index, int& packName) {
    // Set first, so the caller gets a defined value even when there is no contentPacks_.
    packName = eNone;
    return contentPacks_ && contentPacks_->isDLCModelReady(index, packName);
}

std::string gestoMainManager::GetBundleFullPath(int index, const std::string& name) const {
    return contentPacks_ ? contentPacks_->GetBundleFullPath(index, name) : std::string();
}

int gestoMainManager::GetBundleSize(int index) const { return contentPacks_ ? contentPacks_->GetBundleSize(index) : 0; }

std::string gestoMainManager::GetBundleName(int index) const {
    return contentPacks_ ? contentPacks_->GetBundleName(index) : std::string();
}

void gestoMainManager::SetReserveAction(int index, ReserveAfterDownloadState subState) {
    reservedAction = index;
    reservedAction_Sub = subState;
}

void gestoMainManager::InitPackagedMaterial(int arry, bool bShowIndicator) {
    if (arry < 0 || arry >= static_cast<int>(myMaterialPack.size())) return;
    MaterialLoader& loader = myMaterialPack[arry];
    // The loader's pack number has to index the bundle table. If it does not, the table stays as
    // it is and the loading indicator never starts.
    if (loader.packName < 0 || loader.packName >= static_cast<int>(myDownloadedBundle.size())) return;
    if (bShowIndicator) StartLoadingIndicator();
    std::optional<ContentBundle>& bundle = myDownloadedBundle[loader.packName];
    loader.Init(bundle ? &*bundle : nullptr);
    if (bShowIndicator) StopLoadingIndicator();
}

Asset<Material> gestoMainManager::GetPackagedMaterial(int arry, int index) {
    if (arry < 0 || arry >= static_cast<int>(myMaterialPack.size())) return nullptr;
    // A miss fills the table once and looks again. If the second look fails too, for instance
    // because the pack is not loaded, the caller gets null.
    if (!myMaterialPack[arry].GetMaterial(index)) InitPackagedMaterial(arry, true);
    return myMaterialPack[arry].GetMaterial(index);
}

// True means the load was handed to CreateAfterRestore. False means nothing is made now: either
// the download question is open and the load waits in reservedLoad_, or there is no popup and the
// load is dropped.
bool gestoMainManager::LoadWithPack(int pack, std::function<void()> load) {
    if (CheckDLCState(pack, true)) {
        CreateAfterRestore(std::move(load));
        return true;
    }
    gestoPopupController* popup = popupManager.get();
    if (!popup) {
        log::warning("gestoMainManager", "pack " + std::to_string(pack) + " is missing and there is no popup to offer it");
        return false;
    }
    // Pack number and load are both stored before the popup opens, so its answer finds them
    // together. There is room for one reservation; a later request replaces it.
    SetReserveAction(pack, ReserveAfterDownloadState::eNone);
    reservedLoad_ = std::move(load);
    popup->downloads = myAssetBundleManager;
    popup->InitDLCDownloadPopup(pack);
    return false;
}

void gestoMainManager::ExcuteReservedAction() {
    // A queue of several downloads goes first. As long as it reports work, the single reservation
    // is left untouched.
    if (ContinueReservedQueue()) return;
    const int pack = reservedAction;
    // The reservation is taken out and cleared before anything runs, so a load that ends in
    // LoadWithPack can store a new one without losing it. The explicit null is needed because a
    // moved-from std::function is left in an unspecified state.
    std::function<void()> load = std::move(reservedLoad_);
    reservedLoad_ = nullptr;
    reservedAction = -1;
    // A stored pack that fails to open stays absent: the question comes again next time.
    if (pack < 0 || !CheckDLCState(pack, true)) return;
    // The sub-state decides what follows the download. With eAnimation a stored load is not run.
    if (reservedAction_Sub == ReserveAfterDownloadState::eAnimation) {
        StartReservedAnimation(pack);
    } else if (load) {
        load();
    }
}

void gestoMainManager::LoadStoredPacksFor(const storage::ProjectSlot& slot) {
    if (!slot.dragons.empty()) CheckDLCState(eDragonPack, false);
    if (!slot.horses.empty()) CheckDLCState(eHorsePack, false);
    if (!slot.dinos.empty()) CheckDLCState(eDinoPack, false);
    // Vehicles, armour figures and weapon props load their packs when they are made; held weapons
    // read the loaded pack only.
    for (const storage::SlotFigure& f : slot.figures) {
        // One figure holding a category 4 prop in either hand is enough, hence the break: the
        // check is about the pack, not the figure. Placed props reach the same pack through
        // category 7, in AddNewProp.
        if (f.record.EquipLeftHandPropCategory == 4 || f.record.EquipRightHandPropCategory == 4) {
            CheckDLCState(eAsianWeapon, false);
            break;
        }
    }
}

void gestoMainManager::AddNewHorse(int horseID) {
    // The id is captured by value because the load may run after a download, long after this call
    // has returned. The closing false and 0 mark an object without a recorded id.
    LoadWithPack(eHorsePack, [this, horseID] { LoadNewHorse(horseID, false, false, 0); });
}

void gestoMainManager::AddNewDragon(int dragonID) {
    LoadWithPack(eDragonPack, [this, dragonID] { LoadNewDragon(dragonID, false, 0); });
}

void gestoMainManager::AddNewDino(int dinoID) {
    LoadWithPack(eDinoPack, [this, dinoID] { LoadNewDino(dinoID, false, 0); });
}

void gestoMainManager::AddNewVehicle(int vehicleID) {
    // Type 7 asks for eVehiclePack1, type 8 for eCarPack1.
    LoadWithPack(vehiclePack(vehicleID), [this, vehicleID] { LoadNewVehicle(vehicleID, false, 0); });
}

void gestoMainManager::AddNewProp(int category, int index) {
    const auto load = [this, category, index] { LoadNewProp(category, index, false, 0); };
    // Props of category 7 wait for their pack. The others are made at once and do not pass through
    // CreateAfterRestore.
    if (category == 7) {
        LoadWithPack(eAsianWeapon, load);
    } else {
        load();
    }
}
