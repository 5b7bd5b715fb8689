// Animation mode: one selected figure or animal plays the preset clips alone on the animation
// layer; leaving keeps the pose shown (a figure's as one undo step) or puts back the pose from
// before the first clip.
#include "editor/gesto_main_manager.h"

#include "content/anim_clips_catalogue.h"
#include "online/dlc_asset_index.h"
#include "platform/log.h"
#include "platform/physics.h"

#include <algorithm>

using namespace plat;

namespace {

constexpr int kTextSelectFirst = 1;
// The camera stands at least this far from the object, and farther from large animals, so that the
// whole body stays in view while it moves.
constexpr float kAnimationCameraDistance = 6.5f;
// Multiplies the largest side of the object's bounds. A side of 2 gives 4.4, so the 6.5 minimum
// applies; a side of 5 gives 11.
constexpr float kAnimationCameraPerSize = 2.2f;

// Switches the objects of one list on or off, skipping references that no longer resolve. The
// object whose node is `keep` is left as it is, not switched on; a null `keep` exempts nothing.
template <class T>
void setActive(const std::vector<Ref<T>>& list, const Node* keep, bool active) {
    for (const Ref<T>& r : list)
        if (T* c = r.get(); c && &c->node() != keep) c->node().setActive(active);
}

// The animal pack a category's set comes from, by the object that plays it.
int packOf(const GestoRigController* rig) {
    // Whatever is neither horse nor dragon counts as a dino, which holds for the three kinds
    // SetAnim passes in. A new kind of animal needs its own test here.
    if (dynamic_cast<const gestoHorseController*>(rig)) return eHorsePack;
    if (dynamic_cast<const GestoDragonController*>(rig)) return eDragonPack;
    return eDinoPack;
}

float cameraDistanceFor(const Node& object) {
    float size = 0.0f;
    // Takes the longest side of any single active shape, not of their union, so a body built from
    // many small shapes counts as small. With no active shape the size stays 0 and the minimum
    // distance is used.
    for (const HitShape* shape : const_cast<Node&>(object).componentsInSubtree<HitShape>(Include::ActiveOnly)) {
        const Aabb box = shape->worldBounds();
        size = std::max({size, box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
    }
    return std::max(kAnimationCameraDistance, size * kAnimationCameraPerSize);
}

}  // namespace

void gestoMainManager::OnClickOpenAnimationPopup() {
    if (!curSelectedModel && !curSelectedHorse && !curSelectedDragon && !curSelectedDino) {
        ShowToast(kTextSelectFirst, 2.0f);
        return;
    }
    if (curSelectedVehicle) return;
    if (curSelectedDragon) {
        EnterAnimationWithPack(eDragonPack);
    } else if (curSelectedHorse) {
        SetAnimationManager_Horse();
    } else if (curSelectedModel) {
        SetAnimationManager();
    } else {
        EnterAnimationWithPack(eDinoPack);
    }
}

// Enters at once when the pack is ready. Otherwise it stores the pack and the eAnimation state as
// the reserved action and opens the download popup; StartReservedAnimation maps such a pack back
// to its entry method.
void gestoMainManager::EnterAnimationWithPack(int pack) {
    if (CheckDLCState(pack, true)) {
        StartReservedAnimation(pack);
        return;
    }
    gestoPopupController* popup = popupManager.get();
    if (!popup) return;
    reservedAction = pack;
    reservedAction_Sub = ReserveAfterDownloadState::eAnimation;
    reservedLoad_ = nullptr;
    popup->downloads = myAssetBundleManager;
    popup->InitDLCDownloadPopup(pack);
}

// Works on the selection at the time of the call, not at the time of the reservation: each entry
// method does nothing when no object of its kind is selected by then.
void gestoMainManager::StartReservedAnimation(int pack) {
    if (pack == eHumanAnimation) SetAnimationManager();
    if (pack == eDragonPack) SetAnimationManager_Dragon();
    if (pack == eHorsePack) SetAnimationManager_Horse();
    if (pack == eDinoPack) SetAnimationManager_Dino();
}

void gestoMainManager::SetAnimationManager() {
    gestoModelController* figure = curSelectedModel.get();
    if (!figure) return;
    figure->SetVisible(true);
    EnterAnimationLayer(figure->node(), 1);
    figure->SelectAll(false);
    // Both flags must be read before ToggleSkirtPhysics(false) below, because LeaveFigure uses
    // them to put the skirt back as it was.
    animSkirtWasOn = figure->skirtPhysicsOn;
    animSkirtWasPaused = figure->skirtPhysicsPaused;
    if (figure->isCostumeModel) figure->ToggleSkirtPhysics(false);
}

void gestoMainManager::SetAnimationManager_Horse() {
    if (gestoHorseController* horse = curSelectedHorse.get()) EnterAnimal(*horse, 2);
}

void gestoMainManager::SetAnimationManager_Dragon() {
    if (GestoDragonController* dragon = curSelectedDragon.get()) EnterAnimal(*dragon, 3);
}

void gestoMainManager::SetAnimationManager_Dino() {
    // The kind passed to the clip panel follows the dino's type: type 1 opens kind 4, type 2 opens
    // kind 5.
    if (GestoDinoController* dino = curSelectedDino.get()) EnterAnimal(*dino, 3 + dino->dinoTypeID);
}

void gestoMainManager::EnterAnimal(GestoRigController& rig, int kind) {
    rig.SetVisible(true);
    EnterAnimationLayer(rig.node(), kind);
    rig.SelectAll(false);
}

// Isolates one object: everything else in the six lists is switched off, layer 3 replaces layers 1
// and 2, and the camera is set to the object at a distance fitted to its size. Nothing is backed
// up here; that waits for the first clip, so leaving without playing one has no pose to restore.
void gestoMainManager::EnterAnimationLayer(Node& object, int kind) {
    setActive(myLoadedModelList, &object, false);
    setActive(myLoadedPropList, &object, false);
    setActive(myLoadedHorseList, &object, false);
    setActive(myLoadedDragonList, &object, false);
    setActive(myLoadedDinoList, &object, false);
    setActive(myLoadedVehicleList, &object, false);
    if (groupLayer1) groupLayer1->setActive(false);
    if (groupLayer2) groupLayer2->setActive(false);
    if (groupLayer3) groupLayer3->setActive(true);
    if (GestoAnimationManager* animation = myAnimationManager.get()) {
        animation->ShowClipPanel(true, kind);
        animation->ShowControlPanel(false);
    }
    if (TactraOrbitScript* orbit = gestureCameraConroller.get())
        orbit->RefreshCameraPosition(object.worldPosition(), 0, cameraDistanceFor(object));
}

// Plays a clip on the selected figure or animal. The first clip after entering also takes the
// backup that CloseAnimationLayer restores from; later clips find bPrevBackupAnimation set and
// leave it alone, so trying several clips still leads back to the pose before the first.
void gestoMainManager::SetAnim(int tabIndex, int presetIndex) {
    if (gestoModelController* figure = curSelectedModel.get()) {
        if (!bPrevBackupAnimation) {
            // The pose is recorded before BackUpForAnimation may lift the figure and before a clip
            // moves it, so the record holds the untouched state.
            figure->FillModelData(_prevAnimData);
            BackUpForAnimation(figure->node());
            figure->SetStartAnim();
        }
        // The category's clips as written for this figure's body, so that its own feet stay on the floor.
        Asset<AnimSet> set = AnimationSetOf(tabIndex, -1);
        // A non-null set proves that tabIndex is in range and its group exists, which is why the
        // index is used here without another check. When there are no clips for this body, the
        // category's shared set stays in use.
        if (Asset<AnimSet> own = set ? ::content::humanClipsFor(animPresetCategory[static_cast<std::size_t>(tabIndex)]->animatorName_Local,
                                                                figure->modelID)
                                     : nullptr)
            set = own;
        PlayClip(figure->node(), set, tabIndex, presetIndex);
    }
    GestoRigController* animals[] = {curSelectedHorse.get(), curSelectedDragon.get(), curSelectedDino.get()};
    for (GestoRigController* rig : animals) {
        if (!rig) continue;
        if (!bPrevBackupAnimation) {
            if (auto* horse = dynamic_cast<gestoHorseController*>(rig)) {
                horse->FillCurPose(_prevAnimDataHorse);
                horse->SetStartAnim();
            } else if (auto* dragon = dynamic_cast<GestoDragonController*>(rig)) {
                dragon->FillCurPose(_prevAnimDataDragon);
                dragon->SetStartAnim();
            } else if (auto* dino = dynamic_cast<GestoDinoController*>(rig)) {
                dino->FillCurPose(_prevAnimDataDino);
                dino->SetStartAnim();
            }
            BackUpForAnimation(rig->node());
        }
        PlayClip(rig->node(), AnimationSetOf(tabIndex, packOf(rig)), tabIndex, presetIndex);
    }
}

// Saves the position, then lifts an object standing below zero height for the time of the clip: y
// = -0.3 plays at 0, while -0.3 is what leaving puts back. The flag set here marks the backup as
// taken, so the caller fills its pose record as well.
void gestoMainManager::BackUpForAnimation(Node& object) {
    bPrevBackupAnimation = true;
    prevAnimLocalPosition = object.localPosition();
    const Vec3 at = object.localPosition();
    if (at.y < 0.0f) object.setLocalPosition({at.x, 0.0f, at.z});
}

// Finds a category's clips, loading them on first use and keeping them in the group. A negative
// pack means the local content, otherwise the downloaded bundle at that index is used. A failed
// load is not kept, so the next click tries again.
Asset<AnimSet> gestoMainManager::AnimationSetOf(int tabIndex, int pack) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(animPresetCategory.size())) return nullptr;
    GestoAnimationGroupController* group = animPresetCategory[static_cast<std::size_t>(tabIndex)].get();
    if (!group) return nullptr;
    if (group->anim) return group->anim;
    if (pack < 0) {
        group->anim = plat::content::load<AnimSet>("AssetBundleResources/" + group->animatorName_Local);
    } else if (pack < static_cast<int>(myDownloadedBundle.size()) && myDownloadedBundle[static_cast<std::size_t>(pack)]) {
        group->anim = ::content::animationSetOf(myDownloadedBundle[static_cast<std::size_t>(pack)]->load<Template>(group->animatorName));
        if (group->anim) log::debug("anim Name = " + group->animatorName);
    }
    if (!group->anim) log::warning("gestoMainManager", "the clips of " + group->categoryName + " could not be loaded");
    return group->anim;
}

