// sprite_painter.h: anti-aliased flat shapes painted into an image, for generated UI art.
//
// Coordinates are pixels with the origin at the bottom-left corner of the sprite, y up. Shapes are
// drawn with signed distances and one pixel of smoothing, blended "over" what is there. Icons are
// painted white on transparent so widgets tint them with their colour.
//
//   SpritePainter p(48, 48);
//   p.strokeCircle({24, 24}, 16, 2, kWhite);
//   p.strokeLine({24, 24}, {24, 34}, 2, kWhite);
#pragma once

#include <vector>

#include "platform/image.h"
#include "platform/math.h"

namespace plat {

class SpritePainter {
public:
    SpritePainter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void fillRoundedRect(Vec2 min, Vec2 max, float radius, const Color& c);
    void strokeRoundedRect(Vec2 min, Vec2 max, float radius, float stroke, const Color& c);
    void fillCircle(Vec2 centre, float radius, const Color& c);
    void strokeCircle(Vec2 centre, float radius, float stroke, const Color& c);
    void strokeLine(Vec2 a, Vec2 b, float stroke, const Color& c);
    void strokePolyline(const std::vector<Vec2>& points, float stroke, const Color& c);
    // Arc from `fromDegrees` to `toDegrees`, counter-clockwise, 0 degrees pointing right.
    void strokeArc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float stroke, const Color& c);
    void fillTriangle(Vec2 a, Vec2 b, Vec2 c, const Color& color);

    // The painting as an Rgba32 image (straight alpha).
    Image toImage() const;

private:
    template <class Distance>
    void paint(Vec2 min, Vec2 max, const Color& c, Distance distance);

    int width_;
    int height_;
    std::vector<Vec4> pixels_;  // premultiplied
};

}  // namespace plat
