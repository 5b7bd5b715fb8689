#include "figures/gesto_joint_infomation.h"

PLAT_COMPONENT(GestoJointInfomation, "GestoJointInfomation");
