#include "figures/gesto_model_hand_controller.h"

PLAT_COMPONENT(GestoModelHandController, "GestoModelHandController");

plat::Vec3 GestoModelHandController::getPropPos() const {
    const plat::Node* prop = myProp.get();
    return prop ? prop->localPosition() : plat::Vec3(0.0f);
}

plat::Vec3 GestoModelHandController::getPropScale() const {
    const plat::Node* prop = myProp.get();
    return prop ? prop->localScale() : plat::Vec3(1.0f);
}

plat::Vec3 GestoModelHandController::getPropRot() const {
    const plat::Node* prop = myProp.get();
    return prop ? prop->localEuler() : plat::Vec3(0.0f);
}

plat::Quat GestoModelHandController::getPropRot_Quaternion() const {
    const plat::Node* prop = myProp.get();
    return prop ? prop->localRotation() : plat::identityQuat();
}

void GestoModelHandController::setTransform(const plat::Vec3& position, const plat::Vec3& scale,
                                            const plat::Vec3& eulerAngles) {
    setTransform(position, scale, plat::fromEuler(eulerAngles));
}

void GestoModelHandController::setTransform(const plat::Vec3& position, const plat::Vec3& scale,
                                            const plat::Quat& rotation) {
    plat::Node* prop = myProp.get();
    if (!prop) return;
    prop->setLocalPosition(position);
    prop->setLocalScale(scale);
    prop->setLocalRotation(rotation);
}
