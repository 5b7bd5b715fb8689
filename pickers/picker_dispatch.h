// picker_dispatch.h: what the picker widgets' clicks reach. Each row names the owner component
// by its class (looked up on the owner object) and calls one of its handlers with an index;
// a type without a row does nothing. Owners built later add their rows here.
#pragma once

#include "platform/scene.h"

namespace pickers {

// Tab types (GestoTapElementController::myType): 0 pose-preset picker, 1 head-prop picker, 2 props
// picker, 3 animation presets, 4 hand popup, 5 colour picker, 6 finger editor, 7 model picker, 8 and
// 9 the wing editor's groups and joints, 10 the foot editor's toe groups.
void DispatchTab(plat::Node& owner, int type, int index);
// Slot types (GestoUIHandElementConroller::myType): 0 hand-pose-preset picker, 1 pose-preset picker,
// 2 head-prop picker, 3 props picker, 4 hand popup, 5 animation presets, 6 shoe picker, 7
// shoulder-preset picker.
void DispatchSlot(plat::Node& owner, int type, int index);
// Pose-pack types (GestoPosePackUI::_type): 1 and 3 the pose-preset picker, 2 the animation
// preset popup.
void DispatchPosePack(plat::Node& owner, int type, int index);

}  // namespace pickers
