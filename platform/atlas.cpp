/*
 * Builds sprite atlases in two ways: by painting recipes and packing the results onto shelves, or
 * by reading a JSON description and the image it names. Both end in fromImage, which brings the
 * pixels to RGBA, looks for a one-colour middle in bordered sprites and gives the atlas a new id.
 * Loading stops at the first bad entry with a logged reason and a null result, so a partly read
 * atlas is not handed out. Rectangles follow the image's own row order, whereas descriptions count
 * y from the opposite edge.
 */
#include "platform/atlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "platform/log.h"

namespace plat {
namespace {

constexpr int kPad = 2;  // transparent gap, so filtering never picks up a neighbour
constexpr int kPackWidth = 1024;

std::uint64_t nextAtlasId() {
    // Incremented before use, so the first atlas gets 1 and 0 is not handed out.
    static std::uint64_t next = 0;
    return ++next;
}

void blit(const Image& src, Image& dst, int atX, int atY) {
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) dst.setPixel(atX + x, atY + y, src.pixel(x, y));
    }
}

Image toRgba(Image image) {
    if (image.format() == PixelFormat::Rgba32) return image;
    Image out(image.width(), image.height(), PixelFormat::Rgba32);
    const std::uint8_t* from = image.data().data();
    std::uint8_t* to = out.data().data();
    const std::size_t n = static_cast<std::size_t>(image.width()) * image.height();
    // Any format other than Rgba32 is read as three bytes per pixel: the source moves by 3 and the
    // target by 4, with the added alpha fully opaque.
    for (std::size_t i = 0; i < n; ++i, from += 3, to += 4) {
        std::copy(from, from + 3, to);
        to[3] = 255;
    }
    return out;
}

// Returns false so that readSprite can log and fail in a single return statement.
bool failLoad(const std::string& path, const std::string& why) {
    log::warning("Atlas", path + ": " + why);
    return false;
}

Asset<Atlas> refuse(const std::string& path, const std::string& why) {
    failLoad(path, why);
    return nullptr;
}

// Reads one sprite entry; false (and a log line) when it is malformed or outside the image.
bool readSprite(const std::string& path, const std::string& name, const nlohmann::json& j,
                const Image& image, AtlasSprite& out) {
    if (!j.is_object()) return failLoad(path, "sprite \"" + name + "\" is not an object");
    for (const char* key : {"x", "y", "w", "h"}) {
        if (!j.contains(key) || !j[key].is_number_integer()) {
            return failLoad(path, "sprite \"" + name + "\" lacks an integer \"" + key + "\"");
        }
    }
    const int x = j["x"].get<int>(), y = j["y"].get<int>(), w = j["w"].get<int>(), h = j["h"].get<int>();
    // Touching the far edge is allowed: in an image 64 wide, x 48 with w 16 passes and w 17 is
    // refused. Empty sprites are refused too.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > image.width() || y + h > image.height()) {
        return failLoad(path, "sprite \"" + name + "\" lies outside the image");
    }
    // Turns y round to the image's row order: with an image height of 100, y 10 and h 20 give 70.
    out.rect = {x, image.height() - y - h, w, h};
    if (j.contains("border")) {
        const auto& b = j["border"];
        if (!b.is_array() || b.size() != 4) return failLoad(path, "sprite \"" + name + "\" has a bad border");
        for (int i = 0; i < 4; ++i) {
            if (!b[std::size_t(i)].is_number_integer()) return failLoad(path, "sprite \"" + name + "\" has a bad border");
            // Negative border widths are read as 0 rather than refused.
            out.border[i] = std::max(0, b[std::size_t(i)].get<int>());
        }
    }
    return true;
}

// The colour every pixel of `area` has, or none (also for an empty area).
std::optional<Color> solidColour(const Image& image, RectI area) {
    if (area.w <= 0 || area.h <= 0) return std::nullopt;
    // The offset assumes four bytes per pixel, which holds because fromImage converts the image
    // before the search.
    const auto at = [&](int x, int y) { return image.data().data() + (static_cast<std::size_t>(y) * image.width() + x) * 4; };
    const std::uint8_t* first = at(area.x, area.y);
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            if (!std::equal(first, first + 4, at(x, y))) return std::nullopt;
    return Color::fromBytes(first[0], first[1], first[2], first[3]);
}

// Sprites lie inside their image (loading refuses others): their own rectangle bounds the search.
void findSolidMiddle(const Image& image, AtlasSprite& s) {
    // Without a border on some side there is no separate middle, so solidMiddle is left as it was.
    if (!(s.border[0] || s.border[1] || s.border[2] || s.border[3])) return;
    // A texel wider on each side: filtering at the middle's edges reads that far.
    const RectI& r = s.rect;
    // The far ends are exclusive. A sprite at x 20, 10 wide, with side borders of 3 has its middle
    // at 23 to 27, widened here to 22 to 28. Clamping keeps a zero border from reaching into the
    // neighbour. Borders of 6 and 6 give 25 to 25, an empty area with no colour.
    const int x0 = std::max(r.x + s.border[0] - 1, r.x), y0 = std::max(r.y + s.border[1] - 1, r.y);
    const int x1 = std::min(r.x + r.w - s.border[2] + 1, r.x + r.w), y1 = std::min(r.y + r.h - s.border[3] + 1, r.y + r.h);
    s.solidMiddle = solidColour(image, {x0, y0, x1 - x0, y1 - y0});
}

}  // namespace

