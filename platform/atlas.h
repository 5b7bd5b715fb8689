// atlas.h: sprite atlases: one image holding named sprites.
//
// An atlas is either packed from sprites painted in code (Atlas::pack) or read from a description
// file and its PNG (Atlas::load). A sprite may carry a nine-slice border: its corners keep their size
// and the edges and middle stretch when the widget is larger than the sprite.
//
// Description file (JSON), sprite rectangles in pixels with the origin at the image's top-left:
//   { "image": "main.png",
//     "sprites": { "panel": { "x": 0, "y": 0, "w": 32, "h": 32, "border": [10, 10, 10, 10] } } }
// "border" is left, bottom, right, top and may be left out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/image.h"
#include "platform/sprite_painter.h"

namespace plat {

struct AtlasSprite {
    RectI rect;                // in atlas pixels, origin bottom-left (as the image's rows)
    int border[4] = {0, 0, 0, 0};  // nine-slice insets: left, bottom, right, top
    // The nine-slice middle's one colour, a texel past its edges included, when it has one: the
    // middle is then drawn flat (software GL pays for every sampled pixel of a panel).
    std::optional<Color> solidMiddle;
};

// One generated sprite: its name, size, nine-slice border and how to paint it.
struct SpriteRecipe {
    std::string name;
    int width = 48;
    int height = 48;
    std::function<void(SpritePainter&)> paint;
    int border[4] = {0, 0, 0, 0};
};

class Atlas {
public:
    // Paints every recipe and packs the results into one image. A repeated name keeps the first.
    static Asset<Atlas> pack(const std::vector<SpriteRecipe>& recipes);
    // Reads a description file and the PNG it names (relative to the file); none and one log
    // line naming the problem when either is missing or malformed.
    static Asset<Atlas> load(const std::string& descriptionPath);
    static Asset<Atlas> fromImage(Image image, std::map<std::string, AtlasSprite> sprites);

    // The named sprite, or nullptr.
    const AtlasSprite* sprite(const std::string& name) const;
    bool contains(const std::string& name) const { return sprite(name) != nullptr; }
    std::vector<std::string> spriteNames() const;
    const Image& image() const { return image_; }
    // Unique per atlas for the run, so the renderer can key its texture by it.
    std::uint64_t id() const { return id_; }

private:
    Image image_;
    std::map<std::string, AtlasSprite> sprites_;
    std::uint64_t id_ = 0;
};

}  // namespace plat
