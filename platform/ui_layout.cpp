/*
 * Turns a JSON description into live widget nodes, carrying on past mistakes and collecting them
 * as problems on the returned Layout. A recursive build creates a node per object, attaches its
 * widget and applies its properties. Names in anchors and scroll drag areas may refer to widgets
 * further down, so they are queued during that pass. A finishing pass then looks them up, which
 * needs the root stored first, and applies anchors before grids. The caller gets a Layout in
 * either case; its root is empty when the text or the root widget was refused.
 */
#include "platform/ui_layout.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace plat::ui {

using nlohmann::json;

namespace {

// Deepest widget nesting a layout may have; deeper widgets are refused.
constexpr int kMaxDepth = 64;

// The number as an int, none when it is not an integer or lies outside int range.
std::optional<int> asInt(const json& v) {
    // Tested first because is_number_integer() is also true for unsigned values, and a huge one
    // read as int64 would wrap to a negative number.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The conversion drops the fraction, so 2147483647.9 still fits as 2147483647. The test is
        // written as a negated range so that NaN, which fails both comparisons, is refused too.
        if (!(d > std::numeric_limits<int>::min() - 1.0 && d < std::numeric_limits<int>::max() + 1.0)) return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

}  // namespace

// Working state for one fromText() call. It holds references to the caller's handlers and options,
// so it must not outlive that call. Nodes are made at once; links between them wait in the lists
// until finish().
struct LayoutBuilder {
    struct PendingAnchor {
        Ref<Widget> widget;
        Edge edge;
        std::string to;
        float relative;
        int offset;
        std::string where;
    };

    std::string source;
    const Handlers& handlers;
    const LayoutOptions& options;
    Layout out;
    std::vector<PendingAnchor> anchors;
    std::vector<std::pair<Ref<ScrollDragArea>, std::string>> dragAreas;
    std::vector<Ref<Widget>> built;  // pre-order

    // Records and logs the same text, for example: menu.json: HUD/Save: no "type". Building goes
    // on afterwards unless the calling code returns.
    void problem(const std::string& where, const std::string& what) {
        out.problems_.push_back(source + ": " + where + ": " + what);
        log::warning("UiLayout", out.problems_.back());
    }

    bool refuse(const std::string& where, const std::string& what) {
        problem(where, what);
        return false;
    }

    // Typed readers: false when absent; a present but malformed value is a problem.
    bool readInt(const json& j, const char* key, int& v, const std::string& where) {
        // The key is checked before j[key] because indexing a const JSON object with an absent key
        // is undefined. All the readers leave the output as it was on failure, so callers preset
        // it with their default.
        if (!j.contains(key)) return false;
        // Stricter than readInts(): 3.0 is stored as a float and refused here, while a list entry
        // of 10.7 is accepted there as 10.
        const std::optional<int> i = j[key].is_number_integer() ? asInt(j[key]) : std::nullopt;
        if (!i) return refuse(where, std::string("\"") + key + "\" must be an integer within int range");
        v = *i;
        return true;
    }
    bool readFloat(const json& j, const char* key, float& v, const std::string& where) {
        if (!j.contains(key)) return false;
        // Compared as a double before narrowing, since a value such as 1e39 has no finite float.
        if (!j[key].is_number() || std::abs(j[key].get<double>()) > std::numeric_limits<float>::max()) {
            return refuse(where, std::string("\"") + key + "\" must be a number within float range");
        }
        v = j[key].get<float>();
        return true;
    }
    bool readBool(const json& j, const char* key, bool& v, const std::string& where) {
        if (!j.contains(key)) return false;
        if (!j[key].is_boolean()) return refuse(where, std::string("\"") + key + "\" must be true or false");
        v = j[key].get<bool>();
        return true;
    }
    bool readString(const json& j, const char* key, std::string& v, const std::string& where) {
        if (!j.contains(key)) return false;
        if (!j[key].is_string()) return refuse(where, std::string("\"") + key + "\" must be a string");
        v = j[key].get<std::string>();
        return true;
    }
    bool readInts(const json& j, const char* key, std::size_t n, int* v, const std::string& where) {
        if (!j.contains(key)) return false;
        const json& a = j[key];
        bool good = a.is_array() && a.size() == n;
        // The whole list is checked before anything is written, so v is filled completely or left
        // alone. It must have room for n values.
        for (std::size_t i = 0; good && i < n; ++i) good = asInt(a[i]).has_value();
        if (!good) {
            return refuse(where, std::string("\"") + key + "\" must be " + std::to_string(n) + " numbers within int range");
        }
        for (std::size_t i = 0; i < n; ++i) v[i] = *asInt(a[i]);
        return true;
    }
    bool readColor(const json& j, const char* key, Color& c, const std::string& where) {
        std::string text;
        if (!readString(j, key, text, where)) return false;
        // The length and digit checks also guard the conversion below: at most eight hex digits
        // reach stoul(), which then neither throws nor exceeds 32 bits.
        const bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) return refuse(where, "\"" + text + "\" is not a #RRGGBB or #RRGGBBAA colour");
        auto v = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
        // A colour without alpha becomes opaque: #3366CC turns into 0x3366CCFF, giving the bytes
        // 51, 102, 204 and 255.
        if (text.size() == 7) v = (v << 8) | 0xFF;
        c = Color::fromBytes(int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
        return true;
    }

