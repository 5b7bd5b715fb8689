// ui.h: the retained-mode widget toolkit.
//
// Widgets are components on scene nodes of layer 5 below a node with a Canvas; the UI camera draws
// them over the 3D image, panels by depth, widgets by depth within their panel (ties in tree
// order). Pointer input (touch or left mouse) is routed in the update phase before any component
// updates: the top-most hit-testing widget under a press gets it, and its drags and release.
//
//   Ref<Node> root = ui::createCanvas("HUD");
//   auto& b = ui::create<ui::Button>("Save", root);
//   b.setAtlas(atlas); b.setIdleSprite("button"); b.setSize(120, 44);
//   b.onClick.add([] { ... });
//
// Sizes and positions are integer UI pixels relative to the canvas centre, y up (see ui_widget.h).
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_grid.h"
#include "platform/ui_label.h"
#include "platform/ui_panel.h"
#include "platform/ui_scroll_drag_area.h"
#include "platform/ui_scroll_view.h"
#include "platform/ui_slider.h"
#include "platform/ui_sprite.h"
#include "platform/ui_texture_widget.h"
#include "platform/ui_widget.h"

namespace plat::ui {

// A new node on the UI layer under `parent` with a widget of type T.
template <class T>
T& create(std::string name, Ref<Node> parent) {
    Ref<Node> n = Node::create(std::move(name), parent);
    n->setLayer(kUiLayer);
    return n->attach<T>();
}
// A new root node with a Canvas.
Ref<Node> createCanvas(std::string name, ScaleMode mode = ScaleMode::FitHeight, int referenceSize = 720);

// Instantiates `source` under `parent`, then resets the copy's local position, rotation and scale
// and gives the whole copy the parent's layer.
Ref<Node> addChild(Ref<Node> parent, const Asset<Template>& source);
Ref<Node> addChild(Ref<Node> parent, Ref<Node> original);

// While off, no widget is drawn, no UI input is processed and isOverUi is false.
void setCameraEnabled(bool enabled);
bool cameraEnabled();

// True when the point lies in the hit box of a hit-testing widget that is active in the tree and
// not clipped away there, with the UI camera on. Alpha is not considered.
bool isOverUi(Vec2 screenPx);
// The top-most hit-testing widget at the point, or nullptr (valid until the calling hook returns).
Widget* widgetAt(Vec2 screenPx);
// The widget the current press began on, and the widget under a free mouse pointer.
Ref<Widget> pressedWidget();
Ref<Widget> hoveredWidget();

// Registers the toolkit with the frame loop (input routing first in the update phase, anchors and
// grids settling with the late systems). Safe to call more than once.
void install();
// Widgets that became active this frame resolve their anchors and grids again (late systems).
void settle();
// Processes this frame's pointer input (update phase).
void processInput();

}  // namespace plat::ui
