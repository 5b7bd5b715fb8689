// gesto_object_selecter_sub_popup_manager.h: the object context menus (the manager's
// modelSubMenuManager), one menu per kind. onOpenSubMenu shows the menu of a kind for an object
// and hides the undo and redo buttons; onClickCloseSubMenu hides it and shows them again. Menu
// kinds: 0 figure, 1 prop, 2 horse, 3 dragon, 4 vehicle, 5 folder, 6 dinosaur (neither
// ModelCategory nor TouchedModelType). The commands on the menus are the manager's; every entry
// closes the menu after its command.
//
// Opened by the list's menu button (OnClickOpenModelMenu), by a right click or a long press on an
// object in the scene or on its list entry; the menu then opens where the pointer is.
#pragma once

#include "editor/gesto_sub_menu_controller.h"

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/math.h"

class GestoObjectSelecterSubPopupManager : public plat::Component {
public:
    static constexpr int kMenuModel = 0;
    static constexpr int kMenuProp = 1;
    static constexpr int kMenuHorse = 2;
    static constexpr int kMenuDragon = 3;
    static constexpr int kMenuVehicle = 4;
    static constexpr int kMenuFolder = 5;
    static constexpr int kMenuDino = 6;

    plat::Ref<plat::Node> menuForModel;
    plat::Ref<plat::Node> menuForCompleteModel;
    plat::Ref<plat::Node> menuForProp;
    plat::Ref<plat::Node> menuForAnimal;
    plat::Ref<plat::Node> menuForVehicle;
    plat::Ref<plat::Node> menuForDino;
    plat::Ref<plat::Node> menuForGroup;

    void onOpenSubMenu(int type, int uniqueID);
    // The same, with the menu placed at a screen point (right click, long press).
    void OpenAt(int type, int uniqueID, plat::Vec2 screenPx);
    void onClickCloseSubMenu();
    bool isOpenPopup() const;
    // The menu kind of a list category; -1 for none.
    static int MenuTypeOf(int category);

    PLAT_FIELDS(GestoObjectSelecterSubPopupManager, menuForModel, menuForCompleteModel, menuForProp, menuForAnimal,
                menuForVehicle, menuForDino, menuForGroup)

private:
    plat::Node* shownMenu() const;
};
