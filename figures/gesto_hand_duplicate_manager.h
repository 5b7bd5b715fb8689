// gesto_hand_duplicate_manager.h: an authoring tool: on start, gives the left-hand finger joints
// of the target figure the local rotations of the source figure's, position by position.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"

#include <vector>

class gestoHandDuplicateManager : public plat::Component {
public:
    plat::Ref<plat::Node> sourceModelObject;
    plat::Ref<plat::Node> targetModelObject;
    std::vector<plat::Ref<plat::Node>> listSourceJoints;
    std::vector<plat::Ref<plat::Node>> listTargetJoints;

    PLAT_FIELDS(gestoHandDuplicateManager, sourceModelObject, targetModelObject, listSourceJoints, listTargetJoints)

    void onStart() override;
};
