/*
 * Registers the joint-link component with the template codec and defines its destructor.
 */
#include "figures/gesto_joint_infomation.h"

#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(GestoJointInfomation, "GestoJointInfomation");

GestoJointInfomation::~GestoJointInfomation() = default;
