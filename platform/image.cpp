/*
 * Stores pixels as tightly packed 8-bit rows, converts them to and from float colours, resamples
 * them and reads or writes PNG and JPEG. Memory keeps the bottom row first while picture files
 * start at the top, so the encoders flip a copy and the decoders have the library fill the buffer
 * upwards. Decoding picks a codec by the leading bytes, reads the header, checks the size and only
 * then allocates the pixels. Failures are reported as an empty optional, not by exceptions of its
 * own.
 */
#include "platform/image.h"
#include "platform/log.h"

#include <png.h>
#include <stb_image_write.h>
#include <turbojpeg.h>

#include <string>
#include <cstring>

namespace plat {

namespace {

// Rounds half up as lround does for these non-negative values, without its call per channel.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Callback for the stb writers, with the output vector as context. It must append, since a writer
// may deliver the file in several pieces.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// stb writes the first row in memory as the top of the file; ours is the bottom row.
std::vector<std::uint8_t> flippedRows(const Image& img) {
    const std::size_t stride = static_cast<std::size_t>(img.width()) * img.channels();
    std::vector<std::uint8_t> out(img.data().size());
    // With height 3, row 0 is copied to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < img.height(); ++y) {
        std::memcpy(out.data() + (img.height() - 1 - y) * stride, img.data().data() + y * stride, stride);
    }
    return out;
}

bool isPng(const Bytes& b) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool isJpeg(const Bytes& b) { return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }

}  // namespace

// Negative sizes become 0, giving an empty image. channels() reads format_, so format_ has to stay
// declared before data_ in the class.
Image::Image(int width, int height, PixelFormat format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format),
      data_(static_cast<std::size_t>(width_) * height_ * channels(), 0) {}

std::vector<Color> Image::pixels() const {
    const std::size_t n = static_cast<std::size_t>(width_) * height_;
    const int c = channels();
    std::vector<Color> out(n);
    const std::uint8_t* p = data_.data();
    // Images without an alpha channel read as opaque.
    for (std::size_t i = 0; i < n; ++i, p += c) out[i] = Color::fromBytes(p[0], p[1], p[2], c == 4 ? p[3] : 255);
    return out;
}

void Image::setPixels(std::span<const Color> colors) {
    // A short span leaves the remaining pixels as they were; surplus colours are ignored.
    const std::size_t n = std::min(colors.size(), static_cast<std::size_t>(width_) * height_);
    const int c = channels();
    std::uint8_t* p = data_.data();
    for (std::size_t i = 0; i < n; ++i, p += c) {
        p[0] = toByte(colors[i].r);
        p[1] = toByte(colors[i].g);
        p[2] = toByte(colors[i].b);
        if (c == 4) p[3] = toByte(colors[i].a);
    }
}

// Outside the image this yields a default Color instead of failing. In a 4-wide RGB image, (1, 2)
// is pixel 2 * 4 + 1 = 9, at byte 27.
Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t* p = data_.data() + (static_cast<std::size_t>(y) * width_ + x) * channels();
    return Color::fromBytes(p[0], p[1], p[2], channels() == 4 ? p[3] : 255);
}

void Image::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = data_.data() + (static_cast<std::size_t>(y) * width_ + x) * channels();
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    if (channels() == 4) p[3] = toByte(c.a);
}

