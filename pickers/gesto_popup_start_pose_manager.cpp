/*
 * Shows the portraits for one figure type and, on a click, has the main manager create that figure
 * in the chosen pose. OpenPopup stores the type and hands it to the portraits, whose clicks return
 * through onNamedCall to OnClickChild.
 */
#include "pickers/gesto_popup_start_pose_manager.h"

#include "editor/gesto_main_manager.h"

PLAT_COMPONENT(gestoPopupStartPoseManager, "gestoPopupStartPoseManager");

namespace {

// New figures stand side by side, so that one never stands inside the last.
constexpr float kFigureSpacing = 0.9f;

}  // namespace

void gestoPopupStartPoseManager::onNamedCall(const std::string& method, int value) {
    if (method == "OnClickChild") OnClickChild(value);
}

void gestoPopupStartPoseManager::OpenPopup(int _modelID) {
    ShowPicker(true);
    modelID = _modelID;
    if (myChild.empty()) {
        // The portraits are part of the popup, so they are collected once, inactive ones included.
        // Their order here becomes the pose index that a click reports.
        for (StartPoseElementController* portrait : node().componentsInDescendants<StartPoseElementController>(plat::Include::All))
            myChild.push_back(plat::refOf(portrait));
    }
    for (std::size_t k = 0; k < myChild.size(); ++k) {
        if (StartPoseElementController* portrait = myChild[k].get()) portrait->Init(plat::refOf(node()), modelID, static_cast<int>(k));
    }
    reserveRefresh = true;
}

void gestoPopupStartPoseManager::OnClickChild(int index) {
    gestoMainManager* m = gestoMainManager::instance.get();
    if (!m) return;
    const int type = modelID;
    // The callback holds copies of the type and index and looks the manager up again, so it does
    // not depend on this picker still being there or keeping its modelID.
    m->CreateAfterRestore([type, index] {
        gestoMainManager* mm = gestoMainManager::instance.get();
        if (!mm) return;
        // Counted before the load: the first figure stands at x 0, and with two already loaded the
        // next stands at 1.8. Its height is kept.
        const float x = kFigureSpacing * static_cast<float>(mm->myLoadedModelList.size());
        if (plat::Ref<plat::Node> made = mm->LoadNewModel(type, false, 0, index, 1)) {
            plat::Vec3 p = made->localPosition();
            made->setLocalPosition({x, p.y, 0.0f});
        }
        mm->SaveFile_AutoWorks();
    });
    HidePicker(true);
}

void gestoPopupStartPoseManager::OnClickClose() {
    HidePicker(false);
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->CloseStartingPosePopup();
}
