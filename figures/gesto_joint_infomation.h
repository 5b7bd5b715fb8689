// gesto_joint_infomation.h: on a car joint, the linked joint that moves with it (a door's sliding
// part, a wheel's hub). The lock fields are template data that nothing reads.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

class GestoJointInfomation : public plat::Component {
public:
    plat::Vec3 LockRotation{0.0f};
    plat::Ref<plat::Node> subJoint;
    plat::Vec3 subJointLockPos{0.0f};
    plat::Vec3 subJointLockRot{1.0f};

    PLAT_FIELDS(GestoJointInfomation, LockRotation, subJoint, subJointLockPos, subJointLockRot)

    // Out of line, so the source file (and the type's registration) links wherever the type is used.
    ~GestoJointInfomation() override;
};