    // Without a lookup function the id is itself the text. With one, an unknown id is reported and
    // then shown as it stands, so the gap is visible on screen.
    std::string lookUpText(const std::string& id, const std::string& where) {
        if (!options.text) return id;
        if (auto t = options.text(id)) return *t;
        problem(where, "no text for id \"" + id + "\"");
        return id;
    }

    // Reports but does not refuse: callers set the name regardless.
    void checkSprite(const std::string& name, const std::string& where) {
        if (!options.atlas) problem(where, "sprite \"" + name + "\" asked for, but no atlas was given");
        else if (!options.atlas->contains(name)) problem(where, "the atlas has no sprite \"" + name + "\"");
    }

    void applyPanel(Node& node, const json& j, bool always, const std::string& where) {
        int clip[4] = {};
        const bool hasClip = readInts(j, "clip", 4, clip, where);
        int depth = 0;
        float alpha = 1.0f;
        const bool hasDepth = readInt(j, "panelDepth", depth, where);
        const bool hasAlpha = readFloat(j, "panelAlpha", alpha, where);
        // A node of another type gets a Panel component just when it has a valid panel key. Type
        // "Panel" gets one in any case, with its defaults where keys are absent.
        if (!always && !hasClip && !hasDepth && !hasAlpha) return;
        Panel& p = node.component<Panel>() ? *node.component<Panel>() : node.attach<Panel>();
        if (hasClip) p.setClipRect(clip[0], clip[1], clip[2], clip[3]);
        if (hasDepth) p.setDepth(depth);
        if (hasAlpha) p.setAlpha(alpha);
    }

    void applySprite(Sprite& s, const json& j, const std::string& where) {
        s.setAtlas(options.atlas);
        std::string name;
        if (readString(j, "sprite", name, where)) {
            checkSprite(name, where);
            s.setSprite(name);
        }
        bool fit = false;
        // Comes after the atlas and sprite are set, because the size is taken from them. It also
        // comes after applyCommon(), so it replaces an explicit "size".
        if (readBool(j, "sizeToSprite", fit, where) && fit) s.sizeToSprite();
    }

    void applyLabel(Label& l, const json& j, const std::string& where) {
        if (options.font) l.setFont(options.font);
        int size = 0;
        if (readInt(j, "fontSize", size, where)) l.setFontSize(size);
        std::string align;
        if (readString(j, "align", align, where)) {
            if (align == "start") l.setAlignment(TextAlign::Start);
            else if (align == "center") l.setAlignment(TextAlign::Center);
            else if (align == "end") l.setAlignment(TextAlign::End);
            else problem(where, "unknown alignment \"" + align + "\"");
        }
        std::string id;
        // Text is set after font and size, so its refit already uses them. That refit overwrites a
        // "size" read by applyCommon().
        if (readString(j, "text", id, where)) l.setText(lookUpText(id, where));
    }

