// tactra_pan_rotate_scale_script.h: the drag script every scene object carries. In model-move
// mode the selected object (the only one with isLockMover cleared) follows a one- or two-finger
// pan in the plane through it that faces the camera; with left Control held a one-finger (mouse)
// drag moves it too. The drag that began the move ends it with one undo step.
//
//   auto& drag = figure.node().attach<TactraPanRotateScaleScript>();
//   drag.isLockMover = false;                  // the manager clears it for the selection
//   drag.DestroyThis();                        // before the object is destroyed
#pragma once

#include "platform/gesture.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/scene.h"

#include <memory>

class TactraPanRotateScaleScript : public plat::Component {
public:
    plat::Ref<plat::Node> Camera;  // the main camera's node
    int PanMinimumTouchCount = 1;
    bool isLockMover = true;
    plat::input::Key leftCtrl = plat::input::Key::LeftControl;
    plat::Vec3 panStart{0.0f};
    plat::Vec2 startFocus{0.0f};

    std::shared_ptr<plat::gesture::Pan> PanGesture;
    std::shared_ptr<plat::gesture::Pan> PanGestureSingle;

    void onCreate() override;
    void onStart() override;
    // Detaches both gesture handlers.
    void DestroyThis();

private:
    void onPan(plat::gesture::Recogniser& g, bool single);
    void begin(plat::Vec2 focus);
    void follow(plat::Vec2 focus);
    void end();
    static plat::Ref<plat::Node> mainCameraNode();

    // This drag began the move (and the manager noted where from); only then does it record.
    bool moving_ = false;
};