// Relies on AnimationSetOf for the range of tabIndex: a bad index gives a null set, and the check
// on `set` returns before the category is looked up. The preset index is checked here, and an
// object without an AnimPlayer is left alone.
void gestoMainManager::PlayClip(Node& object, Asset<AnimSet> set, int tabIndex, int presetIndex) {
    GestoAnimationManager* animation = myAnimationManager.get();
    if (!animation || !set) return;
    const GestoAnimationGroupController* group = animPresetCategory[static_cast<std::size_t>(tabIndex)].get();
    if (!group || presetIndex < 0 || presetIndex >= static_cast<int>(group->myChildrenPose.size())) return;
    const GestoAnimController* clip = group->myChildrenPose[static_cast<std::size_t>(presetIndex)].get();
    AnimPlayer* player = object.component<AnimPlayer>();
    if (!clip || !player) return;
    animation->Init(refOf(*player), std::move(set), clip->animName);
    animation->PlayAnim();
}

// The counterpart of the panel switch in EnterAnimationLayer: the clip list gives way to the
// playback controls.
void gestoMainManager::StartAnimationControl(int modeltype) {
    GestoAnimationManager* animation = myAnimationManager.get();
    if (!animation) return;
    animation->ShowControlPanel(true);
    animation->ShowClipPanel(false, modeltype);
}

