// humanoid_pose_handler.h: humanoid muscles on the mannequin. A muscle turns one joint of the
// figure about one local axis, by `min` degrees at value -1 and `max` at +1 (linearly between);
// the table (data/poses/humanoid_muscles.json) comes through the figure-part hooks. The handler
// sets a whole humanoid pose: the body's place and turn on its root, and every muscle.
//
//   HumanPoseHandler handler(table, figure, root);
//   pose.muscles[3] = 0.5f;            // chest front-back
//   handler.SetHumanPose(pose);
#pragma once

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/scene.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class gestoModelController;

namespace figures {

struct HumanoidMuscle {
    std::string name;
    std::string joint;  // bone name; empty: a muscle the mannequin has no joint for
    int axis = 0;       // 0 x, 1 y, 2 z
    float min = 0.0f;
    float max = 0.0f;
};

// None, with one log line, for a malformed table.
std::optional<std::vector<HumanoidMuscle>> parseHumanoidMuscles(std::string_view jsonText);

struct HumanPose {
    plat::Vec3 bodyPosition{0.0f};
    plat::Quat bodyRotation = plat::identityQuat();
    std::vector<float> muscles;
};

class HumanPoseHandler {
public:
    HumanPoseHandler(std::vector<HumanoidMuscle> table, const gestoModelController& figure, plat::Ref<plat::Node> root);

    int muscleCount() const { return static_cast<int>(table_.size()); }
    // Values beyond the table are ignored, missing ones read as 0; each is clamped to -1..1.
    void SetHumanPose(const HumanPose& pose);

private:
    std::vector<HumanoidMuscle> table_;
    std::vector<plat::Ref<plat::Node>> joints_;  // per muscle, none where the figure lacks it
    plat::Ref<plat::Node> root_;
};

}  // namespace figures
