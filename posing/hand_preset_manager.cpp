/*
 * Serves hand-pose presets by index. Children without a preset are skipped while filling, so an
 * index counts presets, not children, and a list filled beforehand is kept as is.
 */
#include "posing/hand_preset_manager.h"

PLAT_COMPONENT(HandPresetManager, "HandPresetManager");

void HandPresetManager::onStart() {
    if (!myHandPoses.empty()) return;
    for (const plat::Ref<plat::Node>& child : node().children()) {
        if (gestoFingerPresetController* preset = child ? child->component<gestoFingerPresetController>() : nullptr)
            myHandPoses.push_back(plat::refOf(*preset));
    }
}

const gestoFingerPresetController* HandPresetManager::GetHandPose(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return myHandPoses[static_cast<std::size_t>(index)].get();
}
