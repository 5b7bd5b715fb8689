/*
 * Looks its sprite up by name at each draw, so a new atlas or name shows without a refresh, while
 * the size changes only when sizeToSprite is called.
 */
#include "platform/ui_sprite.h"

#include "platform/scene.h"
#include "platform/ui_draw_list.h"

namespace plat::ui {

PLAT_COMPONENT(Sprite, "ui.Sprite");

void Sprite::sizeToSprite() {
    const plat::AtlasSprite* s = atlas_ ? atlas_->sprite(spriteName_) : nullptr;
    if (s) setSize(s->rect.w, s->rect.h);
}

// Slider draws its track and fill through this too.
void Sprite::drawSprite(DrawContext& ctx, const std::string& name, const RectF& r, const Color& c) const {
    const plat::AtlasSprite* s = atlas_ ? atlas_->sprite(name) : nullptr;
    if (s) ctx.sprite(atlas_, *s, r, c);
}

void Sprite::draw(DrawContext& ctx) const { drawSprite(ctx, spriteName_, rect(), color_); }

}  // namespace plat::ui
