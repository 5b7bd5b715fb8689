// Layouts as data: building widget trees from JSON, binding buttons to handlers, and reporting
// every missing handler, sprite, text or target instead of ignoring it.
#include <gtest/gtest.h>

#include "content/ui_sprites.h"
#include "platform/input.h"
#include "platform/testing/harness.h"
#include "platform/ui.h"
#include "platform/ui_layout.h"

namespace plat::ui {
namespace {

// Supplies what a layout needs from outside: a parent canvas, an atlas and a text lookup. Tests
// load JSON with these options, then check both the widgets built and the list of problems, since
// a faulty entry is reported there and does not throw.
class Layouts : public ::testing::Test {
protected:
    void SetUp() override {
        input::backend().resize(1280, 720);
        h.frame();
        options.parent = createCanvas("Canvas");
        options.atlas = content::uiAtlas();
        options.text = [](const std::string& id) -> std::optional<std::string> {
            if (id == "TITLE") return "Save the pose?";
            if (id == "OK") return "OK";
            // An empty result marks the id as unknown, which the layout reports as a problem.
            return std::nullopt;
        };
    }
    // Looks for a fragment in any problem, so tests depend on the telling part of a message and
    // not on its full wording or position.
    bool mentions(const Layout& l, const std::string& text) {
        for (const std::string& p : l.problems()) {
            if (p.find(text) != std::string::npos) return true;
        }
        return false;
    }

    testing::Harness h;
    LayoutOptions options;
};

TEST_F(Layouts, BuildsTheTreeAndBindsHandlers) {
    int closed = 0, confirmed = 0;
    const Layout l = Layout::load(std::string(GESTO_TEST_FIXTURES) + "/popup.json",
                                  {{"close", [&] { ++closed; }}, {"ok", [&] { ++confirmed; }}}, options);
    // Lists the problems as failures first, because the assertion below ends the test and would
    // not say what went wrong.
    for (const std::string& p : l.problems()) ADD_FAILURE() << p;
    ASSERT_TRUE(l.ok());
    EXPECT_EQ(l.root()->name(), "Popup");
    EXPECT_EQ(l.root()->layer(), kUiLayer);
    EXPECT_EQ(l.root()->component<Panel>()->depth(), 10);
    EXPECT_EQ(l.find<Label>("Title")->text(), "Save the pose?");
    EXPECT_EQ(l.find<Slider>("Amount")->steps(), 5);
    // Close is anchored 8 pixels inside the popup's top-right corner: (200 - 8 - 22, 120 - 8 - 22).
    const Button* close = l.find<Button>("Close");
    EXPECT_EQ(close->rect().centre(), Vec2(170, 90));
    EXPECT_EQ(close->spriteName(), "icon_close");
    const Vec2 centre(640, 360);
    // Widget rectangles are measured from the canvas centre, clicks from the screen's corner:
    // (640, 360) + (170, 90) = (810, 450).
    h.click(centre + close->rect().centre());
    // Lands on the "ok" button, 80 below the centre. Each counter must end at exactly 1, so a
    // click that reached both handlers would show.
    h.click(centre + Vec2(0, -80));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(confirmed, 1);
    const Node* grid = l.find("Swatches").get();
    EXPECT_EQ(Vec2(grid->child(2)->localPosition()), Vec2(0, -50));
}

TEST_F(Layouts, ReportsEveryProblemAndBuildsTheRest) {
    const Layout l = Layout::fromText(R"({"type": "Panel", "name": "Bad", "children": [
        {"type": "Button", "name": "Share", "sprite": "icon_share", "handler": "share"},
        {"type": "Label", "name": "Note", "text": "NO_SUCH_TEXT"},
        {"type": "Sprite", "name": "Tag", "sprite": "dot", "anchors": {"left": {"to": "Nowhere"}}},
        {"type": "Gizmo", "name": "Odd"},
        {"type": "Widget", "name": "Sized", "size": [10]}]})",
                                      "bad.json", {}, options);
    EXPECT_FALSE(l.ok());
    struct Case {
        const char* problem;
        const char* text;
    };
    for (const Case& c : {Case{"missing handler", "no handler named \"share\""},
                          Case{"missing sprite", "no sprite \"icon_share\""}, Case{"missing text", "NO_SUCH_TEXT"},
                          Case{"missing anchor target", "\"Nowhere\" not found"}, Case{"unknown type", "\"Gizmo\""},
                          Case{"malformed size", "\"size\" must be 2 numbers"}}) {
        EXPECT_TRUE(mentions(l, c.text)) << c.problem;
    }
    // "Share" accounts for two problems, its sprite and its handler, and the other four children
    // for one each. The exact count also catches duplicate reports.
    EXPECT_EQ(l.problems().size(), 6u);
    EXPECT_NE(l.find<Button>("Share"), nullptr) << "the rest is still built";
    // An unknown text id is shown as it stands, so the gap is visible on screen as well as in the
    // list.
    EXPECT_EQ(l.find<Label>("Note")->text(), "NO_SUCH_TEXT");
    EXPECT_FALSE(l.find("Odd"));
}

TEST_F(Layouts, RefusesUnreadableInput) {
    // Cut-off JSON fails to parse, while the list on the next line parses but is no widget object;
    // neither gives a root.
    EXPECT_FALSE(Layout::fromText("{\"type\": ", "cut.json", {}, options).root());
    EXPECT_FALSE(Layout::fromText("[]", "list.json", {}, options).root());
    const Layout missing = Layout::load("/nonexistent/layout.json", {}, options);
    EXPECT_FALSE(missing.root());
    EXPECT_EQ(missing.problems().size(), 1u);
}

TEST_F(Layouts, RefusesNumbersBeyondRangeAndDeepNesting) {
    // The values exceed their types: 3000000000 is above the int limit 2147483647, and 1e300 is
    // beyond a float. "Fine" uses both int limits exactly and must be accepted, which the count of
    // five confirms.
    const Layout l = Layout::fromText(R"({"type": "Panel", "name": "Root", "panelDepth": 3000000000, "children": [
        {"type": "Widget", "name": "Huge", "size": [1e300, 10], "depth": -9223372036854775808},
        {"type": "Widget", "name": "Wide", "position": [18446744073709551615, 0], "alpha": 1e300},
        {"type": "Widget", "name": "Fine", "size": [2147483647, -2147483648]}]})",
                                      "range.json", {}, options);
    for (const char* key : {"\"panelDepth\"", "\"size\"", "\"depth\"", "\"position\"", "\"alpha\""}) {
        EXPECT_TRUE(mentions(l, key)) << key;
    }
    EXPECT_EQ(l.problems().size(), 5u);
    ASSERT_NE(l.find<Widget>("Fine"), nullptr);

    std::string deep;
    // Nesting this deep could exhaust the stack if every level were followed by recursion. The
    // layout stops at a limit, reports it and still returns the root.
    for (int i = 0; i < 100000; ++i) deep += R"({"type": "Widget", "children": [)";
    for (int i = 0; i < 100000; ++i) deep += "]}";
    const Layout nested = Layout::fromText(deep, "deep.json", {}, options);
    EXPECT_TRUE(nested.root());
    EXPECT_TRUE(mentions(nested, "deeper than"));

    // A folder exists as a path but cannot be read as a file; the outcome must match that of a
    // missing file, one problem and no root.
    const Layout folder = Layout::load(h.dataFolder(), {}, options);
    EXPECT_FALSE(folder.root());
    EXPECT_EQ(folder.problems().size(), 1u);
}

}  // namespace
}  // namespace plat::ui
