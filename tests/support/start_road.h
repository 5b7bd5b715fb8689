// start_road.h: the start menu's and the consent popup's widgets, found by their names in
// data/ui/start_menu.json and privacy_popup.json, so that tests press them as a user does.
#pragma once

#include "editor/gesto_main_manager.h"
#include "platform/ui.h"

#include <string>

namespace start_road {

// The first widget at or below the node named `name` under `root`.
inline const plat::ui::Widget* widgetNamed(const plat::Node* root, const std::string& name) {
    if (!root) return nullptr;
    const plat::ui::Widget* found = nullptr;
    const_cast<plat::Node*>(root)->forEachInSubtree(
        [&](plat::Node& n) {
            if (n.name() != name) return plat::Walk::Continue;
            found = n.component<plat::ui::Widget>();
            return plat::Walk::Stop;
        },
        plat::Include::All);
    return found;
}

inline const plat::ui::Widget* menuWidget(const gestoMainManager& m, const std::string& name) {
    const GestoStartMenu* menu = m.startMenu.get();
    return menu ? widgetNamed(&menu->node(), name) : nullptr;
}

// "ToggleBox" or "ButtonAgree" of the consent popup.
inline const plat::ui::Widget* privacyWidget(const gestoMainManager& m, const std::string& name) {
    const GestoPrivacyPolicyPopup* popup = m.privacyPolicyPopup.get();
    return popup ? widgetNamed(&popup->node(), name) : nullptr;
}

inline const plat::ui::Widget* startButton(const gestoMainManager& m) { return menuWidget(m, "ButtonStart"); }

}  // namespace start_road
