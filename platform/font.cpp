/*
 * Builds chains of face ids and picks a face per character. Font files are located by name, opened
 * through the text layer, and the resulting ids kept in order of preference. Both the file lookup
 * and the finished Noto chains are remembered in function-level maps that live until the program
 * ends and have no lock of their own.
 */
#include "platform/font.h"

#include <filesystem>
#include <map>

#include "platform/log.h"
#include "platform/text_faces.h"

namespace plat {
namespace {

constexpr const char* kSystemFontDir = "/usr/share/fonts";

}  // namespace

Asset<Font> Font::fromFiles(const std::vector<FaceFile>& files) {
    auto font = std::make_shared<Font>();
    for (const FaceFile& f : files) {
        // A negative id means the face did not open; it is skipped, so one bad file does not spoil
        // the chain.
        const int id = text::openFace(f);
        if (id >= 0) font->faces_.push_back(id);
    }
    // Returning null here is what lets faceFor and metrics call front() on a chain built by this
    // function without a check.
    if (font->faces_.empty()) return nullptr;
    return font;
}

std::string Font::findSystemFontFile(const std::string& fileName) {
    // Misses are stored as empty paths too, so the folder tree is walked at most once per name,
    // and a font installed later is not noticed until restart.
    static std::map<std::string, std::string> found;
    if (auto it = found.find(fileName); it != found.end()) return it->second;
    std::string path;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(kSystemFontDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == fileName) {
            path = it->path().string();
            break;
        }
    }
    found.emplace(fileName, path);
    return path;
}

Asset<Font> Font::noto(CjkVariant variant, bool bold) {
    static std::map<std::pair<int, bool>, Asset<Font>> cache;
    const auto key = std::make_pair(int(variant), bold);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const char* weight = bold ? "Bold" : "Regular";
    std::vector<FaceFile> files;
    // The order sets priority: characters found in several faces come from the earliest, so Latin
    // is taken from Noto Sans before the CJK face.
    for (const std::string family : {"NotoSans-", "NotoSansArabic-", "NotoSansHebrew-"}) {
        const std::string path = findSystemFontFile(family + weight + ".ttf");
        if (!path.empty()) files.push_back({path, 0});
    }
    const std::string cjk = findSystemFontFile(std::string("NotoSansCJK-") + weight + ".ttc");
    // The enum value is used directly as the face index in the collection, so its numbering must
    // not change.
    if (!cjk.empty()) files.push_back({cjk, int(variant)});
    Asset<Font> font = fromFiles(files);
    if (!font) log::warning("Text", std::string("no Noto fonts under ") + kSystemFontDir);
    // A null result is cached as well, which limits the warning to once per variant and weight.
    cache.emplace(key, font);
    return font;
}

CjkVariant Font::cjkVariantFor(app::Language language) {
    switch (language) {
        case app::Language::Korean: return CjkVariant::Korean;
        case app::Language::Chinese:
        case app::Language::ChineseSimplified: return CjkVariant::ChineseSimplified;
        case app::Language::ChineseTraditional: return CjkVariant::ChineseTraditional;
        default: return CjkVariant::Japanese;
    }
}

int Font::faceFor(char32_t codePoint, int preferred) const {
    if (preferred >= 0 && text::hasChar(preferred, codePoint)) return preferred;
    for (int id : faces_) {
        if (text::hasChar(id, codePoint)) return id;
    }
    return faces_.front();
}

FontMetrics Font::metrics(int pixelSize) const {
    // HarfBuzz extents are read here as 1/64 pixel. The descender is negative, so subtracting it
    // adds height: ascender 1024, descender -256 and gap 0 give (1024 + 256) / 64 = 20 pixels.
    hb_font_extents_t e{};
    hb_font_get_h_extents(text::shaper(faces_.front(), pixelSize), &e);
    FontMetrics m;
    m.ascender = float(e.ascender) / 64.0f;
    m.descender = float(e.descender) / 64.0f;
    m.lineHeight = float(e.ascender - e.descender + e.line_gap) / 64.0f;
    return m;
}

}  // namespace plat