    void applyButton(Button& b, const json& j, const std::string& where) {
        std::string handler;
        if (readString(j, "handler", handler, where)) {
            auto it = handlers.find(handler);
            if (it == handlers.end()) problem(where, "no handler named \"" + handler + "\"");
            else b.onClick.add(it->second);
        }
        std::string id;
        if (readString(j, "text", id, where)) {
            // The caption is a node of its own, made before the "children" of the file. It is not
            // entered in built, and takes just the text and font size from the button's object; a
            // malformed font size is therefore reported under the button's path.
            Label& caption = create<Label>("Caption", b.nodeRef());
            json captionSpec = {{"text", id}};
            if (j.contains("fontSize")) captionSpec["fontSize"] = j["fontSize"];
            applyLabel(caption, captionSpec, where);
        }
    }

    void applySlider(Slider& s, const json& j, const std::string& where) {
        std::string name;
        if (readString(j, "fill", name, where)) {
            checkSprite(name, where);
            s.setFillSprite(name);
        }
        if (readString(j, "thumb", name, where)) {
            checkSprite(name, where);
            s.setThumbSprite(name);
        }
        int steps = 0;
        if (readInt(j, "steps", steps, where)) s.setSteps(steps);
    }

    void applyGrid(Grid& g, const json& j, const std::string& where) {
        int cell[2] = {};
        if (readInts(j, "cell", 2, cell, where)) g.setCellSize(cell[0], cell[1]);
        int n = 0;
        if (readInt(j, "maxPerLine", n, where)) g.setMaxPerLine(n);
        std::string a;
        if (readString(j, "arrangement", a, where)) {
            if (a == "horizontal") g.setArrangement(Arrangement::Horizontal);
            else if (a == "vertical") g.setArrangement(Arrangement::Vertical);
            else problem(where, "unknown arrangement \"" + a + "\"");
        }
    }

    void applyCanvas(Canvas& c, const json& j, const std::string& where) {
        std::string mode;
        if (readString(j, "scaleMode", mode, where)) {
            if (mode == "fitWidth") c.setScaleMode(ScaleMode::FitWidth);
            else if (mode == "fitHeight") c.setScaleMode(ScaleMode::FitHeight);
            else problem(where, "unknown scale mode \"" + mode + "\"");
        }
        int ref = 0;
        if (readInt(j, "referenceSize", ref, where)) c.setReferenceSize(ref);
        // The setters leave width and height unchanged. They are brought up to date here, before
        // finish() resolves anchors against the canvas edges; this also replaces a "size" given
        // for the canvas.
        c.refresh();
    }

    // The widget component for the node's type; nullptr (a problem) for an unknown type.
    Widget* attachWidget(Node& n, const std::string& type, const std::string& where) {
        if (type == "Canvas") return &n.attach<Canvas>();
        if (type == "Widget") return &n.attach<Widget>();
        // A plain widget, because applyPanel() has already put the Panel component on this node.
        if (type == "Panel") return &n.attach<Widget>();
        if (type == "Sprite") return &n.attach<Sprite>();
        if (type == "Label") return &n.attach<Label>();
        if (type == "Button") return &n.attach<Button>();
        if (type == "Slider") return &n.attach<Slider>();
        if (type == "Grid") return &n.attach<Grid>();
        if (type == "ScrollView") return &n.attach<ScrollView>();
        if (type == "ScrollDragArea") return &n.attach<ScrollDragArea>();
        if (type == "TextureWidget") return &n.attach<TextureWidget>();
        problem(where, "unknown widget type \"" + type + "\"");
        return nullptr;
    }

    void applyCommon(Widget& w, const json& j, const std::string& where) {
        int v[2] = {};
        if (readInts(j, "size", 2, v, where)) w.setSize(v[0], v[1]);
        if (readInts(j, "position", 2, v, where)) w.setLocalPosition(Vec2(float(v[0]), float(v[1])));
        int depth = 0;
        if (readInt(j, "depth", depth, where)) w.setDepth(depth);
        Color c;
        if (readColor(j, "color", c, where)) w.setColor(c);
        float alpha = 1.0f;
        if (readFloat(j, "alpha", alpha, where)) w.setAlpha(alpha);
        bool hit = false;
        if (readBool(j, "hitTest", hit, where)) w.setHitTest(hit);
    }

