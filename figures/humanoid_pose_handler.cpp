/*
 * Turns a list of muscle values into joint angles. The table is parsed and checked as a whole, the
 * constructor looks up each muscle's joint once, and SetHumanPose then only walks the two parallel
 * lists, adds up angles per joint and writes them.
 */
#include "figures/humanoid_pose_handler.h"

#include "figures/gesto_model_controller.h"
#include "platform/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace figures {

std::optional<std::vector<HumanoidMuscle>> parseHumanoidMuscles(std::string_view jsonText) {
    // With exceptions off, bad JSON gives a discarded value, which the test below turns into a log
    // line and an empty result.
    const nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    const auto list = root.is_object() ? root.find("muscles") : root.end();
    if (root.is_discarded() || !root.is_object() || list == root.end() || !list->is_array()) {
        plat::log::error("Humanoid", "the muscle table is not an object with a muscles list");
        return std::nullopt;
    }
    std::vector<HumanoidMuscle> out;
    for (const nlohmann::json& m : *list) {
        const auto axis = m.is_object() ? m.find("axis") : m.end();
        static const std::map<std::string, int> axes = {{"x", 0}, {"y", 1}, {"z", 2}};
        // The object test must come first, since value() throws on anything else; a missing min or
        // max reads as null and so fails the number test.
        if (!m.is_object() || axis == m.end() || !axis->is_string() || !axes.contains(axis->get<std::string>()) ||
            !m.value("min", nlohmann::json()).is_number() || !m.value("max", nlohmann::json()).is_number()) {
            plat::log::error("Humanoid", "muscle " + std::to_string(out.size()) + " needs an axis x, y or z, a min and a max");
            return std::nullopt;
        }
        out.push_back({m.value("name", std::string()), m.value("joint", std::string()), axes.at(axis->get<std::string>()),
                       m["min"].get<float>(), m["max"].get<float>()});
    }
    return out;
}

HumanPoseHandler::HumanPoseHandler(std::vector<HumanoidMuscle> table, const gestoModelController& figure,
                                   plat::Ref<plat::Node> root)
    : table_(std::move(table)), root_(std::move(root)) {
    for (const HumanoidMuscle& m : table_) {
        plat::Ref<plat::Node> joint;
        if (!m.joint.empty()) {
            // Looks among the pose joints first, then the sub joints, then the fingers.
            joint = figure.GetJointAtName("Rot_" + m.joint);
            if (!joint) joint = figure.GetSubJointAtName("Rot_" + m.joint);
            if (!joint) {
                for (const plat::Ref<plat::Node>& finger : figure.myFingerList)
                    if (finger && finger->name() == "Rot_" + m.joint) joint = finger;
            }
        }
        // Pushed even when empty, so that joints_[i] stays the joint of table_[i].
        joints_.push_back(joint);
    }
}

void HumanPoseHandler::SetHumanPose(const HumanPose& pose) {
    if (plat::Node* r = root_.get()) {
        r->setWorldPosition(pose.bodyPosition);
        r->setWorldRotation(pose.bodyRotation);
    }
    // Every joint a muscle names takes the sum of its muscles' angles per axis.
    std::map<plat::Node*, plat::Vec3> angles;
    for (std::size_t i = 0; i < table_.size(); ++i) {
        plat::Node* joint = joints_[i].get();
        if (!joint) continue;
        const float v = std::clamp(i < pose.muscles.size() ? pose.muscles[i] : 0.0f, -1.0f, 1.0f);
        const HumanoidMuscle& m = table_[i];
        // Both signs start from 0: with min -40 and max 80, a value of 0.5 gives 40 and -0.5 gives
        // -20.
        angles[joint][m.axis] += v >= 0.0f ? v * m.max : -v * m.min;
    }
    // Written once after summing, because setLocalEuler sets all three axes and a write per muscle
    // would lose the earlier ones.
    for (const auto& [joint, euler] : angles) joint->setLocalEuler(euler);
}

}  // namespace figures
