// gesto_cursor_controller.h: the mark on the ground under the selected object.
//
//   cursor->SetCursor(figure.nodeRef());   // follows it from the next frame
//   cursor->SetCursor({});                 // hidden, follows nothing
//
// While it follows an object the mark stands at the object's world x and z on the ground, faces
// the object's horizontal forward and takes its local scale. Screenshots hide it and put it back
// as it was (SetHideCursor, SetShowCursor).
#pragma once

#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/scene.h"

class GestoCursorController : public plat::Component {
public:
    plat::Ref<plat::Node> myParent;
    plat::Ref<plat::Node> myCursor;
    bool prevStateVisibleCursor = false;

    // Shown exactly when there is something to follow.
    void SetCursor(plat::Ref<plat::Node> _parent);
    void SetHideCursor();
    void SetShowCursor();
    // True when the mark follows this object.
    bool isFollowing(const plat::Node& object) const { return myParent.get() == &object; }

    void onAfterUpdate() override;

private:
    void follow();
};