    // Queues the anchors without resolving them, as a target may be a later sibling. One bad entry
    // is skipped and the others still count.
    void readAnchors(Widget& w, const json& j, const std::string& where) {
        if (!j.contains("anchors")) return;
        if (!j["anchors"].is_object()) return problem(where, "\"anchors\" must be an object");
        static const std::pair<const char*, Edge> kEdges[] = {
            {"left", Edge::Left}, {"right", Edge::Right}, {"bottom", Edge::Bottom}, {"top", Edge::Top}};
        for (const auto& item : j["anchors"].items()) {
            const std::string& key = item.key();
            const json& a = item.value();
            const auto* edge = std::find_if(std::begin(kEdges), std::end(kEdges), [&](const auto& e) { return key == e.first; });
            if (edge == std::end(kEdges) || !a.is_object()) {
                problem(where, "bad anchor \"" + key + "\"");
                continue;
            }
            // These defaults stand for keys that are absent or malformed: an empty object anchors
            // the edge to the same parent, with relative 0 and offset 0.
            PendingAnchor p{refOf(w), edge->second, "parent", 0.0f, 0, where};
            readString(a, "to", p.to, where);
            readFloat(a, "relative", p.relative, where);
            readInt(a, "offset", p.offset, where);
            anchors.push_back(p);
        }
    }

    // Separate tests, not an else chain, because a Button is also a Sprite and needs both steps. A
    // new widget type with keys of its own needs a line here as well as in attachWidget().
    void applyType(Widget& w, const json& j, const std::string& where) {
        if (auto* c = dynamic_cast<Canvas*>(&w)) applyCanvas(*c, j, where);
        if (auto* s = dynamic_cast<Sprite*>(&w)) applySprite(*s, j, where);
        if (auto* l = dynamic_cast<Label*>(&w)) applyLabel(*l, j, where);
        if (auto* b = dynamic_cast<Button*>(&w)) applyButton(*b, j, where);
        if (auto* s = dynamic_cast<Slider*>(&w)) applySlider(*s, j, where);
        if (auto* g = dynamic_cast<Grid*>(&w)) applyGrid(*g, j, where);
        if (auto* v = dynamic_cast<ScrollView*>(&w)) {
            std::string m;
            if (readString(j, "movement", m, where)) {
                if (m == "vertical" || m == "horizontal") v->setMovement(m == "vertical" ? ScrollMovement::Vertical : ScrollMovement::Horizontal);
                else problem(where, "unknown movement \"" + m + "\"");
            }
        }
        if (auto* d = dynamic_cast<ScrollDragArea*>(&w)) {
            std::string view;
            // The view may not be built yet, so its name is kept for finish().
            if (readString(j, "scrollView", view, where)) dragAreas.push_back({refOf(*d), view});
        }
    }

    Ref<Node> build(const json& j, Ref<Node> parent, const std::string& parentPath, int depth) {
        // The root has depth 0, so depth 64 is still built and 65 is refused. This bounds the
        // recursion below, whatever the input.
        if (depth > kMaxDepth) {
            problem(parentPath, "widgets nest deeper than " + std::to_string(kMaxDepth) + " levels");
            return {};
        }
        if (!j.is_object()) {
            problem(parentPath.empty() ? "root" : parentPath, "a widget must be an object");
            return {};
        }
        std::string type;
        readString(j, "type", type, parentPath.empty() ? "root" : parentPath);
        // The type serves as the name when none is given, so an unnamed button under HUD is
        // reported as HUD/Button and can be found as "Button".
        std::string name = type;
        readString(j, "name", name, parentPath);
        const std::string where = parentPath.empty() ? name : parentPath + "/" + name;
        if (type.empty()) {
            problem(where, "no \"type\"");
            return {};
        }
        Ref<Node> node = Node::create(name, parent);
        node->setLayer(kUiLayer);
        bool active = true;
        if (readBool(j, "active", active, where)) node->setActive(active);
        applyPanel(*node.get(), j, type == "Panel", where);
        Widget* w = attachWidget(*node.get(), type, where);
        if (!w) {
            // Removes the half-made node together with any Panel on it. Its children are not read,
            // so the whole branch is left out while its siblings are still built.
            destroyNow(node);
            return {};
        }
        applyCommon(*w, j, where);
        applyType(*w, j, where);
        readAnchors(*w, j, where);
        // Entered before the children are visited, which gives the parent-first order that
        // finish() relies on.
        built.push_back(refOf(*w));
        if (j.contains("children")) {
            if (!j["children"].is_array()) problem(where, "\"children\" must be a list");
            else for (const json& c : j["children"]) build(c, node, where, depth + 1);
        }
        return node;
    }

