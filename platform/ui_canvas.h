// ui_canvas.h: the root of a widget tree; maps UI pixels to screen pixels.
//
// The fitted screen axis spans referenceSize() UI pixels (FitWidth: the width, FitHeight: the
// height), so the interface scales with the window and its drawable (HiDPI) size. The canvas is
// itself a widget as big as the screen, centred on its node, so widgets can anchor to it.
#pragma once

#include "platform/ui_widget.h"

namespace plat::ui {

enum class ScaleMode { FitWidth, FitHeight };

class Canvas : public Widget {
public:
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    ScaleMode scaleMode() const { return scaleMode_; }
    void setReferenceSize(int uiPixels);
    int referenceSize() const { return referenceSize_; }

    // Screen pixels per UI pixel now.
    float scale() const;
    // The screen's drawable size in pixels (the reference size squared when no screen exists).
    Vec2 screenSize() const;
    // Between screen pixels (bottom-left origin) and UI pixels relative to the canvas centre.
    Vec2 screenToUi(Vec2 px) const;
    Vec2 uiToScreen(Vec2 ui) const;
    // Follows the screen: width and height become the screen size in UI pixels.
    void refresh();

    void onCreate() override;
    void onDestroyed() override;

    PLAT_UI_WIDGET_FIELDS(Canvas, scaleMode_, referenceSize_)

private:
    ScaleMode scaleMode_ = ScaleMode::FitHeight;
    int referenceSize_ = 720;
};

}  // namespace plat::ui