// Settles the animated object first, then brings the scene back. The order matters: LeaveAnimal
// and LeaveFigure read bPrevBackupAnimation, so it is cleared only after them, and clearing it
// lets the next session take a fresh backup.
void gestoMainManager::CloseAnimationLayer(bool bAccept) {
    if (gestoHorseController* horse = curSelectedHorse.get()) {
        LeaveAnimal(*horse, bAccept, [&] { horse->SetCopyPose(_prevAnimDataHorse, true, true); });
    } else if (GestoDragonController* dragon = curSelectedDragon.get()) {
        LeaveAnimal(*dragon, bAccept, [&] { dragon->SetCopyPose(_prevAnimDataDragon, true); });
        dragon->RefreshHighlightMesh();
    } else if (GestoDinoController* dino = curSelectedDino.get()) {
        LeaveAnimal(*dino, bAccept, [&] { dino->SetCopyPose(_prevAnimDataDino, true); });
        dino->RefreshHighlightMesh();
    } else if (gestoModelController* figure = curSelectedModel.get()) {
        LeaveFigure(*figure, bAccept);
    }
    bPrevBackupAnimation = false;
    if (groupLayer1) groupLayer1->setActive(true);
    if (groupLayer3) groupLayer3->setActive(false);
    // Figures return according to their own isVisible, so one that was hidden before the animation
    // stays hidden.
    for (const Ref<gestoModelController>& m : myLoadedModelList)
        if (gestoModelController* figure = m.get()) figure->node().setActive(figure->isVisible);
    setActive(myLoadedPropList, nullptr, true);
    setActive(myLoadedHorseList, nullptr, true);
    setActive(myLoadedDragonList, nullptr, true);
    setActive(myLoadedDinoList, nullptr, true);
    setActive(myLoadedVehicleList, nullptr, true);
    ShowUnderMainMenu(true);
}

