/*
 * Animates curH between minH and maxH and applies it as a widget size or a panel clip rectangle.
 * Clicks only change curState; onUpdate does the moving, settles the state at either end and calls
 * the matching delegate.
 */
#include "shell/gesto_ui_clip_controller.h"

#include "platform/scene.h"

using namespace plat;

PLAT_COMPONENT(GestoUIClipController, "GestoUIClipController");

// The state starts closed with the component; a scene may open it before its first frame.
void GestoUIClipController::onStart() {
    // A reference that is already assigned wins; the node's own component is only the default.
    if (rectType == RectType::eWidget && !widget) {
        if (ui::Widget* own = node().component<ui::Widget>()) widget = refOf(*own);
    }
    if (rectType == RectType::ePanel && !panel) {
        if (ui::Panel* own = node().component<ui::Panel>()) panel = refOf(*own);
    }
}

void GestoUIClipController::OnClickOpen() {
    // Clicks during a movement match neither branch and are ignored.
    if (curState == ClipState::eClosed) {
        curState = ClipState::eOpening;
    } else if (curState == ClipState::eOpened) {
        curState = ClipState::eClosing;
    }
}

void GestoUIClipController::OnClickClose() {
    if (curState == ClipState::eOpened) curState = ClipState::eClosing;
}

void GestoUIClipController::onUpdate() {
    const float delta = static_cast<float>(clock::delta());
    if (curState == ClipState::eClosing) {
        // Speed scales with maxH. From 530 to 60 this covers 470 at 5300 per second, about 0.09 s;
        // opening runs at 10600.
        curH -= delta * maxH * 10.0f;
        if (curH <= minH) {
            curH = minH;
            curState = ClipState::eClosed;
            // The state and curH are final when the delegate runs, but the size is applied only
            // after it returns.
            if (OnClosedDelegate) OnClosedDelegate();
        }
    } else if (curState == ClipState::eOpening) {
        curH += delta * maxH * 20.0f;
        if (curH >= maxH) {
            curH = maxH;
            curState = ClipState::eOpened;
            if (OnOpenedDelegate) OnOpenedDelegate();
        }
    } else {
        return;
    }
    applySize();
}

void GestoUIClipController::applySize() {
    const int size = static_cast<int>(curH);
    if (rectType == RectType::eWidget) {
        ui::Widget* w = widget.get();
        if (!w) return;
        if (clipType == ClipType::eWidth) w->setSize(size, w->height());
        if (clipType == ClipType::eHeight) w->setSize(w->width(), size);
        return;
    }
    ui::Panel* p = panel.get();
    // The widget on the panel's node supplies the full extent for the side that is not animated;
    // without it no clip is set.
    const ui::Widget* area = p ? p->node().component<ui::Widget>() : nullptr;
    if (!p || !area || clipType == ClipType::eAll) return;
    // Clip rectangles are given from the panel's centre: a width grows from the left edge, a
    // height about the middle.
    const int left = -area->width() / 2;
    if (clipType == ClipType::eWidth) {
        // For a 500 by 200 area and size 60 this gives (-250, -100, 60, 200); the height case
        // below gives (-250, -30, 500, 60).
        p->setClipRect(left, -area->height() / 2, size, area->height());
    } else {
        p->setClipRect(left, -size / 2, area->width(), size);
    }
}
