// gesto_popup_shortcut_help.h: the popup that lists the keyboard shortcuts. The manager shows it
// (F1, the shortcuts button); F1 going down, Escape released or a right click closes it. The keys
// are spent, so the frame that opens or closes it does not undo that.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/ui_layout.h"

class gestoPopupShortcutHelp : public plat::Component {
public:
    // Builds data/ui/shortcut_help.json under options.parent; the layout's root carries the
    // popup, hidden.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    void OnClose();
    void onUpdate() override;

    PLAT_FIELDS(gestoPopupShortcutHelp)
};
