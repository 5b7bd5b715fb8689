// gesto_test_humanoid.h: a test component that sets humanoid muscle values on the figure on its
// object directly: after every frame's updates the body takes root's place and turn, every muscle
// its value from `muscles`, and the three muscles from `index` the three slider values.
#pragma once

#include "figures/humanoid_pose_handler.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

#include <memory>
#include <vector>

class gestoTestHumanoid : public plat::Component {
public:
    static constexpr int kMuscles = 92;

    plat::Ref<plat::Node> root;
    std::vector<float> muscles;
    bool playing = false;
    int index = 0;
    float sliderValue1 = 0.0f;
    float sliderValue2 = 0.0f;
    float sliderValue3 = 0.0f;
    figures::HumanPose humanPose;

    PLAT_FIELDS(gestoTestHumanoid, root, muscles, playing, index, sliderValue1, sliderValue2, sliderValue3)

    void onStart() override;
    void onDestroyed() override { playing = false; }
    void onAfterUpdate() override;

private:
    std::shared_ptr<figures::HumanPoseHandler> handler_;
};
