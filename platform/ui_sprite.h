// ui_sprite.h: a widget that draws one sprite of an atlas, tinted by its colour and nine-sliced
// when the sprite has a border. No atlas, or a name the atlas lacks, draws nothing (and keeps the
// size). Disabling the component hides it.
#pragma once

#include <string>

#include "platform/atlas.h"
#include "platform/ui_widget.h"

namespace plat::ui {

class Sprite : public Widget {
public:
    void setAtlas(Asset<Atlas> atlas) { atlas_ = std::move(atlas); }
    const Asset<Atlas>& atlas() const { return atlas_; }
    void setSprite(std::string name) { spriteName_ = std::move(name); }
    const std::string& spriteName() const { return spriteName_; }
    // Size := the sprite's pixel size (nothing happens when the sprite is missing).
    void sizeToSprite();

    void draw(DrawContext& ctx) const override;

    PLAT_UI_WIDGET_FIELDS(Sprite, atlas_, spriteName_)

protected:
    // Draws the current sprite (or `name`) over the rectangle in colour `c`.
    void drawSprite(DrawContext& ctx, const std::string& name, const RectF& r, const Color& c) const;

    Asset<Atlas> atlas_;
    std::string spriteName_;
};

}  // namespace plat::ui
