// image.h: pixels on the CPU, PNG/JPEG codecs, bilinear sampling.
//
// Row 0 is the bottom row (screen origin bottom-left, y up); files are written upright, top row
// first. Decoding sniffs the signature and refuses oversized inputs instead of allocating them;
// pictures come from outside (stored slots, backups), so they go through libpng and libjpeg-turbo,
// which check what they read.
#pragma once

#include "platform/math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plat {

using Bytes = std::vector<std::uint8_t>;

enum class PixelFormat { Rgb24, Rgba32 };

class Image {
public:
    // Decoded images larger than this on either side, or in total pixels, are refused.
    static constexpr int kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024;

    Image() = default;
    Image(int width, int height, PixelFormat format);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    int channels() const { return format_ == PixelFormat::Rgba32 ? 4 : 3; }

    // Colour i is column i % width of row i / width.
    std::vector<Color> pixels() const;
    void setPixels(std::span<const Color> colors);
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);

    // Continuous pixel coordinates (u*w - 0.5, v*h - 0.5), clamped at the edges.
    Color sampleBilinear(float u, float v) const;
    Image resized(int width, int height) const;

    Bytes encodePng() const;
    Bytes encodeJpeg(int quality = 75) const;
    static std::optional<Image> decode(const Bytes& bytes);

    // Raw bytes, bottom row first, channels() per pixel.
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::vector<std::uint8_t>& data() { return data_; }

private:
    static std::optional<Image> decodePng(const Bytes& bytes);
    static std::optional<Image> decodeJpeg(const Bytes& bytes);

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::Rgba32;
    std::vector<std::uint8_t> data_;
};

}  // namespace plat