// Stops the player first so that it no longer drives the joints, then keeps or restores the pose.
// Without a backup no clip was started and nothing else is touched. Either way the object returns
// to its saved position; on cancel that is set after `restore`, so it has the last word.
void gestoMainManager::LeaveAnimal(GestoRigController& rig, bool bAccept, const std::function<void()>& restore) {
    if (AnimPlayer* player = rig.node().component<AnimPlayer>()) player->setEnabled(false);
    if (!bPrevBackupAnimation) return;
    if (bAccept) {
        rig.node().setLocalPosition(prevAnimLocalPosition);
        rig.ResetRootTransform();
    } else {
        restore();
        rig.node().setLocalPosition(prevAnimLocalPosition);
    }
}

// Accepting keeps the clip's pose but returns the position and the locked joints to their earlier
// state; cancelling copies the whole record back. CalculateAnim runs in every case, after the
// player is stopped.
void gestoMainManager::LeaveFigure(gestoModelController& figure, bool bAccept) {
    if (AnimPlayer* player = figure.node().component<AnimPlayer>()) player->setEnabled(false);
    figure.CalculateAnim();
    if (bPrevBackupAnimation && bAccept) {
        figure.node().setLocalPosition(prevAnimLocalPosition);
        figure.RestoreLockedJoint(_prevAnimData);
        figure.RefreshHighlightMesh();
        // Comes after the position and locked joints are put back, so the figure handed over is in
        // its final state. The record gets its own copy of _prevAnimData because the next session
        // overwrites that member, while history records must not change.
        AddWork_PresetChange(figure.uniqueID, std::make_shared<const gestoModelSaveData>(_prevAnimData), figure);
    } else if (bPrevBackupAnimation) {
        figure.CopyModelInfo(_prevAnimData, true);
        figure.node().setLocalPosition(prevAnimLocalPosition);
    } else {
        figure.RefreshHighlightMesh();
    }
    // Mirrors SetAnimationManager, which switches the skirt off for costume models only. The
    // paused state is applied after the on/off state.
    if (figure.isCostumeModel) {
        figure.ToggleSkirtPhysics(animSkirtWasOn);
        if (animSkirtWasPaused) {
            figure.PauseSkirtPhysics();
        } else {
            figure.ResumeSkirtPhysics();
        }
    }
}

// Runs just the start step on the selected figure, without the backup or clip of SetAnim.
void gestoMainManager::testStartAnim() {
    if (gestoModelController* figure = curSelectedModel.get()) figure->SetStartAnim();
}

// Runs just the closing step of LeaveFigure on the selected figure; the player is not stopped and
// no history is written here.
void gestoMainManager::testExportAnim() {
    if (gestoModelController* figure = curSelectedModel.get()) figure->CalculateAnim();
}
