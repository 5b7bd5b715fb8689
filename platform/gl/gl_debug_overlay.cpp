/*
 * Feeds time, pointer and window size to ImGui, runs the debug GUI pass and renders the result
 * with ImGui's OpenGL backend. create() must succeed before draw(), since it sets up the context
 * and backend that draw() uses. The ImGui context is global and outlives the overlay, so a later
 * create() finds and reuses it.
 */
#include "platform/gl/gl_debug_overlay.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "platform/frame.h"
#include "platform/input.h"
#include "platform/log.h"

namespace plat::gl {

std::unique_ptr<GlDebugOverlay> GlDebugOverlay::create() {
    // One ImGui context per process; the GL side lives with this overlay.
    if (!ImGui::GetCurrentContext()) {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the program
        ImGui::StyleColorsDark();
    }
    if (ImGui::GetIO().BackendRendererUserData) {
        log::warning("DebugOverlay", "already drawn by another renderer");
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        log::error("DebugOverlay", "the ImGui OpenGL backend did not start");
        return nullptr;
    }
    return std::unique_ptr<GlDebugOverlay>(new GlDebugOverlay());
}

GlDebugOverlay::~GlDebugOverlay() { ImGui_ImplOpenGL3_Shutdown(); }

void GlDebugOverlay::draw(Vec2i size) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(size.x), float(size.y));
    const double dt = clock::unscaledDelta();
    // ImGui needs a positive time step, so a zero delta is replaced by the fixed step.
    io.DeltaTime = dt > 0.0 ? float(dt) : float(kFixedStep);
    const Vec2 p = input::pointer();
    io.MousePos = ImVec2(p.x, float(size.y) - p.y);  // the overlay counts y from the top
    // Including the press lets a click that is released within the same frame still register.
    io.MouseDown[0] = input::buttonHeld(0) || input::buttonPressed(0);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    frame::debugGuiPass();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace plat::gl
