/*
 * Drives the figure on its object from raw muscle values, once per frame after the other updates.
 * The handler is built on the first frame that has both a figure and a muscle table, then reused;
 * each frame refills humanPose from root, muscles and the sliders and hands it over.
 */
#include "figures/gesto_test_humanoid.h"

#include "figures/figure_part_services.h"
#include "figures/gesto_model_controller.h"

#include <algorithm>

PLAT_COMPONENT(gestoTestHumanoid, "gestoTestHumanoid");

void gestoTestHumanoid::onStart() {
    playing = true;
    muscles.assign(kMuscles, 0.0f);
}

void gestoTestHumanoid::onAfterUpdate() {
    const plat::Node* r = root.get();
    if (!r) return;
    // Until both are there, the method returns and tries again next frame.
    if (!handler_) {
        const gestoModelController* figure = node().component<gestoModelController>();
        const auto& table = figures::partServices().humanoidMuscles;
        const std::vector<figures::HumanoidMuscle>* muscleTable = table ? table() : nullptr;
        if (!figure || !muscleTable) return;
        handler_ = std::make_shared<figures::HumanPoseHandler>(*muscleTable, *figure, root);
    }
    humanPose.bodyPosition = r->worldPosition();
    humanPose.bodyRotation = r->worldRotation();
    humanPose.muscles.assign(static_cast<std::size_t>(handler_->muscleCount()), 0.0f);
    std::copy_n(muscles.begin(), std::min(muscles.size(), humanPose.muscles.size()), humanPose.muscles.begin());
    // The sliders are written after the copy, so they win over muscles; with index -1 the first
    // slider is skipped and the second sets muscle 0.
    const float sliders[] = {sliderValue1, sliderValue2, sliderValue3};
    for (int i = 0; i < 3; ++i) {
        const int at = index + i;
        if (at >= 0 && at < handler_->muscleCount()) humanPose.muscles[static_cast<std::size_t>(at)] = sliders[i];
    }
    handler_->SetHumanPose(humanPose);
}
