// costume_look.h: what a costume figure wears, read from data/figures/costume_looks.json.
//
// A look is a list of pieces, each drawn over some of the body's segments: cloth that follows the
// body's outline a little outside it (the skin under it is not drawn), or plates that stand off it
// in overlapping bands with a rim, as armour does. Each piece goes to one material slot of the
// body renderer (1 the costume, 2 the second costume) or to the suit renderer, so the costume
// colours reach exactly the part they name. A skeleton look draws the figure's bones instead.
//
//   auto looks = parseCostumeLooks(text);     // none, with one log line, on malformed input
//   const CostumeLook* look = costumeLook(22);
#pragma once

#include "platform/math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

enum class CostumeLayer { Costume = 1, Costume2 = 2, Suit = 3 };

struct CostumePiece {
    CostumeLayer layer = CostumeLayer::Costume;
    std::vector<std::string> bones;  // right twins of "Left" bones already added when mirrored
    float from = 0.0f;                // share of each bone's segment the piece covers; below 0 it hangs
    float to = 1.0f;                  // on past the segment's start (a coat's skirts below the trunk)
    float grow = 1.05f;               // radius multiple of the piece over the body
    int plates = 0;                   // 0: cloth; more: that many overlapping plates
    float flare = 0.0f;               // widens by this share towards the far (>0) or near (<0) edge
    bool hides = true;                // the skin under it is left out
    bool rim = false;                 // cloth with a hem at its open edges (a wide sleeve, a coat)
    int colour = 0;                   // which colour of its slot's set paints it (0 _Color .. 3 _Color4)
    plat::Vec3 shift{0.0f};           // moved off the bone in the figure's frame (a hood lying behind the neck)
    float tilt = 0.0f;                // a cloth band climbing this share from the figure's left to its right (a strap)
};

struct CostumeLook {
    int type = 0;
    bool skeleton = false;
    bool shine = false;                      // the costume slot catches the light (plate)
    std::vector<plat::Color> colours;        // the costume slot's colour set before any is chosen
    std::vector<plat::Color> colours2;       // the second costume slot's
    std::vector<CostumePiece> pieces;

    // Pieces painted by colours of the set other than the first need the slot's colour map.
    bool painted() const;
};

std::optional<std::vector<CostumeLook>> parseCostumeLooks(std::string_view jsonText);

// The shipped look of a figure type; none for types that wear none (or when the file is broken).
const CostumeLook* costumeLook(int type);

}  // namespace content
