/*
 * Shows one starting-pose portrait and passes clicks on to the picker. Init chooses the sprite
 * from the model type and child number and stores the owner and id that a later click sends.
 */
#include "pickers/start_pose_element_controller.h"

#include "platform/format.h"
#include "platform/scene.h"
#include "platform/ui_button.h"

PLAT_COMPONENT(StartPoseElementController, "StartPoseElementController");

namespace {

// Many model types share one portrait family: types 0, 12 and 15 all use "male". The names must
// match portraitFamilies in the pose library, which lists the sprites for the atlas.
const char* portraitFamily(int modelID) {
    switch (modelID) {
    case 0: case 12: case 15: case 16: case 17: return "male";
    case 1: case 6: case 7: case 13: case 14: return "female";
    case 2: return "maleshorty";
    case 3: case 8: return "femaleshorty";
    case 4: case 5: case 27: case 28: case 29: return "tiny";
    case 9: case 20: case 21: case 22: case 30: case 31: case 32: return "malesuperhero";
    case 10: case 18: case 19: return "femalesuperhero";
    case 11: return "bigman";
    default: return nullptr;
    }
}

}  // namespace

void StartPoseElementController::onCreate() {
    if (auto* button = node().componentInSubtree<plat::ui::Button>(plat::Include::All)) {
        button->onClick.add([self = plat::refOf(*this)] {
            if (StartPoseElementController* portrait = self.get()) portrait->OnClickThis();
        });
    }
}

std::string StartPoseElementController::GetPortraitName(int modelID, int) {
    const char* family = portraitFamily(modelID);
    return family ? std::string("Img_GestoUI_Icon_Poseset_") + family + "_Initial" : std::string();
}

void StartPoseElementController::Init(plat::Ref<plat::Node> owner, int modelID, int childID) {
    parent = std::move(owner);
    myID = childID;
    plat::ui::Sprite* portrait = myPortrait.get();
    if (!portrait) return;
    // Children count from 0 and portraits from 01: type 12 with child 0 gives
    // "Img_GestoUI_Icon_Poseset_male_Initial01".
    portrait->setSprite(GetPortraitName(modelID, childID) + plat::format("{0:00}", childID + 1));
    portrait->sizeToSprite();
    // Twice as wide, the height following the sprite's aspect.
    portrait->setAspectLock(plat::ui::AspectLock::WidthDrives);
    // Doubling starts from the size just taken from the sprite, so a 100 by 120 portrait becomes
    // 200 by 240.
    portrait->setWidth(portrait->width() * 2);
    portrait->setAspectLock(plat::ui::AspectLock::None);
}

void StartPoseElementController::OnClickThis() {
    if (plat::Node* owner = parent.get()) owner->sendNamed("OnClickChild", myID);
}
