/*
 * Describes the interface's sprites as recipes, each a name, a pixel size, a painting function and
 * in some cases a nine-slice border, and turns them into an atlas. Small builders make the common
 * forms, and glyphs drawn through a Pen serve both as plain icons and on list tiles. table()
 * gathers the recipes once and keeps them for the life of the program. uiAtlas prefers an atlas
 * shipped on disk and packs the recipes when there is none. The wing pictures and wingJointPoint
 * share the same coordinates, so positions asked for later match what was painted.
 */
#include "content/ui_sprites.h"

#include <cmath>
#include <string>
#include <filesystem>

#include "platform/folders.h"

namespace content {
namespace {

using plat::SpritePainter;
using plat::SpriteRecipe;
using plat::Vec2;

// White takes on a tint unchanged when one is multiplied over it. Sprites that carry their own
// colour, such as tabs, list tiles and name tags, pass it to the painter instead.
const plat::Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
// In picture pixels. A Pen's scale does not touch it, so a glyph drawn larger or smaller keeps the
// same line weight.
constexpr float kStroke = 2.0f;

// Shapes that stretch: painted once with rounded corners, nine-sliced by the border.
SpriteRecipe rounded(const char* name, int size, float radius) {
    // The border equals the corner radius, so the curves fall wholly in the unstretched corners.
    // Twice the radius must not exceed the size: a 32-pixel panel with radius 10 leaves 12 pixels
    // to stretch, and the slider track, 12 with radius 6, is at the limit.
    const int r = int(radius);
    // Size and radius are captured by value because the painting runs later, after this function
    // has returned.
    return {name, size, size, [size, radius](SpritePainter& p) {
                p.fillRoundedRect({0, 0}, {float(size), float(size)}, radius, kInk);
            }, {r, r, r, r}};
}

SpriteRecipe outlined(const char* name, int size, float radius) {
    const int r = int(radius);
    // The line is thinner than the border, 2 pixels against 8 for the button outline, so
    // stretching the middle lengthens the edges but does not thicken them.
    return {name, size, size, [size, radius](SpritePainter& p) {
                p.strokeRoundedRect({0, 0}, {float(size), float(size)}, radius, kStroke, kInk);
            }, {r, r, r, r}};
}

// `draw` is a plain function pointer, so a lambda given here must capture nothing. No border is
// set, which means an icon is not nine-sliced.
SpriteRecipe icon(const char* name, void (*draw)(SpritePainter&)) { return {name, 48, 48, draw}; }

// Picker tabs carry their look in the sprite: the accent when selected, a muted panel when not.
SpriteRecipe tab(const char* name, const plat::Color& colour) {
    // The colour has to be copied into the lambda: callers pass a temporary, and a captured
    // reference would dangle by the time the sprite is painted.
    return {name, 32, 32, [colour](SpritePainter& p) { p.fillRoundedRect({0, 0}, {32, 32}, 8, colour); }, {8, 8, 8, 8}};
}

void line(SpritePainter& p, Vec2 a, Vec2 b) { p.strokeLine(a, b, kStroke, kInk); }
// The path is left open. Shapes that should close repeat their first point at the end, as the
// folder and the box faces do.
void poly(SpritePainter& p, std::vector<Vec2> pts) { p.strokePolyline(pts, kStroke, kInk); }
// Angles are in degrees, anticlockwise from the right with y upwards, so 0 to 180 is the upper
// half. They may be negative or pass 360, which lets an arc cross the zero direction in one
// stroke, as 120 to 420 does in icon_reset.
void arc(SpritePainter& p, Vec2 c, float r, float from, float to) { p.strokeArc(c, r, from, to, kStroke, kInk); }
void ring(SpritePainter& p, Vec2 c, float r) { p.strokeCircle(c, r, kStroke, kInk); }
void box(SpritePainter& p, Vec2 a, Vec2 b, float r) { p.strokeRoundedRect(a, b, r, kStroke, kInk); }
Vec2 polar(float radius, float degrees) {
    // The point is measured from (24, 24), the middle of the 48-pixel grid: polar(10, 90) is (24,
    // 34). Unlike the glyphs, this takes no Pen, so it suits 48-pixel icons alone.
    const float t = glm::radians(degrees);
    return Vec2(24.0f) + radius * Vec2(std::cos(t), std::sin(t));
}

// A glyph of the 48-pixel grid drawn anywhere at any scale.
struct Pen {
    // Held by reference, so a Pen is made inside a painting function and must not outlive that
    // call.
    SpritePainter& p;
    Vec2 origin{0.0f};
    float scale = 1.0f;
    // Scales about the grid's bottom-left corner and then moves it. With origin (12, 12) and scale
    // 1, grid point (24, 34) is painted at (36, 46).
    Vec2 at(Vec2 v) const { return origin + v * scale; }
    void line(Vec2 a, Vec2 b) const { p.strokeLine(at(a), at(b), kStroke, kInk); }
    void poly(std::vector<Vec2> pts) const {
        // The points arrive by value, so they can be moved in place without changing the caller's
        // list.
        for (Vec2& v : pts) v = at(v);
        p.strokePolyline(pts, kStroke, kInk);
    }
    // A radius is a length, so it is scaled but not shifted by the origin. In arc the angles pass
    // through untouched, since an even scale does not turn anything.
    void ring(Vec2 c, float r) const { p.strokeCircle(at(c), r * scale, kStroke, kInk); }
    void arc(Vec2 c, float r, float from, float to) const { p.strokeArc(at(c), r * scale, from, to, kStroke, kInk); }
};

using Glyph = void (*)(const Pen&);

// The same head and shoulders as icon_person. The two are written out separately, so a change to
// one has to be repeated in the other to keep them alike.
void personGlyph(const Pen& g) { g.ring({24, 34}, 6); g.arc({24, 10}, 13, 10, 170); }
void propGlyph(const Pen& g) {
    // A box seen from above and to the right. The front face is closed first; the two lines after
    // it add the top and the right side, shifted by (8, 8), and start on corners of the front so
    // that no gap shows.
    g.poly({{10, 10}, {32, 10}, {32, 32}, {10, 32}, {10, 10}});
    g.poly({{10, 32}, {18, 40}, {40, 40}, {32, 32}});
    g.poly({{32, 10}, {40, 18}, {40, 40}});
}
void animalGlyph(const Pen& g) {
    // The first line repeats (10, 20) to close the body. Both legs start on its lower edge at y 20
    // and end at y 8.
    g.poly({{10, 20}, {32, 20}, {34, 30}, {12, 30}, {10, 20}});
    g.line({13, 20}, {13, 8});
    g.line({29, 20}, {29, 8});
    g.poly({{32, 28}, {38, 40}, {44, 36}});
}
void vehicleGlyph(const Pen& g) {
    // The wheel centres are 22 apart with radius 8, so 6 pixels stay free between them. The frame
    // below runs from centre to centre.
    g.ring({13, 16}, 8);
    g.ring({35, 16}, 8);
    g.poly({{13, 16}, {21, 30}, {35, 16}});
    g.line({19, 33}, {27, 33});
}
void dinoGlyph(const Pen& g) {
    // One closed outline from the tail tip at the left, along the back to the raised head at the
    // right, and back under the belly. The legs are separate strokes that start on or near the
    // belly line.
    g.poly({{4, 22}, {18, 30}, {30, 32}, {36, 40}, {44, 38}, {38, 30}, {32, 22}, {20, 18}, {4, 22}});
    g.line({20, 18}, {18, 8});
    g.line({30, 22}, {30, 8});
}
// The slope from (20, 36) to (24, 32) forms the tab; the rest is a plain rectangle closed at its
// starting corner.
void folderGlyph(const Pen& g) { g.poly({{8, 12}, {8, 36}, {20, 36}, {24, 32}, {40, 32}, {40, 12}, {8, 12}}); }

// Object-list tiles: the selection accent when focused, a muted tile when not, the kind's glyph
// under the picture of the object's type.
SpriteRecipe listTile(std::string name, bool focused, Glyph glyph) {
    // The focused colour repeats the accent of the selected picker tab as a literal, so the two
    // have to be changed together. The muted tile is a little darker than the muted tab.
    const plat::Color fill = focused ? plat::Color(0.18f, 0.62f, 0.58f, 1.0f) : plat::Color(0.25f, 0.26f, 0.29f, 1.0f);
    return {std::move(name), 72, 72, [fill, glyph](SpritePainter& p) {
                // The fill comes first, or it would cover the glyph. The 48-pixel glyph is set in
                // by 12 on each side, which fills the 72-pixel tile exactly: 12 + 48 + 12.
                p.fillRoundedRect({0, 0}, {72, 72}, 10, fill);
                glyph(Pen{p, {12, 12}, 1.0f});
            }};
}

SpriteRecipe glyphIcon(std::string name, Glyph glyph) {
    // A default Pen has no offset and scale 1, so grid coordinates are picture pixels here.
    return {std::move(name), 48, 48, [glyph](SpritePainter& p) { glyph(Pen{p}); }};
}

SpriteRecipe nameTagBackground(std::string name, const plat::Color& colour) {
    // The border matches the corner radius of 10, leaving a 12-pixel middle that can widen with
    // the text. The radius, the two tens in the painting and the border list have to change
    // together.
    return {std::move(name), 32, 32, [colour](SpritePainter& p) { p.fillRoundedRect({0, 0}, {32, 32}, 10, colour); }, {10, 10, 10, 10}};
}

// Pads values from 0 to 9: 2 gives "02" and 19 gives "19". Larger numbers keep their full length.
std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The object list's tiles and name-panel icons; human tiles come in pairs per base icon 0..8.
std::vector<SpriteRecipe> objectListSprites() {
    std::vector<SpriteRecipe> sprites;
    // Icon n takes the numbers 2n + 2 for the focused tile and 2n + 3 for the muted one, so 0
    // gives 02 and 03 and 8 gives 18 and 19. Number 01 is left for the plain icon below. Extending
    // the range to icon 12 would produce 27, which the vehicle tile already uses.
    for (int icon = 0; icon <= 8; ++icon) {
        sprites.push_back(listTile("Img_GestoUI_Icon_ModelSelected" + twoDigits(2 * icon + 2), true, personGlyph));
        sprites.push_back(listTile("Img_GestoUI_Icon_ModelSelected" + twoDigits(2 * icon + 3), false, personGlyph));
    }
    // One pass makes the focused tiles of the four kinds and the next the muted ones. Both the
    // name and the fill depend on `focused`, so they have to be switched together.
    for (bool focused : {true, false}) {
        sprites.push_back(listTile(focused ? "Img_GestoUI_Icon_SelectedObject01" : "Img_GestoUI_Icon_SelectedObject02", focused, propGlyph));
        sprites.push_back(listTile(focused ? "Img_GestoUI_Icon_Animal_01" : "Img_GestoUI_Icon_Animal_02", focused, animalGlyph));
        sprites.push_back(listTile(focused ? "Img_GestoUI_Icon_ModelSelected27" : "Img_GestoUI_Icon_ModelSelected28", focused, vehicleGlyph));
        sprites.push_back(listTile(focused ? "Img_GestoUI_Icon_ModelSelected30" : "Img_GestoUI_Icon_ModelSelected31", focused, folderGlyph));
    }
    // The dinosaur's focused tile is also its name-panel icon.
    sprites.push_back(listTile("Img_GestoUI_Icon_ModelSelected32", true, dinoGlyph));
    sprites.push_back(listTile("Img_GestoUI_Icon_ModelSelected33", false, dinoGlyph));
    // These are the glyphs without a tile behind them, at 48 pixels instead of 72, for the kinds
    // that have no shared sprite.
    sprites.push_back(glyphIcon("Img_GestoUI_Icon_ModelSelected01", personGlyph));
    sprites.push_back(glyphIcon("Img_GestoUI_Icon_Objects", propGlyph));
    sprites.push_back(glyphIcon("Img_GestoUI_Icon_Objects_Animals", animalGlyph));
    sprites.push_back(glyphIcon("Img_GestoUI_Icon_Objects_Vehicles", vehicleGlyph));
    sprites.push_back(glyphIcon("Img_GestoUI_Icon_SelectedObject07", folderGlyph));
    // The three backgrounds differ in hue alone, neutral, warm and cool, and share an alpha of
    // 0.92, so a little of the scene shows through.
    sprites.push_back(nameTagBackground("Img_GestoUI_ModelSelected_background01", {0.17f, 0.18f, 0.19f, 0.92f}));
    sprites.push_back(nameTagBackground("Img_GestoUI_ModelSelected_background02", {0.22f, 0.20f, 0.14f, 0.92f}));
    sprites.push_back(nameTagBackground("Img_GestoUI_ModelSelected_background03", {0.14f, 0.19f, 0.22f, 0.92f}));
    return sprites;
}

// The wing: shoulder, elbow and wrist of its arm, the tips of its four fingers from the leading
// edge, and the body line the membrane ends on; picture pixels from the bottom left.
constexpr Vec2 kWingArm[3] = {{18, 70}, {62, 104}, {104, 96}};
// Index order matters: neighbouring entries bound a strip of membrane, and the index is the
// `group` used by wingPoint, wingPicture and the picture's name.
constexpr Vec2 kWingTips[4] = {{232, 126}, {222, 76}, {188, 32}, {136, 10}};
constexpr Vec2 kWingBody{30, 36};
// How far along its finger each joint sits.
constexpr float kWingJointAt[3] = {0.12f, 0.48f, 0.8f};

// Group must be 0 to 3 and joint 0 to 2, as neither is checked. For group 0, joint 1 the point
// lies 0.48 of the way from wrist (104, 96) to tip (232, 126), at about (165.4, 110.4).
Vec2 wingPoint(int group, int joint) { return glm::mix(kWingArm[2], kWingTips[group], kWingJointAt[joint]); }

SpriteRecipe wingPicture(int group) {
    return {wingPictureName(group), int(kWingPictureSize.x), int(kWingPictureSize.y), [group](SpritePainter& p) {
                // Faint enough that the bones stand out. The triangles meet along shared edges
                // without overlapping, because an overlap would be painted twice and show as a
                // brighter patch.
                const plat::Color membrane{1.0f, 1.0f, 1.0f, 0.18f};
                const Vec2 wrist = kWingArm[2];
                // Three strips between four fingers, so the loop stops before the last tip. The
                // two triangles after it carry the membrane on to the body line and the shoulder.
                for (int f = 0; f < 3; ++f) p.fillTriangle(wrist, kWingTips[f], kWingTips[f + 1], membrane);
                p.fillTriangle(wrist, kWingTips[3], kWingBody, membrane);
                p.fillTriangle(kWingArm[0], wrist, kWingBody, membrane);
                p.strokePolyline({kWingArm[0], kWingArm[1], kWingArm[2]}, 4.0f, kInk);
                // The finger of this picture is drawn at 5 pixels and the other three at 1.5, so
                // the four pictures differ only in which finger is stressed and where the joint
                // rings sit.
                for (int f = 0; f < 4; ++f) p.strokeLine(wrist, kWingTips[f], f == group ? 5.0f : 1.5f, kInk);
                for (int j = 0; j < 3; ++j) p.strokeCircle(wingPoint(group, j), 5.0f, kStroke, kInk);
            }};
}

// One line per sprite. Icons are 48 x 48, origin bottom-left, drawn in white.
const std::vector<SpriteRecipe>& table() {
    // Built on the first call by a lambda that runs at once, and kept from then on. C++ guards
    // this initialisation, so two threads calling together still build one list.
    static const std::vector<SpriteRecipe> sprites = [] {
    // Names have to be unique across this list and the sprites appended below. An entry without a
    // fifth value has no border and is not sliced. Closed outlines repeat their first point;
    // icon_star does so by counting, with eleven points 36 degrees apart that alternate between
    // radius 17 and 7, the last at 450 degrees falling on the first at 90.
    std::vector<SpriteRecipe> all = {
        rounded("panel", 32, 10),
        rounded("popup", 48, 16),
        rounded("button", 32, 8),
        outlined("button_outline", 32, 8),
        rounded("slider_track", 12, 6),
        {"slider_thumb", 28, 28, [](SpritePainter& p) { p.fillCircle({14, 14}, 13, kInk); }},
        {"white", 4, 4, [](SpritePainter& p) { p.fillRoundedRect({0, 0}, {4, 4}, 0, kInk); }},
        {"dot", 12, 12, [](SpritePainter& p) { p.fillCircle({6, 6}, 5, kInk); }},
        tab("Img_GestoUI_TabBackground_01", {0.18f, 0.62f, 0.58f, 1.0f}),
        tab("Img_GestoUI_TabBackground_02", {0.29f, 0.30f, 0.33f, 1.0f}),
        // The start menu's account icons, the rotate-lock icons and the start menu's pattern.
        icon("Img_GestoUI_Icon_StartingIcon_Certificate01", [](SpritePainter& p) { ring(p, {24, 22}, 10); poly(p, {{18, 13}, {16, 4}, {24, 8}, {32, 4}, {30, 13}}); poly(p, {{19, 22}, {23, 18}, {30, 26}}); ring(p, {24, 22}, 16); }),
        icon("Img_GestoUI_Icon_StartingIcon_LogIn_Android", [](SpritePainter& p) { arc(p, {24, 22}, 14, 0, 180); line(p, {10, 22}, {38, 22}); line(p, {14, 34}, {10, 40}); line(p, {34, 34}, {38, 40}); }),
        icon("Img_GestoUI_Icon_StartingIcon_GameCenter01", [](SpritePainter& p) { for (float a : {45.f, 135.f, 225.f, 315.f}) ring(p, polar(10, a), 7); }),
        icon("Img_GestoUI_Icon_StartingIcon_Facebook01", [](SpritePainter& p) { box(p, {8, 8}, {40, 40}, 6); poly(p, {{28, 8}, {28, 28}, {32, 32}, {36, 32}}); line(p, {22, 22}, {34, 22}); }),
        icon("Img_GestoUI_Icon_StartingIcon_GoogleLogin01", [](SpritePainter& p) { arc(p, {24, 24}, 15, 40, 330); line(p, {24, 24}, {39, 24}); }),
        icon("Img_GestoUI_Icon_CellphoneRotateLock01", [](SpritePainter& p) { box(p, {16, 6}, {32, 42}, 3); box(p, {20, 16}, {28, 24}, 1); arc(p, {24, 24}, 3, 0, 180); }),
        icon("Img_GestoUI_Icon_CellphoneRotateEnable01", [](SpritePainter& p) { box(p, {6, 16}, {42, 32}, 3); arc(p, {24, 24}, 20, 200, 330); poly(p, {{39, 17}, {42, 12}, {44, 18}}); }),
        icon("Img_GestoUI_Icon_Language01", [](SpritePainter& p) { ring(p, {24, 24}, 16); line(p, {8, 24}, {40, 24}); arc(p, {40, 24}, 22, 137, 223); arc(p, {8, 24}, 22, -43, 43); }),
        {"Img_GestoUI_StartPattern01", 256, 256, [](SpritePainter& p) { for (float r = 24; r < 128; r += 18) p.strokeCircle({128, 128}, r, 3.0f, kInk); }},
        icon("Img_GestoUI_Icon_ImportModel02", [](SpritePainter& p) { ring(p, {20, 34}, 6); arc(p, {20, 10}, 12, 10, 170); line(p, {36, 14}, {36, 30}); line(p, {28, 22}, {44, 22}); }),
        icon("Img_GestoUI_Icon_ModelChange01", [](SpritePainter& p) { ring(p, {24, 34}, 6); arc(p, {24, 10}, 12, 10, 170); poly(p, {{6, 26}, {10, 30}, {14, 26}}); poly(p, {{34, 22}, {38, 18}, {42, 22}}); }),
        icon("icon_add", [](SpritePainter& p) { line(p, {24, 10}, {24, 38}); line(p, {10, 24}, {38, 24}); }),
        icon("icon_close", [](SpritePainter& p) { line(p, {13, 13}, {35, 35}); line(p, {13, 35}, {35, 13}); }),
        icon("icon_check", [](SpritePainter& p) { poly(p, {{11, 25}, {20, 15}, {37, 33}}); }),
        icon("icon_menu", [](SpritePainter& p) { for (float y : {14.f, 24.f, 34.f}) line(p, {10, y}, {38, y}); }),
        icon("icon_undo", [](SpritePainter& p) { arc(p, {26, 22}, 11, 90, -120); poly(p, {{20, 39}, {14, 33}, {20, 27}}); line(p, {14, 33}, {26, 33}); }),
        icon("icon_redo", [](SpritePainter& p) { arc(p, {22, 22}, 11, 90, 300); poly(p, {{28, 39}, {34, 33}, {28, 27}}); line(p, {34, 33}, {22, 33}); }),
        icon("icon_save", [](SpritePainter& p) { box(p, {10, 10}, {38, 38}, 3); box(p, {16, 10}, {32, 20}, 1); poly(p, {{17, 38}, {17, 30}, {31, 30}, {31, 38}}); }),
        icon("icon_load", [](SpritePainter& p) { poly(p, {{10, 34}, {10, 12}, {38, 12}, {38, 30}, {24, 30}, {20, 34}, {10, 34}}); }),
        icon("icon_delete", [](SpritePainter& p) { poly(p, {{14, 34}, {16, 10}, {32, 10}, {34, 34}}); line(p, {10, 34}, {38, 34}); poly(p, {{19, 34}, {19, 38}, {29, 38}, {29, 34}}); }),
        icon("icon_camera", [](SpritePainter& p) { box(p, {8, 12}, {40, 34}, 4); ring(p, {24, 23}, 6); poly(p, {{18, 34}, {20, 38}, {28, 38}, {30, 34}}); }),
        icon("icon_eye", [](SpritePainter& p) { arc(p, {24, 8}, 22, 40, 140); arc(p, {24, 40}, 22, 220, 320); ring(p, {24, 24}, 5); }),
        icon("icon_settings", [](SpritePainter& p) { ring(p, {24, 24}, 6); ring(p, {24, 24}, 13); for (float a = 0; a < 360; a += 45) line(p, polar(14, a), polar(18, a)); }),
        icon("icon_person", [](SpritePainter& p) { ring(p, {24, 34}, 6); arc(p, {24, 10}, 13, 10, 170); }),
        icon("icon_grid", [](SpritePainter& p) { box(p, {10, 10}, {38, 38}, 2); line(p, {24, 10}, {24, 38}); line(p, {10, 24}, {38, 24}); }),
        icon("icon_arrow_left", [](SpritePainter& p) { poly(p, {{28, 12}, {16, 24}, {28, 36}}); }),
        icon("icon_arrow_right", [](SpritePainter& p) { poly(p, {{20, 12}, {32, 24}, {20, 36}}); }),
        icon("icon_arrow_up", [](SpritePainter& p) { poly(p, {{12, 20}, {24, 32}, {36, 20}}); }),
        icon("icon_arrow_down", [](SpritePainter& p) { poly(p, {{12, 28}, {24, 16}, {36, 28}}); }),
        icon("icon_reset", [](SpritePainter& p) { arc(p, {24, 24}, 13, 120, 420); p.fillTriangle({11, 38}, {19, 38}, {15, 30}, kInk); }),
        icon("icon_camera_clear", [](SpritePainter& p) { box(p, {8, 12}, {40, 34}, 4); ring(p, {24, 23}, 6); for (float x : {12.f, 32.f}) box(p, {x, 16}, {x + 4, 20}, 0); }),
        icon("icon_share_sheet", [](SpritePainter& p) { ring(p, {14, 24}, 5); ring(p, {34, 36}, 5); ring(p, {34, 12}, 5); line(p, {18, 27}, {30, 34}); line(p, {18, 21}, {30, 14}); }),
        icon("icon_share_twitter", [](SpritePainter& p) { box(p, {8, 16}, {40, 38}, 8); poly(p, {{16, 16}, {12, 8}, {24, 16}}); }),
        icon("Img_GestoUI_Icon_SavePose01", [](SpritePainter& p) { box(p, {10, 10}, {38, 38}, 3); box(p, {16, 10}, {32, 20}, 1); poly(p, {{17, 38}, {17, 30}, {31, 30}, {31, 38}}); }),
        icon("Img_GestoUI_Icon_LoadPose01", [](SpritePainter& p) { poly(p, {{10, 34}, {10, 12}, {38, 12}, {38, 30}, {24, 30}, {20, 34}, {10, 34}}); }),
        icon("icon_camera_preset_save", [](SpritePainter& p) { box(p, {6, 8}, {32, 28}, 3); ring(p, {19, 18}, 5); line(p, {38, 30}, {38, 44}); line(p, {31, 37}, {45, 37}); }),
        icon("icon_camera_preset_load", [](SpritePainter& p) { box(p, {6, 8}, {32, 28}, 3); ring(p, {19, 18}, 5); line(p, {38, 44}, {38, 30}); poly(p, {{32, 36}, {38, 30}, {44, 36}}); }),
        icon("Img_GestoUI_Icon_AnimationPlay01", [](SpritePainter& p) { p.fillTriangle({16, 10}, {16, 38}, {38, 24}, kInk); }),
        icon("Img_GestoUI_Icon_AnimationPause01", [](SpritePainter& p) { for (float x : {14.f, 28.f}) p.fillRoundedRect({x, 11}, {x + 6, 37}, 1, kInk); }),
        icon("Img_GestoUI_Icon_AnimationPack01_FemaleBasic", [](SpritePainter& p) { ring(p, {26, 39}, 4); poly(p, {{26, 34}, {24, 22}, {16, 8}}); line(p, {24, 22}, {32, 8}); poly(p, {{14, 24}, {25, 31}, {35, 25}}); }),
        icon("Img_GestoUI_Icon_AnimationPack01_B_Boying01", [](SpritePainter& p) { ring(p, {24, 39}, 4); line(p, {24, 34}, {24, 20}); poly(p, {{12, 42}, {24, 30}, {36, 42}}); poly(p, {{14, 8}, {24, 20}, {36, 12}}); }),
        icon("Img_GestoUI_Icon_AnimationPack01_Boxing01", [](SpritePainter& p) { box(p, {12, 14}, {32, 36}, 8); box(p, {14, 6}, {30, 14}, 2); line(p, {32, 26}, {38, 30}); }),
        icon("Img_GestoUI_Icon_AnimationPack01_Horse01", [](SpritePainter& p) { poly(p, {{8, 28}, {34, 28}, {40, 38}, {44, 34}}); for (float x : {12.f, 18.f, 28.f, 33.f}) line(p, {x, 28}, {x, 10}); poly(p, {{8, 28}, {4, 18}}); }),
        icon("Img_GestoUI_Icon_AnimationPack01_Dragon01", [](SpritePainter& p) { poly(p, {{6, 20}, {40, 20}, {44, 28}}); poly(p, {{16, 22}, {22, 42}, {30, 24}}); line(p, {14, 20}, {14, 10}); line(p, {32, 20}, {32, 10}); }),
        icon("Img_GestoUI_Icon_AnimationPack01_Dino01", [](SpritePainter& p) { poly(p, {{6, 30}, {20, 26}, {30, 30}, {38, 40}, {44, 38}}); line(p, {22, 27}, {20, 8}); line(p, {28, 29}, {30, 8}); }),
        icon("Img_GestoUI_Icon_AnimationPack01_Dino02", [](SpritePainter& p) { poly(p, {{4, 26}, {34, 28}, {40, 24}, {44, 26}}); poly(p, {{34, 32}, {38, 38}}); for (float x : {12.f, 28.f}) line(p, {x, 26}, {x, 10}); }),
        icon("Img_GestoUI_Icon_AnimationPack01_Dino03", [](SpritePainter& p) { poly(p, {{4, 24}, {36, 26}, {44, 22}}); for (float x : {12.f, 30.f}) line(p, {x, 24}, {x, 10}); line(p, {34, 30}, {30, 40}); }),
        icon("Img_GestoUI_Icon_AnimationPack01_Dino04", [](SpritePainter& p) { poly(p, {{4, 22}, {22, 34}, {36, 22}, {44, 24}}); for (float x : {14.f, 20.f, 26.f}) line(p, {x, 30}, {x - 2, 38}); for (float x : {12.f, 30.f}) line(p, {x, 22}, {x, 10}); }),
        icon("Img_GestoUI_Icon_AnimationPack01_Dino05", [](SpritePainter& p) { poly(p, {{4, 20}, {22, 24}, {34, 34}, {40, 44}}); for (float x : {14.f, 26.f}) line(p, {x, 22}, {x, 8}); }),
        icon("Img_GestoUI_Icon_AnimationPack01_Dino06", [](SpritePainter& p) { poly(p, {{8, 26}, {24, 30}, {40, 26}}); poly(p, {{20, 30}, {6, 42}}); poly(p, {{28, 30}, {42, 42}}); line(p, {24, 30}, {24, 38}); }),
        icon("icon_info", [](SpritePainter& p) { ring(p, {24, 24}, 15); line(p, {24, 14}, {24, 26}); p.fillCircle({24, 32}, 1.8f, kInk); }),
        icon("icon_palette", [](SpritePainter& p) { ring(p, {24, 24}, 15); for (float a : {60.f, 140.f, 220.f}) p.fillCircle(polar(8, a), 2.5f, kInk); }),
        icon("icon_hair", [](SpritePainter& p) { ring(p, {24, 20}, 9); arc(p, {24, 22}, 14, 0, 180); line(p, {10, 22}, {10, 12}); line(p, {38, 22}, {38, 12}); }),
        icon("icon_shoe", [](SpritePainter& p) { poly(p, {{12, 34}, {12, 14}, {38, 14}, {38, 18}, {24, 24}, {20, 34}, {12, 34}}); }),
        icon("icon_animation", [](SpritePainter& p) { box(p, {6, 10}, {42, 38}, 3); poly(p, {{20, 17}, {20, 31}, {31, 24}, {20, 17}}); }),
        icon("icon_pose", [](SpritePainter& p) {
            // The head is a ring of radius 5 centred at (27, 39), so it ends at y 34, just above
            // the top of the spine.
            ring(p, {27, 39}, 5);
            line(p, {26, 33}, {22, 19});
            // Both arms start at (25, 29), a point on the leaning spine, and both legs at its
            // lower end (22, 19). Moving the spine means moving these shared points too.
            line(p, {25, 29}, {36, 38});
            line(p, {25, 29}, {12, 25});
            line(p, {22, 19}, {31, 7});
            line(p, {22, 19}, {13, 9});
        }),
        icon("icon_skirt", [](SpritePainter& p) { poly(p, {{18, 36}, {30, 36}, {38, 12}, {10, 12}, {18, 36}}); line(p, {24, 36}, {22, 12}); }),
        icon("icon_drag", [](SpritePainter& p) { ring(p, {24, 24}, 4); for (float a : {0.f, 90.f, 180.f, 270.f}) line(p, polar(8, a), polar(16, a)); }),
        // The skirt panel's pause/resume icon: resume (paused) and pause (running).
        icon("Img_GestoUI_SkirtPhysics01", [](SpritePainter& p) { p.fillTriangle({16, 12}, {16, 36}, {36, 24}, kInk); }),
        icon("Img_GestoUI_SkirtPhysics02", [](SpritePainter& p) { box(p, {14, 12}, {20, 36}, 1); box(p, {28, 12}, {34, 36}, 1); }),
        icon("icon_light", [](SpritePainter& p) { ring(p, {24, 24}, 7); for (float a = 0; a < 360; a += 45) line(p, polar(11, a), polar(17, a)); }),
        icon("icon_view_camera", [](SpritePainter& p) { box(p, {6, 14}, {32, 34}, 3); poly(p, {{32, 21}, {42, 15}, {42, 33}, {32, 27}}); }),
        icon("icon_rotate_screen", [](SpritePainter& p) { box(p, {17, 9}, {31, 39}, 3); arc(p, {24, 24}, 19, 200, 320); poly(p, {{36, 14}, {39, 10}, {42, 15}}); arc(p, {24, 24}, 19, 20, 140); poly(p, {{12, 34}, {9, 38}, {6, 33}}); }),
        icon("icon_help", [](SpritePainter& p) { ring(p, {24, 24}, 16); arc(p, {24, 29}, 6, -90, 180); line(p, {24, 23}, {24, 19}); p.fillCircle({24, 14}, 1.8f, kInk); }),
        icon("Img_GestoUI_Icon_CameraMove01", [](SpritePainter& p) { box(p, {10, 17}, {30, 31}, 3); poly(p, {{30, 22}, {38, 18}, {38, 30}, {30, 26}}); arc(p, {24, 24}, 20, 200, 340); poly(p, {{38, 7}, {42, 14}, {34, 14}}); }),
        icon("Img_GestoUI_Icon_CharacterMove01", [](SpritePainter& p) { ring(p, {24, 35}, 5); poly(p, {{24, 29}, {24, 16}}); poly(p, {{16, 24}, {32, 24}}); line(p, {6, 10}, {42, 10}); poly(p, {{10, 14}, {6, 10}, {10, 6}}); poly(p, {{38, 14}, {42, 10}, {38, 6}}); }),
        icon("icon_exit", [](SpritePainter& p) { poly(p, {{28, 14}, {28, 8}, {10, 8}, {10, 40}, {28, 40}, {28, 34}}); line(p, {20, 24}, {42, 24}); poly(p, {{36, 30}, {42, 24}, {36, 18}}); }),
        icon("icon_new", [](SpritePainter& p) { poly(p, {{12, 8}, {12, 40}, {28, 40}, {36, 32}, {36, 8}, {12, 8}}); line(p, {24, 16}, {24, 30}); line(p, {17, 23}, {31, 23}); }),
        icon("icon_mail", [](SpritePainter& p) { box(p, {7, 12}, {41, 36}, 3); poly(p, {{8, 35}, {24, 22}, {40, 35}}); }),
        icon("icon_star", [](SpritePainter& p) { std::vector<Vec2> star; for (int i = 0; i <= 10; ++i) star.push_back(polar(i % 2 ? 7.0f : 17.0f, 90.0f + 36.0f * float(i))); poly(p, star); }),
        icon("icon_language", [](SpritePainter& p) { ring(p, {24, 24}, 16); line(p, {8, 24}, {40, 24}); arc(p, {24, 24}, 16, 60, 120); arc(p, {24, 24}, 16, 240, 300); arc(p, {40, 24}, 22, 137, 223); arc(p, {8, 24}, 22, -43, 43); }),
        icon("icon_view_mode", [](SpritePainter& p) { for (float x : {8.f, 40.f}) for (float y : {8.f, 40.f}) { const float dx = x < 24 ? 8 : -8, dy = y < 24 ? 8 : -8; line(p, {x, y}, {x + dx, y}); line(p, {x, y}, {x, y + dy}); } ring(p, {24, 24}, 6); }),
        icon("Img_GestoUI_Icon_ChangeMaterial01", [](SpritePainter& p) { ring(p, {24, 24}, 13); p.fillCircle({24, 24}, 9, kInk); }),
        icon("Img_GestoUI_Icon_ChangeMaterial02", [](SpritePainter& p) { ring(p, {24, 24}, 13); line(p, {11, 24}, {37, 24}); line(p, {24, 11}, {24, 37}); arc(p, {24, 24}, 7, 0, 360); }),
        icon("Img_GestoUI_Icon_ChangeMaterial03", [](SpritePainter& p) { ring(p, {18, 26}, 10); box(p, {26, 8}, {42, 24}, 1); }),
        icon("Img_GestoUI_Icon_ChangeMaterial04", [](SpritePainter& p) { ring(p, {18, 26}, 10); line(p, {8, 26}, {28, 26}); box(p, {26, 8}, {42, 24}, 1); }),
        icon("icon_copy", [](SpritePainter& p) { box(p, {10, 10}, {30, 30}, 3); poly(p, {{18, 34}, {18, 38}, {38, 38}, {38, 18}, {34, 18}}); }),
        icon("icon_mirror", [](SpritePainter& p) { line(p, {24, 6}, {24, 42}); poly(p, {{18, 12}, {8, 24}, {18, 36}, {18, 12}}); poly(p, {{30, 12}, {40, 24}, {30, 36}, {30, 12}}); }),
        icon("icon_ground", [](SpritePainter& p) { line(p, {8, 10}, {40, 10}); line(p, {24, 40}, {24, 16}); poly(p, {{16, 24}, {24, 16}, {32, 24}}); }),
        icon("icon_ungroup", [](SpritePainter& p) { box(p, {6, 14}, {22, 30}, 2); box(p, {26, 18}, {42, 34}, 2); line(p, {20, 8}, {28, 40}); }),
        icon("Img_GestoUI_Icon_GroupAdd01", [](SpritePainter& p) { poly(p, {{6, 12}, {6, 34}, {18, 34}, {22, 30}, {36, 30}, {36, 12}, {6, 12}}); line(p, {36, 38}, {44, 38}); line(p, {40, 34}, {40, 42}); }),
        icon("Img_GestoUI_Icon_GroupSub01", [](SpritePainter& p) { poly(p, {{6, 12}, {6, 34}, {18, 34}, {22, 30}, {36, 30}, {36, 12}, {6, 12}}); line(p, {34, 38}, {46, 38}); }),
        icon("icon_object_list", [](SpritePainter& p) { for (float y : {10.f, 20.f, 30.f}) { box(p, {8, y}, {16, y + 8}, 1); line(p, {21, y + 4}, {40, y + 4}); } }),
        icon("Img_GestoUI_Icon_Dress01", [](SpritePainter& p) { poly(p, {{19, 40}, {29, 40}, {28, 30}, {36, 9}, {12, 9}, {20, 30}, {19, 40}}); }),
        icon("Img_GestoUI_Icon_SkirtPhysics01", [](SpritePainter& p) { poly(p, {{16, 36}, {32, 36}, {40, 14}, {8, 14}, {16, 36}}); arc(p, {16, 10}, 4, 0, 180); arc(p, {32, 10}, 4, 180, 360); }),
        icon("Img_GestoUI_Icon_HairPhysics01", [](SpritePainter& p) { arc(p, {24, 26}, 13, 0, 180); poly(p, {{11, 26}, {9, 18}, {13, 10}}); poly(p, {{37, 26}, {39, 18}, {35, 10}}); }),
        icon("Img_GestoUI_Icon_AnimalEquip01", [](SpritePainter& p) { poly(p, {{12, 38}, {36, 38}, {36, 24}, {24, 9}, {12, 24}, {12, 38}}); }),
        icon("Img_GestoUI_Icon_Equip01", [](SpritePainter& p) { arc(p, {24, 20}, 14, 0, 180); line(p, {8, 20}, {40, 20}); line(p, {24, 20}, {24, 12}); }),
        icon("Img_GestoUI_Icon_Equip02", [](SpritePainter& p) { line(p, {12, 12}, {36, 36}); line(p, {12, 22}, {22, 12}); line(p, {10, 10}, {14, 14}); }),
    };
    // The temporary list lives until the loop ends, so its recipes can be moved out, which saves
    // copying their names and painting functions.
    for (SpriteRecipe& r : objectListSprites()) all.push_back(std::move(r));
    // The bound has to match the number of finger tips, as wingPicture indexes them by group.
    for (int group = 0; group < 4; ++group) all.push_back(wingPicture(group));
    return all;
    }();
    return sprites;
}

}  // namespace

// The reference stays valid until the program ends. This is the list uiAtlas packs, so whatever is
// built from it has the same sprites as the fallback atlas.
const std::vector<SpriteRecipe>& generatedSprites() { return table(); }

// Numbers run against the group order: group 0, on the leading edge, is Wing04, and group 3,
// nearest the body, is Wing01.
std::string wingPictureName(int group) { return "Img_GestoUI_Wing0" + std::to_string(4 - group); }

// Shifts the origin from the picture's bottom-left corner to its centre. It uses the same
// wingPoint as the painted rings, so something placed at this offset from the middle of an
// unscaled picture lies on its ring.
plat::Vec2 wingJointPoint(int group, int joint) { return wingPoint(group, joint) - kWingPictureSize * 0.5f; }

plat::Asset<plat::Atlas> uiAtlas() {
    // The choice is made once, on the first call, and kept. An atlas file that appears later is
    // not picked up until the program starts again.
    static plat::Asset<plat::Atlas> atlas = [] {
        const std::string description = plat::app::shippedDataFolder() + "/ui/main.json";
        plat::Asset<plat::Atlas> loaded;
        // When the file is absent `loaded` stays empty and nothing is read.
        if (std::filesystem::exists(description)) loaded = plat::Atlas::load(description);
        // An empty result, from a missing file or a load that gave nothing, falls back to packing
        // the recipes. The two sources are not merged: with a shipped atlas in use, a sprite added
        // to table() alone does not appear until that atlas holds it as well.
        return loaded ? loaded : plat::Atlas::pack(table());
    }();
    return atlas;
}

}  // namespace content
