// gesto_ui_clip_controller.h: a panel or widget that opens and closes by animating its size.
//
//   clip->minH = 60; clip->maxH = 530;       // closed and open size, per control
//   clip->clipType = ClipType::eWidth;
//   clip->OnClickOpen();                     // closed: opens; open: closes
//
// Opening takes (maxH - curH) / (20 maxH) seconds, closing twice as long. A panel's clip grows
// from its left edge (width; the left strip minH wide stays when closed) or about its middle
// (height); a widget gets its width or height set. The size is applied only while opening or
// closing, so a panel starts as the layout draws it.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_panel.h"
#include "platform/ui_widget.h"

#include <functional>

class GestoUIClipController : public plat::Component {
public:
    enum class ClipState { eClosed = 0, eClosing = 1, eOpened = 2, eOpening = 3 };
    enum class ClipType { eAll = 0, eWidth = 1, eHeight = 2 };
    enum class RectType { ePanel = 0, eWidget = 1 };

    plat::Ref<plat::ui::Panel> panel;
    plat::Ref<plat::ui::Widget> widget;
    float curH = 0.0f;
    float minH = 1000.0f;
    float maxH = 1000.0f;
    ClipState curState = ClipState::eClosed;
    RectType rectType = RectType::eWidget;
    ClipType clipType = ClipType::eHeight;
    std::function<void()> OnOpenedDelegate = [] {};
    std::function<void()> OnClosedDelegate = [] {};

    void OnClickOpen();
    void OnClickClose();

    void onStart() override;
    void onUpdate() override;

    PLAT_FIELDS(GestoUIClipController, panel, widget, curH, minH, maxH, curState, rectType, clipType)

private:
    void applySize();
};
