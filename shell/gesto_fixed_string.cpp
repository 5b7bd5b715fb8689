/*
 * Writes text and font from gestoTextSource into a label that is looked up on first need and then
 * remembered.
 */
#include "shell/gesto_fixed_string.h"

#include "platform/scene.h"
#include "shell/gesto_text_source.h"

PLAT_COMPONENT(GestoFixedString, "GestoFixedString");

GestoFixedString& GestoFixedString::attach(plat::ui::Label& label, int textIndex) {
    GestoFixedString& fixed = label.node().attach<GestoFixedString>();
    fixed.labelText = plat::refOf(label);
    if (textIndex >= 0) {
        // Index 0 is a valid text id; only negative ids skip the write and leave the label's text
        // alone.
        fixed.SetText(textIndex);
    } else {
        fixed.textIndex = textIndex;
    }
    return fixed;
}

void GestoFixedString::onCreate() {
    if (!labelText) labelText = plat::Ref<plat::ui::Label>(node().component<plat::ui::Label>());
}

plat::ui::Label* GestoFixedString::label() {
    // Tried again at each use while unset, so a label added to the node after onCreate is still
    // found.
    if (!labelText) labelText = plat::Ref<plat::ui::Label>(node().component<plat::ui::Label>());
    return labelText.get();
}

void GestoFixedString::SetText(int index) {
    textIndex = index;
    if (plat::ui::Label* l = label()) l->setText(gestoTextSource::text(index));
}

void GestoFixedString::ChangeLanguage(int newLanguageType) {
    plat::ui::Label* l = label();
    if (!l) return;
    if (gestoTextSource* source = gestoTextSource::instance()) l->setFont(source->GetFont(newLanguageType));
    if (textIndex >= 0) l->setText(gestoTextSource::text(textIndex));
}