    // "canvas" and "parent" are tested first, so a widget with either name cannot be reached by
    // it. "parent" searches upwards from the parent node, so nodes without a widget are passed
    // over, and the root can reach a widget above the layout. Other names go through find().
    Ref<Widget> anchorTarget(Widget& w, const std::string& to) {
        if (to == "canvas") {
            Canvas* c = w.canvas();
            return c ? refOf<Widget>(*c) : Ref<Widget>{};
        }
        if (to == "parent") {
            Node* p = w.node().parent();
            Widget* pw = p ? p->componentInAncestors<Widget>() : nullptr;
            return pw ? refOf(*pw) : Ref<Widget>{};
        }
        Node* n = out.find(to).get();
        Widget* tw = n ? n->component<Widget>() : nullptr;
        return tw ? refOf(*tw) : Ref<Widget>{};
    }

    // Needs out.root_ to be set, since names are looked up below it. All links are stored before
    // any anchor is applied, so the order of widgets in the file does not limit what they can
    // refer to.
    void finish() {
        for (const PendingAnchor& a : anchors) {
            Widget* w = a.widget.get();
            if (!w) continue;
            Ref<Widget> target = anchorTarget(*w, a.to);
            if (!target) problem(a.where, "anchor target \"" + a.to + "\" not found");
            else w->setAnchor(a.edge, target, a.relative, a.offset);
        }
        for (const auto& [area, view] : dragAreas) {
            ScrollView* v = out.find<ScrollView>(view);
            if (!v) problem(area->node().name(), "no scroll view named \"" + view + "\"");
            else area->setScrollView(refOf(*v));
        }
        // Parents come before their children, so a widget anchored to its parent is placed against
        // edges that have already been settled.
        for (const Ref<Widget>& r : built) {
            if (Widget* w = r.get()) w->applyAnchors();
        }
        // Grids run last: the cell position replaces whatever an anchor gave a direct child of the
        // grid.
        for (const Ref<Widget>& r : built) {
            if (auto* g = dynamic_cast<Grid*>(r.get())) g->layOut();
        }
    }
};

Layout Layout::fromText(std::string_view text, const std::string& source, const Handlers& handlers,
                        const LayoutOptions& options) {
    LayoutBuilder b{source, handlers, options, {}, {}, {}, {}};
    // The final false turns off exceptions, so malformed text yields a discarded value that is
    // tested next. No node exists at that point, so the early return leaves nothing to undo.
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        b.problem("root", "not valid JSON");
        return b.out;
    }
    // If the root is refused the lists are still empty and finish() has nothing to do.
    b.out.root_ = b.build(doc, options.parent, "", 0);
    b.finish();
    return b.out;
}

// An unreadable file is reported like a layout mistake, through the problem list and the log, and
// the Layout has no root.
Layout Layout::load(const std::string& path, const Handlers& handlers, const LayoutOptions& options) {
    const std::optional<Bytes> bytes = files::readAllBytes(path);
    if (!bytes) {
        Layout l;
        l.problems_.push_back(path + ": cannot be read");
        log::warning("UiLayout", l.problems_.back());
        return l;
    }
    return fromText(std::string(bytes->begin(), bytes->end()), path, handlers, options);
}

// Gives an empty Ref when there is no root or no match. Names need not be unique; the walk stops
// at the first match, so a later node of the same name is not reachable this way.
Ref<Node> Layout::find(const std::string& name) const {
    Node* root = root_.get();
    if (!root) return {};
    Ref<Node> found;
    root->forEachInSubtree(
        [&](Node& n) {
            if (n.name() != name) return Walk::Continue;
            found = refOf(n);
            return Walk::Stop;
        },
        Include::All);
    return found;
}

}  // namespace plat::ui
