// picker_road.h: the widgets on the road from the lower menu through the add menu and the pickers,
// and the screen pixel at a widget's centre, so that tests click their way as a user does.
#pragma once

#include "editor/gesto_main_manager.h"
#include "platform/image.h"
#include "platform/ui.h"

#include <algorithm>

#include <string>

namespace picker_road {

inline plat::Vec2 centreOf(const plat::ui::Widget& w) {
    const plat::ui::Canvas* canvas = w.canvas();
    return canvas ? canvas->uiToScreen(w.rect().centre()) : plat::Vec2(0.0f);
}

// How far the drawn pixels inside a widget stray from its centre's colour, at most (0-255 per
// channel): a caption, icon or picture drawn there stands out from a plain background.
inline float colourSpread(const plat::Image& shot, const plat::ui::Widget& w) {
    const auto at = [&](plat::Vec2 px) {
        const plat::Color c = shot.pixel(static_cast<int>(px.x), static_cast<int>(px.y));
        return plat::Vec3(c.r, c.g, c.b) * 255.0f;
    };
    const plat::Vec2 c = centreOf(w);
    const plat::Vec3 first = at(c);
    float most = 0.0f;
    for (int dy = -20; dy <= 20; dy += 4)
        for (int dx = -20; dx <= 20; dx += 4) most = std::max(most, glm::distance(first, at(c + plat::Vec2(dx, dy))));
    return most;
}

// The first widget of type T at or below `node`.
template <class T = plat::ui::Button>
const T* widgetIn(const plat::Node* node) {
    return node ? const_cast<plat::Node*>(node)->componentInSubtree<T>(plat::Include::All) : nullptr;
}

inline const plat::ui::Widget* named(const plat::Node* root, const std::string& name) {
    const plat::Node* n = root ? root->findChild(name) : nullptr;
    return widgetIn(n);
}

// The widget of that name anywhere below `root` (the button rows nest their buttons).
inline const plat::ui::Widget* namedBelow(const plat::Node* root, const std::string& name) {
    const plat::ui::Widget* found = nullptr;
    if (!root) return nullptr;
    const_cast<plat::Node*>(root)->forEachInSubtree(
        [&](plat::Node& n) {
            if (n.name() == name) found = n.component<plat::ui::Widget>();
            return found ? plat::Walk::Stop : plat::Walk::Continue;
        },
        plat::Include::All);
    return found;
}

// The lower menu's "Add model" button.
inline const plat::ui::Widget* addModelButton(const gestoMainManager& m) { return namedBelow(m.underMainMenu.get(), "ButtonAddModel"); }
// "AddFigure" or "AddProps" of the add menu.
inline const plat::ui::Widget* addMenuEntry(const gestoMainManager& m, const std::string& name) {
    const gestoAddObjectManager* menu = m.popupAddObject.get();
    return menu ? named(&menu->node(), name) : nullptr;
}
inline const plat::ui::Widget* tabOf(const GestoPickerBase& picker, int index) {
    const GestoTapElementController* tab =
        index >= 0 && index < static_cast<int>(picker.myTapList.size()) ? picker.myTapList[static_cast<std::size_t>(index)].get() : nullptr;
    return tab ? tab->thisButton.get() : nullptr;
}
// The button at `position` of a model picker tab's button list.
inline const plat::ui::Widget* modelButton(const gestoLoadModelPopupController::Buttons& buttons, std::size_t position) {
    return position < buttons.size() && buttons[position] ? widgetIn(&buttons[position]->node()) : nullptr;
}
inline const plat::ui::Widget* propSlot(const GestoMainPropPopupManager& picker, std::size_t position) {
    return position < picker.myPropList.size() && picker.myPropList[position] ? widgetIn(&picker.myPropList[position]->node())
                                                                                : nullptr;
}
inline const plat::ui::Widget* acceptButton(const GestoMainPropPopupManager& picker) {
    const plat::ui::Label* accept = picker.labelAccept.get();
    return accept ? widgetIn(&accept->node()) : nullptr;
}

inline const plat::ui::Widget* poseSlot(const gestoModelPresetLoadPopupManager& picker, std::size_t position) {
    return position < picker.myPoseList.size() && picker.myPoseList[position] ? widgetIn(&picker.myPoseList[position]->node())
                                                                                : nullptr;
}
inline const plat::ui::Widget* posePack(const gestoModelPresetLoadPopupManager& picker, std::size_t position) {
    return position < picker.myCategoryList.size() && picker.myCategoryList[position]
               ? widgetIn(&picker.myCategoryList[position]->node())
               : nullptr;
}
// Portrait k of the starting-pose picker (0 keeps the model's own pose).
inline const plat::ui::Widget* startPortrait(const gestoMainManager& m, std::size_t k) {
    const gestoPopupStartPoseManager* picker = m.StartPoseManager.get();
    return picker && k < picker->myChild.size() && picker->myChild[k] ? widgetIn(&picker->myChild[k]->node()) : nullptr;
}
// The slot at `position` of a picker's slot list.
inline const plat::ui::Widget* slotAt(const std::vector<plat::Ref<GestoUIHandElementConroller>>& slots, std::size_t position) {
    return position < slots.size() && slots[position] ? widgetIn(&slots[position]->node()) : nullptr;
}

}  // namespace picker_road
