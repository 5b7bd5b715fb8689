// font.h: typefaces for UI text.
//
// A Font is an ordered chain of faces; each character is drawn by the first face that has it, so
// one Font covers Latin, Arabic and CJK text at once. Faces are loaded from font files at run time
// (Noto under /usr/share/fonts) and shared by every Font that names the same file and face index.
//
//   Asset<Font> f = Font::noto(CjkVariant::Korean);   // Noto Sans, Arabic, Hebrew, then CJK KR
//   if (!f) ...                                       // no usable face was found (logged once)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/handle.h"

namespace plat {

// Face of the Noto CJK collection used for Han characters (the collection's face index order).
enum class CjkVariant { Japanese = 0, Korean = 1, ChineseSimplified = 2, ChineseTraditional = 3 };

struct FaceFile {
    std::string path;
    int index = 0;  // face index inside a collection (.ttc)
};

// Vertical metrics at one pixel size, in pixels.
struct FontMetrics {
    float ascender = 0.0f;   // above the baseline, positive
    float descender = 0.0f;  // below the baseline, negative
    float lineHeight = 0.0f;
};

class Font {
public:
    // The faces that could be opened, in order; none when not one of them opened.
    static Asset<Font> fromFiles(const std::vector<FaceFile>& faces);
    // Noto Sans, Noto Sans Arabic, Noto Sans Hebrew and Noto Sans CJK (the given variant's face),
    // found under /usr/share/fonts. Cached per variant and weight.
    static Asset<Font> noto(CjkVariant variant = CjkVariant::Japanese, bool bold = false);
    // The Noto chain whose CJK face suits the language: Korean, Japanese, Simplified or
    // Traditional Chinese forms (plain Chinese reads as Simplified); Japanese for the others.
    static CjkVariant cjkVariantFor(app::Language language);
    static Asset<Font> forLanguage(app::Language language, bool bold = false) {
        return noto(cjkVariantFor(language), bold);
    }
    // The path of a font file found by file name under /usr/share/fonts, or "" when absent.
    static std::string findSystemFontFile(const std::string& fileName);

    // Engine-wide face ids (see text_layout.h), primary face first.
    const std::vector<int>& faces() const { return faces_; }
    // The face that draws `codePoint`: `preferred` when it has it, else the first face of the
    // chain that has it, else the primary face (which draws its missing-glyph box).
    int faceFor(char32_t codePoint, int preferred = -1) const;
    // Metrics of the primary face at `pixelSize`.
    FontMetrics metrics(int pixelSize) const;

private:
    std::vector<int> faces_;
};

}  // namespace plat
