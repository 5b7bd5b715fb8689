/*
 * Wraps Dear ImGui windows and coloured text, keeping the label colour and each window's last
 * returned rectangle in one shared state. window() resets the colour before running the contents,
 * so setColor() lasts until the next window starts. Outside an ImGui frame, window() returns its
 * rectangle unchanged and label() draws nothing.
 */
#include "platform/debug_gui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <map>

namespace plat::debugGui {
namespace {

struct State {
    ImVec4 color{1, 1, 1, 1};
    std::map<std::string, RectI> placed;  // what window() returned last, by id
};

State& state() {
    static State s;
    return s;
}

}  // namespace

RectI window(const std::string& id, RectI rect, const std::string& title, const std::function<void()>& contents) {
    if (!ImGui::GetCurrentContext() || !ImGui::GetCurrentContext()->WithinFrameScope) return rect;
    State& s = state();
    auto last = s.placed.find(id);
    // With x 10 given, a drag to 50 returns 50; passing 50 back leaves the window alone, passing
    // 10 again moves it.
    const bool moved = last == s.placed.end() || !(last->second == rect);
    const ImGuiCond cond = moved ? ImGuiCond_Always : ImGuiCond_Once;
    ImGui::SetNextWindowPos(ImVec2(float(rect.x), float(rect.y)), cond);
    ImGui::SetNextWindowSize(ImVec2(float(rect.w), float(rect.h)), cond);
    s.color = ImVec4(1, 1, 1, 1);
    // ImGui takes the window's identity only from the part after "###", so the title may change
    // freely.
    ImGui::Begin((title + "###" + id).c_str(), nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    if (contents) contents();
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    ImGui::End();
    const RectI out{int(pos.x), int(pos.y), int(size.x), int(size.y)};
    s.placed[id] = out;
    return out;
}

void label(const std::string& text, const LabelStyle& style) {
    if (!ImGui::GetCurrentContext() || !ImGui::GetCurrentContext()->WithinFrameScope) return;
    ImGui::SetWindowFontScale(style.fontSize / 13.0f);
    ImGui::TextColored(state().color, "%s", text.c_str());
    ImGui::SetWindowFontScale(1.0f);
}

void setColor(const Color& c) { state().color = ImVec4(c.r, c.g, c.b, c.a); }

}  // namespace plat::debugGui
