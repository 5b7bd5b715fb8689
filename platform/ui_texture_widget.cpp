/*
 * Draws the texture over the widget's rectangle in its colour. A new texture keeps the old size
 * until sizeToTexture is called.
 */
#include "platform/ui_texture_widget.h"

#include "platform/scene.h"
#include "platform/ui_draw_list.h"

namespace plat::ui {

PLAT_COMPONENT(TextureWidget, "ui.TextureWidget");

void TextureWidget::sizeToTexture() {
    if (texture_) setSize(texture_->image().width(), texture_->image().height());
}

void TextureWidget::draw(DrawContext& ctx) const {
    if (texture_) ctx.texture(texture_, rect(), color_);
}

}  // namespace plat::ui
