/*
 * Looks up an eye reference object in two steps: the model type selects a family's table, then
 * side and position select an entry in it. A failed step gives an empty reference, so callers must
 * test the result.
 */
#include "figures/gesto_eye_trasform_manager.h"

#include "figures/human_family.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(gestoEyeTransformController, "gestoEyeTransformController");
PLAT_PACKED_COMPONENT(gestoEyeTrasformManager, "gestoEyeTrasformManager");

plat::Ref<plat::Node> gestoEyeTransformController::GetEyeTransform(int side, int position) const {
    const std::vector<plat::Ref<plat::Node>>& list = side == 1 ? listRightEye : listLeftEye;
    if (position < 0 || static_cast<std::size_t>(position) >= list.size()) return {};
    return list[static_cast<std::size_t>(position)];
}

plat::Ref<plat::Node> gestoEyeTrasformManager::GetEyeTransform(int modelIdx, int side, int position) const {
    const auto family = static_cast<std::size_t>(figures::eyeFamily(modelIdx));
    // A negative family becomes a huge unsigned number in the cast above and fails this range
    // test.
    const gestoEyeTransformController* table = family < eyeTransformInfo.size() ? eyeTransformInfo[family].get() : nullptr;
    return table ? table->GetEyeTransform(side, position) : plat::Ref<plat::Node>();
}
