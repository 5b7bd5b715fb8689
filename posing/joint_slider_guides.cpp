// The axis guides of a joint: the guide model stands on its local up axis, so the X slider turns
// it onto the joint's right axis, Y leaves it on up and Z turns it onto forward.
#include "posing/gesto_joint_slider_controller.h"

using namespace plat;

void GestoJointSliderController::resetGuide() {
    Node* guide = AxisGuide.get();
    Node* subGuide = SubAxisGuide.get();
    if (subGuide) subGuide->setActive(false);
    if (guide) guide->setActive(false);
    if (!guide || !subGuide) return;
    const bool x = valueX() != kRest;
    const bool y = valueY() != kRest;
    const bool z = valueZ() != kRest;
    if (x || y || z) {
        guide->setActive(true);
        guide->setLocalEuler(x ? Vec3(0, 0, 90) : y ? Vec3(0, 0, 0) : Vec3(90, 0, 0));
        return;
    }
    if (valueW() != kRest && !isScaleParts) {
        subGuide->setActive(true);
        subGuide->setLocalEuler(SubJointAxis == kRight ? Vec3(0, 0, 90) : Vec3(0, 0, 0));
    }
}
