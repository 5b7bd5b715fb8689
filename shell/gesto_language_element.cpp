/*
 * Builds one language button from its layout file and passes its clicks, with its language value,
 * to the menu that owns it. The menu in turn calls SetSelect to show or hide the mark.
 */
#include "shell/gesto_language_element.h"

#include "platform/folders.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "shell/gesto_language_menu.h"

#include <memory>

PLAT_COMPONENT(GestoLanguageElement, "GestoLanguageElement");

plat::ui::Layout GestoLanguageElement::build(int language, plat::Ref<plat::Component> menu,
                                             const plat::ui::LayoutOptions& options) {
    // The button's handler needs the element, which exists only once the tree is built.
    auto self = std::make_shared<plat::Ref<GestoLanguageElement>>();
    // The handler shares the reference that is filled after attach. While it is empty, or once the
    // element is gone, a click does nothing.
    const plat::ui::Handlers handlers = {{"OnClickThis", [self] {
                                              if (GestoLanguageElement* e = self->get()) e->OnClickThis();
                                          }}};
    plat::ui::Layout layout =
        plat::ui::Layout::load(plat::app::shippedDataFolder() + "/ui/language_button.json", handlers, options);
    plat::Node* root = layout.root().get();
    // A failed load still returns the layout, so the caller can read its problems.
    if (!root) return layout;
    GestoLanguageElement& element = root->attach<GestoLanguageElement>();
    *self = plat::refOf(element);
    element.myParent = menu;
    element.myIndex = language;
    element.spriteSelector = plat::Ref<plat::ui::Sprite>(layout.find<plat::ui::Sprite>("Selector"));
    element.SetSelect(false);
    return layout;
}

void GestoLanguageElement::OnClickThis() {
    if (!myParent) return;
    // Component and gestoLanguageMenu are unrelated types, so only a dynamic_cast can cross from
    // one to the other.
    if (auto* menu = dynamic_cast<gestoLanguageMenu*>(myParent.get())) {
        menu->OnClickSetLanguage(myIndex);
    } else {
        plat::log::error("GestoLanguageElement: the parent does not take language changes");
    }
}

void GestoLanguageElement::SetSelect(bool isOn) {
    if (plat::ui::Sprite* mark = spriteSelector.get()) mark->node().setActive(isOn);
}
