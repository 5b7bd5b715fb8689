// ui_sprites.h: the application's sprite atlas for the interface.
//
// Real art replaces the generated placeholders when data/ui/main.json (an atlas description, see
// platform/atlas.h) and its PNG exist. Until then every sprite is painted in code from the table in
// ui_sprites.cpp: flat, single-colour shapes (white, tinted by the widget) and icons drawn with
// 2-pixel strokes on a 48-pixel grid. To add a generated sprite, add one line to that table.
#pragma once

#include <vector>

#include "platform/atlas.h"

namespace content {

// The interface atlas: ui/main.json in the shipped data folder when present and readable, else
// the generated one. Cached after the first call.
plat::Asset<plat::Atlas> uiAtlas();
// The generated placeholder sprites.
const std::vector<plat::SpriteRecipe>& generatedSprites();

}  // namespace content
