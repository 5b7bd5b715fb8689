/*
 * Keeps the opened font faces in one table whose index is the face id handed to the rest of the
 * platform. The table only grows, so ids stay valid, and it holds the faces by pointer, so a Face*
 * survives later openings. Each face is opened twice from the same file, once by FreeType and once
 * by HarfBuzz.
 */
#include "platform/text_faces.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"

namespace plat::text {
namespace {

struct Library {
    FT_Library ft = nullptr;
    Library() {
        if (FT_Init_FreeType(&ft) != 0) {
            ft = nullptr;
            log::error("Text", "FreeType did not start");
        }
    }
    ~Library() {
        if (ft) FT_Done_FreeType(ft);  // with every face it opened
    }
};

FT_Library library() {
    static Library lib;
    return lib.ft;
}

std::vector<std::unique_ptr<Face>>& table() {
    static std::vector<std::unique_ptr<Face>> faces;
    return faces;
}

}  // namespace

// The FreeType face is left alone because FT_Done_FreeType frees it. The library is created after
// the table and so is destroyed before it, which means ft is already dangling here at exit.
Face::~Face() {
    for (auto& [size, font] : shapers) hb_font_destroy(font);
    hb_face_destroy(hb);
}

int openFace(const FaceFile& file) {
    auto& faces = table();
    // Paths are compared as text, so two spellings of one path give two faces.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (faces[i]->file.path == file.path && faces[i]->file.index == file.index) return int(i);
    }
    FT_Library lib = library();
    FT_Face ft = nullptr;
    if (!lib || FT_New_Face(lib, file.path.c_str(), file.index, &ft) != 0) {
        log::warning("Text", "cannot open face " + std::to_string(file.index) + " of " + file.path);
        // Failures are not remembered, so the next request tries the file and logs again.
        return -1;
    }
    auto f = std::make_unique<Face>();
    f->file = file;
    f->ft = ft;
    hb_blob_t* blob = hb_blob_create_from_file(file.path.c_str());
    f->hb = hb_face_create(blob, static_cast<unsigned>(file.index));
    // Drops our reference only; the HarfBuzz face holds its own.
    hb_blob_destroy(blob);
    faces.push_back(std::move(f));
    return int(faces.size() - 1);
}

Face* face(int id) {
    auto& faces = table();
    if (id < 0 || id >= int(faces.size())) return nullptr;
    return faces[std::size_t(id)].get();
}

// Creates the font on first use of a size and keeps it in the face, which owns it, so callers must
// not destroy it. Returns nullptr for an unknown id.
hb_font_t* shaper(int id, int pixelSize) {
    Face* f = face(id);
    if (!f) return nullptr;
    auto it = f->shapers.find(pixelSize);
    if (it != f->shapers.end()) return it->second;
    hb_font_t* font = hb_font_create(f->hb);
    // At 16 pixels the scale is 1024 per em, so an advance of half an em comes out as 512, or 8
    // pixels after dividing by 64.
    hb_font_set_scale(font, pixelSize * 64, pixelSize * 64);
    f->shapers.emplace(pixelSize, font);
    return font;
}

bool hasChar(int id, char32_t codePoint) {
    Face* f = face(id);
    // FreeType returns glyph 0 for a character the face does not have.
    return f && FT_Get_Char_Index(f->ft, codePoint) != 0;
}

}  // namespace plat::text