Asset<Atlas> Atlas::fromImage(Image image, std::map<std::string, AtlasSprite> sprites) {
    auto atlas = std::make_shared<Atlas>();
    // The conversion has to precede the search below, which reads raw RGBA bytes.
    atlas->image_ = toRgba(std::move(image));
    atlas->sprites_ = std::move(sprites);
    for (auto& [name, sprite] : atlas->sprites_) findSolidMiddle(atlas->image_, sprite);
    atlas->id_ = nextAtlasId();
    return atlas;
}

Asset<Atlas> Atlas::pack(const std::vector<SpriteRecipe>& recipes) {
    struct Painted {
        // Points into the caller's recipes, which stay alive for the whole call.
        const SpriteRecipe* recipe;
        Image image;
    };
    std::vector<Painted> painted;
    std::map<std::string, AtlasSprite> sprites;
    for (const SpriteRecipe& r : recipes) {
        // For a repeated name the first recipe wins; the empty entry added at the end of the loop
        // body marks the name as taken.
        if (sprites.count(r.name)) continue;
        SpritePainter p(r.width, r.height);
        if (r.paint) r.paint(p);
        painted.push_back({&r, p.toImage()});
        sprites[r.name] = {};
    }
    // Tallest first on shelves.
    std::stable_sort(painted.begin(), painted.end(),
                     [](const Painted& a, const Painted& b) { return a.image.height() > b.image.height(); });
    int x = kPad, y = kPad, shelf = 0;
    std::vector<Vec2i> at;
    for (const Painted& p : painted) {
        // With a gap of 2, an image 500 wide at x 2 moves x to 504 and a second moves it to 1006.
        // A third would pass 1024, so it starts a new shelf below the tallest image of the current
        // one.
        if (x + p.image.width() + kPad > kPackWidth) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        at.push_back({x, y});
        x += p.image.width() + kPad;
        shelf = std::max(shelf, p.image.height());
    }
    // The width is fixed and the height follows the last shelf; with no recipes the result is 1024
    // by 4.
    Image image(kPackWidth, std::max(1, y + shelf + kPad), PixelFormat::Rgba32);
    // Positions were recorded after the sort and in the same order, so at[i] belongs to
    // painted[i].
    for (std::size_t i = 0; i < painted.size(); ++i) {
        const SpriteRecipe& r = *painted[i].recipe;
        blit(painted[i].image, image, at[i].x, at[i].y);
        AtlasSprite& s = sprites[r.name];
        s.rect = {at[i].x, at[i].y, painted[i].image.width(), painted[i].image.height()};
        std::copy(std::begin(r.border), std::end(r.border), std::begin(s.border));
    }
    return fromImage(std::move(image), std::move(sprites));
}

Asset<Atlas> Atlas::load(const std::string& descriptionPath) {
    const auto text = files::readAllBytes(descriptionPath);
    if (!text) return refuse(descriptionPath, "cannot be read");
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return refuse(descriptionPath, "is not a JSON object");
    if (!doc.contains("image") || !doc["image"].is_string() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        return refuse(descriptionPath, "needs \"image\" and \"sprites\"");
    }
    // The image name is resolved against the description's folder, not the working directory.
    const auto imagePath = std::filesystem::path(descriptionPath).parent_path() / doc["image"].get<std::string>();
    const auto bytes = files::readAllBytes(imagePath.string());
    std::optional<Image> image = bytes ? Image::decode(*bytes) : std::nullopt;
    if (!image) return refuse(descriptionPath, "image " + imagePath.string() + " cannot be decoded");
    std::map<std::string, AtlasSprite> sprites;
    for (const auto& [name, entry] : doc["sprites"].items()) {
        // sprites[name] creates the entry before it is checked; on failure the whole local map is
        // dropped, and readSprite has already logged why.
        if (!readSprite(descriptionPath, name, entry, *image, sprites[name])) return nullptr;
    }
    return fromImage(std::move(*image), std::move(sprites));
}

// The pointer refers to the atlas's own map, so it must not be used after the atlas is gone. An
// unknown name gives null.
const AtlasSprite* Atlas::sprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> Atlas::spriteNames() const {
    std::vector<std::string> names;
    // The map is ordered by key, so the names come out sorted.
    for (const auto& [name, s] : sprites_) names.push_back(name);
    return names;
}

}  // namespace plat
