// joint_slider_helpers.h: the small helpers the joint panel's sources (and the finger editor)
// share: showing a widget, a widget's node, the frame's time step, a slider off its rest, the
// slider options, the dragon editors' pose record and mirroring, and the axis guide object.
#pragma once

#include "editor/gesto_main_manager.h"
#include "posing/gesto_joint_slider_controller.h"

#include <memory>
#include <string>
#include <type_traits>

namespace joint_slider {

// Shows or hides a node, or the node a component sits on; nothing for an empty reference.
template <class T>
void show(const plat::Ref<T>& w, bool on) {
    if (T* t = w.get()) {
        if constexpr (std::is_same_v<T, plat::Node>) {
            t->setActive(on);
        } else {
            t->node().setActive(on);
        }
    }
}

template <class T>
plat::Ref<plat::Node> nodeOf(const plat::Ref<T>& w) {
    T* t = w.get();
    return t ? t->nodeRef() : plat::Ref<plat::Node>();
}

inline float dt() { return static_cast<float>(plat::clock::delta()); }

inline bool off(float v) { return v != GestoJointSliderController::kRest; }

// The manager's slider options, the defaults without a manager.
inline gestoOptionData options() {
    const gestoMainManager* m = gestoMainManager::instance.get();
    return m ? m->myOptionData : gestoOptionData{};
}

// The dragon's whole pose, as an undo step of its editors keeps it.
inline std::shared_ptr<DragonPoseData> dragonPose(const GestoDragonController& dragon) {
    auto pose = std::make_shared<DragonPoseData>();
    dragon.FillCurPose(*pose);
    return pose;
}

// Puts `from`'s local turn onto its twin on the other side; true when that changed the twin.
inline bool mirrorTurn(const plat::Node& from, plat::Node& to) {
    const plat::Quat was = to.localRotation();
    const plat::Vec3 e = from.localEuler();
    to.setLocalEuler({-e.x, -e.y, e.z});
    return !plat::sameRotation(was, to.localRotation());
}

// A hidden guide rod of 0.25 along its local up axis, at the root of the scene.
plat::Ref<plat::Node> makeAxisGuide(const std::string& name, const plat::Color& colour);

}  // namespace joint_slider
