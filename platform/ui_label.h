// ui_label.h: a line or lines of UTF-8 text.
//
// Shaped with HarfBuzz (bidi runs by FriBidi: a line whose first strong character is right to left
// is laid out right to left) and drawn from the glyph atlas at the screen's pixel size, so text
// stays crisp on HiDPI screens. '\n' breaks lines. The label's size follows its text.
#pragma once

#include <string>

#include "platform/font.h"
#include "platform/text_layout.h"
#include "platform/ui_widget.h"

namespace plat::ui {

class Label : public Widget {
public:
    Label();
    void setText(std::string utf8);
    const std::string& text() const { return text_; }
    // None: Noto (Japanese CJK face).
    void setFont(Asset<Font> font);
    // UI pixels.
    void setFontSize(int size);
    int fontSize() const { return fontSize_; }
    void setAlignment(TextAlign align);

    // The shaped text at the canvas' current scale (screen pixels), laid out again when needed.
    const TextLayout& layout() const;
    void draw(DrawContext& ctx) const override;

    void onCreate() override;

    PLAT_UI_WIDGET_FIELDS(Label, text_, font_, fontSize_, align_)

private:
    void refit();
    int pixelSize() const;

    std::string text_;
    Asset<Font> font_;
    int fontSize_ = 15;
    TextAlign align_ = TextAlign::Start;

    mutable TextLayout layout_;
    mutable int laidOutPixelSize_ = -1;
};

}  // namespace plat::ui
