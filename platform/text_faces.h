// text_faces.h: the engine-wide table of opened font faces (FreeType for rasterising, HarfBuzz for
// shaping). Internal to platform/: only platform sources include it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <map>

#include "platform/font.h"

namespace plat::text {

// Faces live for the run. The FreeType side is freed with the library at exit.
struct Face {
    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face();

    FaceFile file;
    FT_Face ft = nullptr;
    hb_face_t* hb = nullptr;
    std::map<int, hb_font_t*> shapers;  // by pixel size
};

// Opens (or finds already open) a face; its id, or -1 with one log line when it cannot be read.
int openFace(const FaceFile& file);
// The face with that id, or nullptr.
Face* face(int id);
// A HarfBuzz font of the face scaled so positions come out in 1/64 pixels at `pixelSize`.
hb_font_t* shaper(int id, int pixelSize);
bool hasChar(int id, char32_t codePoint);

}  // namespace plat::text