Color Image::sampleBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return {};
    // Pixel centres lie at half steps, hence the 0.5. For width 4, u = 0.5 gives 1.5, halfway
    // between columns 1 and 2, while u = 0 gives -0.5 and is clamped to column 0.
    const float fx = std::clamp(u * width_ - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    const float fy = std::clamp(v * height_ - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    // On the last column or row the neighbour is the pixel itself, so no colour from outside the
    // image bleeds in.
    const int x1 = std::min(x0 + 1, width_ - 1);
    const int y1 = std::min(y0 + 1, height_ - 1);
    const float tx = fx - x0;
    const float ty = fy - y0;
    auto mix = [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    return mix(mix(pixel(x0, y0), pixel(x1, y0), tx), mix(pixel(x0, y1), pixel(x1, y1), tx), ty);
}

// Samples at the centre of each target pixel. Going from width 4 to 2, column 0 has u = 0.25,
// which lands at 0.5 and averages source columns 0 and 1. Each result blends at most four source
// pixels, however strong the reduction.
Image Image::resized(int width, int height) const {
    Image out(width, height, format_);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x)
            out.setPixel(x, y, sampleBilinear((x + 0.5f) / out.width_, (y + 0.5f) / out.height_));
    return out;
}

Bytes Image::encodePng() const {
    Bytes out;
    if (width_ == 0 || height_ == 0) return out;
    const auto rows = flippedRows(*this);
    stbi_write_png_to_func(appendBytes, &out, width_, height_, channels(), rows.data(), width_ * channels());
    return out;
}

// An empty image gives empty output. The quality is clamped to 1..100, and the JPEG writer ignores
// an alpha channel.
Bytes Image::encodeJpeg(int quality) const {
    Bytes out;
    if (width_ == 0 || height_ == 0) return out;
    const auto rows = flippedRows(*this);
    stbi_write_jpg_to_func(appendBytes, &out, width_, height_, channels(), rows.data(), std::clamp(quality, 1, 100));
    return out;
}

namespace {

// Both limits matter: 16384 x 4096 is exactly kMaxPixels and passes, while 16384 x 16384 has
// allowed sides but four times too many pixels.
bool acceptableSize(int w, int h) {
    if (w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide &&
        static_cast<std::int64_t>(w) * h <= Image::kMaxPixels) {
        return true;
    }
    log::warning("image", "refusing a " + std::to_string(w) + "x" + std::to_string(h) + " image");
    return false;
}

}  // namespace

// Row 0 is the bottom row: both decoders are asked for the rows bottom-up.
std::optional<Image> Image::decodePng(const Bytes& bytes) {
    png_image png{};
    // libpng requires the version to be set, and the rest zeroed, before reading begins.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        log::warning("image", std::string("unreadable PNG: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // PNG sizes are unsigned 32-bit and could turn negative as int. Capping them at kMaxSide + 1
    // first keeps an oversized one positive and still refused; the log then shows 16385 for it.
    if (!acceptableSize(static_cast<int>(std::min<png_uint_32>(png.width, kMaxSide + 1)),
                        static_cast<int>(std::min<png_uint_32>(png.height, kMaxSide + 1)))) {
        png_image_free(&png);
        return std::nullopt;
    }
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Overwriting the format makes libpng convert whatever the file stores, palette or grey
    // included, to 8-bit channels in the Image's layout.
    png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    Image img(static_cast<int>(png.width), static_cast<int>(png.height), alpha ? PixelFormat::Rgba32 : PixelFormat::Rgb24);
    // A negative stride makes libpng put the file's top row at the end of the buffer. The macro
    // depends on png.format, so it must come after the format is chosen.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_finish_read(&png, nullptr, img.data_.data(), stride, nullptr)) {
        log::warning("image", std::string("PNG decoding failed: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // A successful finish has already released libpng's state, so only the early returns free it.
    return img;
}

std::optional<Image> Image::decodeJpeg(const Bytes& bytes) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return std::nullopt;
    const auto size = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    std::optional<Image> out;
    // Reads just the header, so the size can be checked before any pixel memory is allocated.
    if (tjDecompressHeader3(tj, bytes.data(), size, &w, &h, &subsampling, &colorspace) != 0) {
        log::warning("image", std::string("unreadable JPEG: ") + tjGetErrorStr2(tj));
    } else if (acceptableSize(w, h)) {
        Image img(w, h, PixelFormat::Rgb24);
        // The pitch w * 3 matches the Image's unpadded RGB rows.
        const bool failed = tjDecompress2(tj, bytes.data(), size, img.data_.data(), w, w * 3, h, TJPF_RGB,
                                          TJFLAG_BOTTOMUP) != 0;
        // A warning (a damaged stretch) still leaves every pixel written.
        if (failed && tjGetErrorCode(tj) != TJERR_WARNING) {
            log::warning("image", std::string("JPEG decoding failed: ") + tjGetErrorStr2(tj));
        } else {
            if (failed) log::warning("image", std::string("JPEG partly damaged: ") + tjGetErrorStr2(tj));
            out = std::move(img);
        }
    }
    // Every path after the handle was created comes through here; error texts are taken from it
    // before it is destroyed.
    tjDestroy(tj);
    return out;
}

// The signature only selects the decoder, which may still reject the content.
std::optional<Image> Image::decode(const Bytes& bytes) {
    if (isPng(bytes)) return decodePng(bytes);
    if (isJpeg(bytes)) return decodeJpeg(bytes);
    log::warning("image", "not a PNG or JPEG (" + std::to_string(bytes.size()) + " bytes)");
    return std::nullopt;
}

}  // namespace plat
