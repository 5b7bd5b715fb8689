// ui_layout.h: screens and popups described as data (data/ui/*.json) and built into widgets.
//
// A layout file holds one widget tree. Every node is an object with "type" (Canvas, Widget, Panel,
// Sprite, Label, Button, Slider, Grid, ScrollView, ScrollDragArea, TextureWidget) and optionally:
//   "name", "position": [x, y], "size": [w, h], "depth", "color": "#RRGGBB" or "#RRGGBBAA",
//   "alpha", "hitTest", "active", "children": [...],
//   "anchors": {"left" | "right" | "bottom" | "top": {"to": "parent" | "canvas" | <widget name>,
//               "relative": 0 | 0.5 | 1, "offset": px}},
//   "sprite" (Sprite, Button: idle sprite, Slider: track), "sizeToSprite": true,
//   "text" (a text id, looked up through the options; Label, and Button for a caption),
//   "fontSize", "align": "start" | "center" | "end",
//   "handler" (Button: the name of a handler registered in code),
//   "fill", "thumb", "steps" (Slider), "cell": [w, h], "maxPerLine", "arrangement" (Grid),
//   "clip": [x, y, w, h], "panelDepth", "panelAlpha" (Panel; also on a ScrollView's node),
//   "movement": "vertical" | "horizontal" (ScrollView), "scrollView": <name> (ScrollDragArea),
//   "scaleMode": "fitWidth" | "fitHeight", "referenceSize" (Canvas).
//
// Loading never stops at the first problem: a missing handler, sprite, text id or anchor target,
// an unknown type or a malformed value is listed in problems() (and logged), and the rest is built.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atlas.h"
#include "platform/font.h"
#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/ui_widget.h"

namespace plat::ui {

using Handlers = std::map<std::string, std::function<void()>>;

struct LayoutOptions {
    Ref<Node> parent;    // where the tree goes (none: the scene root)
    Asset<Atlas> atlas;  // sprites are looked up here
    Asset<Font> font;    // labels' font (none: Noto)
    // Text for a text id; none means the id is unknown. Unset: ids are shown as they stand.
    std::function<std::optional<std::string>(const std::string&)> text;
};

class Layout {
public:
    static Layout load(const std::string& path, const Handlers& handlers, const LayoutOptions& options = {});
    // The same from JSON text; `source` names it in problems.
    static Layout fromText(std::string_view json, const std::string& source, const Handlers& handlers,
                           const LayoutOptions& options = {});

    Ref<Node> root() const { return root_; }
    const std::vector<std::string>& problems() const { return problems_; }
    bool ok() const { return root_ && problems_.empty(); }
    // The first node of that name in the built tree (pre-order), or none.
    Ref<Node> find(const std::string& name) const;
    template <class T>
    T* find(const std::string& name) const {
        Node* n = find(name).get();
        return n ? n->component<T>() : nullptr;
    }

private:
    friend struct LayoutBuilder;
    Ref<Node> root_;
    std::vector<std::string> problems_;
};

}  // namespace plat::ui
