#include "shell/gesto_billboard_button.h"

#include "platform/render.h"
#include "platform/ui_canvas.h"

using namespace plat;

PLAT_COMPONENT(GestoBillboardButton, "GestoBillboardButton");

// After the objects have moved for the frame, so the element is where the object is drawn.
void GestoBillboardButton::onAfterUpdate() { Reposition(); }

void GestoBillboardButton::Reposition() {
    const Node* parent = parentTransform.get();
    const Camera* camera = render::mainCamera();
    if (!parent || !camera) return;
    const Vec3 point = parent->worldPosition() + RepositionAtParent;
    const Vec3 viewport = camera->worldToViewport(point);
    // The interface is laid out in UI pixels: the screen's size in them, from the canvas.
    const ui::Canvas* canvas = node().componentInAncestors<ui::Canvas>();
    const Vec2 size = canvas ? Vec2(float(canvas->width()), float(canvas->height())) : Vec2(0.0f);
    node().setLocalPosition({viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f, 0.0f});
    const float s = DefaultScale + (36.0f - distanceCamera) / 36.0f * 0.5f;
    node().setLocalScale({s, s, 1.0f});
    oldPosition = parent->worldPosition();
}
