// harness.h: runs the real frame loop headless (nothing drawn unless a renderer registers) with a
// manual clock, scripted input, a fresh data folder (with the pictures folder inside it) and a
// recorder for opened links.
// Harness(Harness::Render::Gl) draws each frame with the GL renderer on a surfaceless EGL context
// (one per process, shared by every such harness), so render::readScreen sees real pixels.
//
//   plat::testing::Harness h;
//   Ref<Node> n = Node::create("Probe");
//   h.frame(0.05);            // one frame with delta 0.05
//   h.pressKey(Key::Escape);  // down and up in the next frame
#pragma once

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace plat::testing {

class Harness {
public:
    enum class Render { Null, Gl };
    explicit Harness(Render render = Render::Null, Vec2i screen = {1280, 720});
    ~Harness();
    // False when Render::Gl was asked for and no GL context could be had.
    bool rendering() const { return rendering_; }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    static constexpr double kDefaultDelta = 1.0 / 60.0;

    // Runs frames with the given unscaled delta; a quit request ends the run (see quit()).
    void frame(double dt = kDefaultDelta);
    void frames(int count, double dt = kDefaultDelta);
    bool quit() const { return quit_; }

    // Queued for the next frame; a press and release queued together read as both in one frame.
    void pressKey(input::Key key);  // down and up
    void keyDown(input::Key key);
    void keyUp(input::Key key);
    // Left-button click at a pixel: press in one frame, release in the next (runs both frames).
    void click(Vec2 pixels, int button = 0);
    // Touch tap: Pressed in one frame, Released in the next (runs both frames).
    void tap(Vec2 pixels, int touchId = 0);
    // Touch drag over `steps` frames of moves, then release (runs steps + 2 frames).
    void drag(Vec2 from, Vec2 to, int steps, int touchId = 0);
    // Left-button drag with the mouse (runs steps + 2 frames).
    void mouseDrag(Vec2 from, Vec2 to, int steps);

    const std::vector<std::string>& openedLinks() const { return links_; }
    const std::string& dataFolder() const { return dataFolder_; }

private:
    std::string dataFolder_;
    std::string previousDataDir_;
    bool hadDataDir_ = false;
    std::string previousPicturesDir_;
    bool hadPicturesDir_ = false;
    bool quit_ = false;
    bool rendering_ = false;
    std::vector<std::string> links_;
};

}  // namespace plat::testing
