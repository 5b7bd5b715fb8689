// shoe_controller.h: a shoe: a skinned object with its own copy of the figure's skeleton, which
// copies the figure's joints after every frame's updates so that it follows the pose.
//
// The shoe's joints line up index by index with the figure's (feet are joints 3 and 7); only the
// common prefix of the two lists is copied, so a shoe of a shorter skeleton still follows. Its
// material 0 is the left foot's shoe (the right foot's with isReverseLeftRight), material 1 the
// other.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/render.h"
#include "platform/scene.h"

#include <vector>

class gestoModelController;

class ShoeController : public plat::Component {
public:
    plat::Ref<gestoModelController> parentModel;
    plat::Ref<plat::Node> myHip;
    std::vector<plat::Ref<plat::Node>> parentJointGroup;
    std::vector<plat::Ref<plat::Node>> myJointList;
    std::vector<plat::Ref<plat::Node>> mySubJointList;
    std::vector<plat::Ref<plat::Node>> myRealJointList;
    plat::Ref<plat::SkinnedRenderer> myRenderer;
    bool isAnimMode = false;
    bool isDonePrefab = false;
    bool isReverseLeftRight = false;
    float footLeftScale = 1.0f;
    float footRightScale = 1.0f;

    PLAT_FIELDS(ShoeController, parentModel, myHip, parentJointGroup, myJointList, mySubJointList, myRealJointList,
                myRenderer, isAnimMode, isDonePrefab, isReverseLeftRight, footLeftScale, footRightScale)

    void onStart() override;
    void onAfterUpdate() override;

    void InitParent(gestoModelController& figure);
    // Colour 0 is the grey texture.
    void SetMaterial(int index);
    // Side 0 left, 1 right.
    void SetSelectShoe(bool isOn, int side);
    void DeselectShoe();
    // Finds the shoe's joints, twist joints, real bones and renderer (once; isDonePrefab after).
    void CollectJoints();
    // Copies the figure's pose onto the shoe's skeleton.
    void FollowPose();
};
