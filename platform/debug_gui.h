// debug_gui.h: the debug overlay (Dear ImGui), drawn on top of everything, the interface included.
//
// Only inside Component::onDebugGui(), which the GL renderer runs once per drawn frame:
//
//   void onDebugGui() override {
//       rect_ = debugGui::window("fps", rect_, "FPS", [&] {
//           debugGui::setColor(color_);
//           debugGui::label(text_, {});
//       });
//   }
//
// Window rectangles are screen pixels measured from the top-left corner (the overlay's own
// convention), so (10, 10) is near the top-left of the screen. The overlay takes the left mouse
// button over its windows; it does not consume the press for the rest of the program.
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"

namespace plat::debugGui {

struct LabelStyle {
    float fontSize = 13.0f;  // pixels
};

// A draggable window. Pass back what it returns: when the rectangle given differs from the one
// returned last time, the window moves there; otherwise it stays where the user dragged it.
RectI window(const std::string& id, RectI rect, const std::string& title, const std::function<void()>& contents);
// A line of text in the current colour, inside a window.
void label(const std::string& text, const LabelStyle& style = {});
// Colour of the labels that follow (white at the start of every window).
void setColor(const Color& c);

}  // namespace plat::debugGui
