// gesto_fixed_string.h: a label that shows a text id and follows language changes.
//
//   GestoFixedString::attach(label, 100);      // shows text 100 now and after each change
//   fixed->SetText(22);                          // owners re-text it the same way
//
// A negative textIndex keeps the label's text; a language change then only sets its font. Labels
// registered in the scene's GestoUILabels are re-texted by it; others only when their owners
// call SetText. Texts and fonts come from gestoTextSource.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_label.h"

class GestoFixedString : public plat::Component {
public:
    // The text id shown; negative: the label keeps its text.
    int textIndex = -1;
    // The label written to; when unset, the label of this component's own node.
    plat::Ref<plat::ui::Label> labelText;

    // Adds a fixed string to the label's node with that text id and shows the text at once.
    static GestoFixedString& attach(plat::ui::Label& label, int textIndex);

    void SetText(int index);
    // The font for `newLanguageType` and, with a text id, the text in the current language (the
    // callers have already made `newLanguageType` current).
    void ChangeLanguage(int newLanguageType);

    void onCreate() override;

    PLAT_FIELDS(GestoFixedString, textIndex, labelText)

private:
    plat::ui::Label* label();
};
