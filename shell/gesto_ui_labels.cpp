/*
 * Collects fixed-string labels below a root by recursion and passes language changes on to those
 * still alive.
 */
#include "shell/gesto_ui_labels.h"

PLAT_COMPONENT(GestoUILabels, "GestoUILabels");

void GestoUILabels::onCreate() {
    if (plat::Node* root = rootUI.get()) FindAllChild(*root);
}

// The list is not cleared first, so a second walk over the same nodes registers their labels
// twice.
void GestoUILabels::FindAllChild(plat::Node& parent) {
    for (const plat::Ref<plat::Node>& child : parent.children()) {
        plat::Node* c = child.get();
        if (!c) continue;
        if (GestoFixedString* fixed = c->component<GestoFixedString>()) myAllLabels.push_back(plat::refOf(*fixed));
        FindAllChild(*c);
    }
}

void GestoUILabels::ChangeLanguage(int language) {
    for (const plat::Ref<GestoFixedString>& label : myAllLabels) {
        if (GestoFixedString* l = label.get()) l->ChangeLanguage(language);
    }
}
