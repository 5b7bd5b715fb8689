// ui_texture_widget.h: a widget that shows a whole texture (previews, thumbnails). None draws
// nothing; disabling the component hides it.
#pragma once

#include "platform/texture.h"
#include "platform/ui_widget.h"

namespace plat::ui {

class TextureWidget : public Widget {
public:
    void setTexture(Asset<Texture> texture) { texture_ = std::move(texture); }
    const Asset<Texture>& texture() const { return texture_; }
    // Size := the texture's pixel size.
    void sizeToTexture();

    void draw(DrawContext& ctx) const override;

    PLAT_UI_WIDGET_FIELDS(TextureWidget, texture_)

private:
    Asset<Texture> texture_;
};

}  // namespace plat::ui
