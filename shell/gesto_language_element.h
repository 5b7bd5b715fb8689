// gesto_language_element.h: one language button of a language page.
//
//   plat::ui::Layout button = GestoLanguageElement::build(page, 13, menuRef, options);
//   button.find<plat::ui::Label>("Name")->setText("العربية");   // the page names its languages
//
// A click calls myParent's OnClickSetLanguage(myIndex) (myParent implements gestoLanguageMenu);
// without a parent it does nothing. The selection mark starts hidden.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_layout.h"
#include "platform/ui_sprite.h"

class GestoLanguageElement : public plat::Component {
public:
    // The menu controller (a gestoLanguageMenu), or none.
    plat::Ref<plat::Component> myParent;
    // The gestoLanguage value of the button.
    int myIndex = 0;
    // Shown while the button's language is the current one.
    plat::Ref<plat::ui::Sprite> spriteSelector;

    // Builds data/ui/language_button.json under options.parent; the layout's root carries the
    // element. The layout lists its problems (a missing handler or sprite).
    static plat::ui::Layout build(int language, plat::Ref<plat::Component> menu, const plat::ui::LayoutOptions& options);

    void OnClickThis();
    void SetSelect(bool isOn);

    PLAT_FIELDS(GestoLanguageElement, myParent, myIndex, spriteSelector)
};
