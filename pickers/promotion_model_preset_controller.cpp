/*
 * Cycles a figure through the presets of one body category on a timer and spins it, using the
 * manager's preset lists and doing nothing while the showcase flag is off.
 */
#include "pickers/promotion_model_preset_controller.h"

#include "editor/gesto_main_manager.h"

PLAT_COMPONENT(Promotion_Model_Preset_Controller, "Promotion_Model_Preset_Controller");

void Promotion_Model_Preset_Controller::onUpdate() {
    gestoMainManager* m = gestoMainManager::instance.get();
    if (!m || !m->isPromotionDebug) return;
    const float dt = static_cast<float>(plat::clock::delta());
    _dt += dt;
    gestoModelController* figure = node().component<gestoModelController>();
    // The timer keeps running while there is no figure, so a preset is applied on the first frame
    // one is found.
    if (_dt > _duration_Once_pose && figure) {
        const std::size_t category = static_cast<std::size_t>(_targetPresetCategory);
        const gestoBodyPresetGorupController* group =
            category < m->BodyPresetCategory.size() ? m->BodyPresetCategory[category].get() : nullptr;
        const int count = group ? static_cast<int>(group->myChildrenPose.size()) : 0;
        // The index may be past the end if the category changed.
        if (_targetPresetIndex >= count) _targetPresetIndex = 0;
        m->SetModelPreset_Debug(*figure, _targetPresetCategory, _targetPresetIndex, _bAttachProp);
        _dt = 0.0f;
        _targetPresetIndex += 1;
        if (_targetPresetIndex >= count) _targetPresetIndex = 0;
    }
    plat::Node& n = node();
    // Scaling by dt makes the turning speed independent of frame rate.
    n.setLocalRotation(n.localRotation() * plat::angleAxis(dt * _rotateSpeed, RotateDir));
}
