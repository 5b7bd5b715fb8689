/*
 * Rasterises shapes by evaluating a signed distance, negative inside, at pixel centres. The fill
 * and stroke calls hand paint a bounding box and a distance function; paint turns distance into
 * coverage and blends the colour into one shared premultiplied buffer, so later calls cover
 * earlier ones. toImage converts a copy to straight alpha, so painting can go on afterwards.
 */
#include "platform/sprite_painter.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

// Shrinks the box by radius, measures to that core, then takes radius off again. For a box from
// (0, 0) to (10, 10) with radius 2, the centre gives -3 - 2 = -5 and the corner (10, 10) gives
// 2.83 - 2 = 0.83, just outside.
float roundedBoxDistance(Vec2 p, Vec2 min, Vec2 max, float radius) {
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f - Vec2(radius);
    const Vec2 q = glm::abs(p - centre) - half;
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping t to the segment gives strokes round ends; a zero-length segment is measured as a
    // point.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// A size below 1 becomes 1, so the buffer holds at least one pixel.
SpritePainter::SpritePainter(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(std::size_t(width_) * std::size_t(height_), Vec4(0.0f)) {}

template <class Distance>
void SpritePainter::paint(Vec2 min, Vec2 max, const Color& c, Distance distance) {
    const int x0 = std::max(0, int(std::floor(min.x)) - 1);
    const int y0 = std::max(0, int(std::floor(min.y)) - 1);
    const int x1 = std::min(width_ - 1, int(std::ceil(max.x)) + 1);
    const int y1 = std::min(height_ - 1, int(std::ceil(max.y)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // A pixel centred on the edge is half covered: distance -0.5 gives 1, 0 gives 0.5 and
            // 0.5 gives 0.
            const float coverage = std::clamp(0.5f - distance(Vec2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            const float a = c.a * coverage;
            Vec4& dst = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
            dst = Vec4(c.r * a, c.g * a, c.b * a, a) + dst * (1.0f - a);
        }
    }
}

void SpritePainter::fillRoundedRect(Vec2 min, Vec2 max, float radius, const Color& c) {
    paint(min, max, c, [&](Vec2 p) { return roundedBoxDistance(p, min, max, radius); });
}

void SpritePainter::strokeRoundedRect(Vec2 min, Vec2 max, float radius, float stroke, const Color& c) {
    // The centre line moves in by half the stroke, so the outline stays inside min and max: stroke
    // 2 on a box from 0 to 10 runs along 1 and 9.
    const float inset = stroke * 0.5f;
    const Vec2 a = min + Vec2(inset);
    const Vec2 b = max - Vec2(inset);
    const float r = std::max(radius - inset, 0.0f);
    paint(min, max, c, [&](Vec2 p) { return std::abs(roundedBoxDistance(p, a, b, r)) - inset; });
}

void SpritePainter::fillCircle(Vec2 centre, float radius, const Color& c) {
    paint(centre - Vec2(radius), centre + Vec2(radius), c,
          [&](Vec2 p) { return glm::length(p - centre) - radius; });
}

void SpritePainter::strokeCircle(Vec2 centre, float radius, float stroke, const Color& c) {
    // Unlike the rectangle's, this stroke straddles the radius: radius 16 with stroke 2 covers 15
    // to 17.
    const Vec2 reach(radius + stroke);
    paint(centre - reach, centre + reach, c,
          [&](Vec2 p) { return std::abs(glm::length(p - centre) - radius) - stroke * 0.5f; });
}

void SpritePainter::strokeLine(Vec2 a, Vec2 b, float stroke, const Color& c) {
    const Vec2 reach(stroke);
    paint(glm::min(a, b) - reach, glm::max(a, b) + reach, c,
          [&](Vec2 p) { return segmentDistance(p, a, b) - stroke * 0.5f; });
}

void SpritePainter::strokePolyline(const std::vector<Vec2>& points, float stroke, const Color& c) {
    if (points.size() < 2) return;
    Vec2 lo = points[0], hi = points[0];
    for (const Vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // One pass over the union, so joints are not painted twice.
    paint(lo - Vec2(stroke), hi + Vec2(stroke), c, [&](Vec2 p) {
        float d = 1e9f;
        for (std::size_t i = 1; i < points.size(); ++i) d = std::min(d, segmentDistance(p, points[i - 1], points[i]));
        return d - stroke * 0.5f;
    });
}

void SpritePainter::strokeArc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float stroke,
                              const Color& c) {
    std::vector<Vec2> points;
    // Roughly one segment per 6 degrees: a 90 degree arc gets 15 segments and 16 points.
    const int steps = std::max(2, int(std::abs(toDegrees - fromDegrees) / 6.0f));
    for (int i = 0; i <= steps; ++i) {
        const float t = glm::radians(fromDegrees + (toDegrees - fromDegrees) * float(i) / float(steps));
        points.push_back(centre + radius * Vec2(std::cos(t), std::sin(t)));
    }
    strokePolyline(points, stroke, c);
}

void SpritePainter::fillTriangle(Vec2 a, Vec2 b, Vec2 c, const Color& color) {
    // Flips the edge signs for clockwise corners, so either winding fills.
    const float orient = cross2(b - a, c - a) < 0.0f ? -1.0f : 1.0f;
    paint(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)), color, [&](Vec2 p) {
        const float edges[] = {cross2(b - a, p - a) * orient / std::max(glm::length(b - a), 1e-6f),
                               cross2(c - b, p - b) * orient / std::max(glm::length(c - b), 1e-6f),
                               cross2(a - c, p - c) * orient / std::max(glm::length(a - c), 1e-6f)};
        return -std::min({edges[0], edges[1], edges[2]});
    });
}

Image SpritePainter::toImage() const {
    Image image(width_, height_, PixelFormat::Rgba32);
    std::vector<Color> colors;
    colors.reserve(pixels_.size());
    for (const Vec4& p : pixels_) {
        // Fully transparent pixels get zero colour instead of a division by zero.
        const float inv = p.a > 0.0f ? 1.0f / p.a : 0.0f;
        colors.push_back({p.r * inv, p.g * inv, p.b * inv, p.a});
    }
    image.setPixels(colors);
    return image;
}

}  // namespace plat
