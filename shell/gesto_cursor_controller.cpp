/*
 * Moves the mark to its target after the frame's objects have moved, and at once when SetCursor
 * changes the target.
 */
#include "shell/gesto_cursor_controller.h"

using namespace plat;

PLAT_COMPONENT(GestoCursorController, "GestoCursorController");

void GestoCursorController::SetCursor(Ref<Node> _parent) {
    myParent = std::move(_parent);
    if (Node* cursor = myCursor.get()) cursor->setActive(static_cast<bool>(myParent));
    follow();
}

void GestoCursorController::SetHideCursor() {
    Node* cursor = myCursor.get();
    // Saved before hiding. A second hide without a show between would save false, and
    // SetShowCursor would then leave the mark hidden.
    prevStateVisibleCursor = cursor && cursor->ownActive();
    if (cursor) cursor->setActive(false);
}

void GestoCursorController::SetShowCursor() {
    if (Node* cursor = myCursor.get()) cursor->setActive(prevStateVisibleCursor);
}

void GestoCursorController::onAfterUpdate() { follow(); }

void GestoCursorController::follow() {
    const Node* parent = myParent.get();
    Node* cursor = myCursor.get();
    if (!cursor) return;
    // An object destroyed under the mark takes the mark away with it.
    if (!parent) {
        cursor->setActive(false);
        return;
    }
    const Vec3 at = parent->worldPosition();
    cursor->setWorldPosition({at.x, 0.0f, at.z});
    Vec3 facing = parent->forward();
    facing.y = 0.0f;
    // A forward pointing straight up or down flattens to zero length and cannot be normalized, so
    // the last rotation stays.
    if (glm::length(facing) > 1e-6f) cursor->setWorldRotation(lookRotation(glm::normalize(facing)));
    cursor->setLocalScale(parent->localScale());
}
