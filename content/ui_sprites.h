// ui_sprites.h: the application's sprite atlas for the interface.
//
// Real art replaces the generated placeholders when data/ui/main.json (an atlas description, see
// platform/atlas.h) and its PNG exist. Until then every sprite is painted in code from the table in
// ui_sprites.cpp: flat, single-colour shapes (white, tinted by the widget) and icons drawn with
// 2-pixel strokes on a 48-pixel grid. To add a generated sprite, add one line to that table.
#pragma once

#include <string>
#include <vector>

#include "platform/atlas.h"
#include "platform/math.h"

namespace content {

// The interface atlas: ui/main.json in the shipped data folder when present and readable, else
// the generated one. Cached after the first call.
plat::Asset<plat::Atlas> uiAtlas();
// The generated placeholder sprites.
const std::vector<plat::SpriteRecipe>& generatedSprites();

// The wing editor's pictures of a dragon wing, "Img_GestoUI_Wing01" to "Img_GestoUI_Wing04", each
// with one of its four finger groups drawn bold (group g in "Img_GestoUI_Wing0{4 - g}"), and where
// joint j (0 base to 2 tip) of group g lies on them, in pixels from the picture's centre.
inline constexpr plat::Vec2 kWingPictureSize{240.0f, 140.0f};
std::string wingPictureName(int group);
plat::Vec2 wingJointPoint(int group, int joint);

}  // namespace content
