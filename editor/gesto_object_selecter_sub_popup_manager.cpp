/*
 * Shows one context menu at a time for an object picked in the editor. The kind of object selects
 * the menu node, and the object's parent folder decides the state of the menu's group controls.
 * Opening first closes whichever menu was up, and placing a menu at the pointer relies on that,
 * since it finds the node again by looking for the active one. The undo group is toggled the
 * opposite way: hidden after opening, visible after closing.
 */
#include "editor/gesto_object_selecter_sub_popup_manager.h"

#include "common/gesto_kinds.h"
#include "editor/gesto_main_manager.h"
#include "platform/ui.h"

#include <algorithm>

PLAT_COMPONENT(GestoObjectSelecterSubPopupManager, "GestoObjectSelecterSubPopupManager");

using namespace plat;

namespace {

// Tests the node's own flag rather than its state in the tree, so a menu under an inactive parent
// is still switched off. An empty reference is ignored.
void hide(const Ref<Node>& menu) {
    if (Node* n = menu.get(); n && n->ownActive()) n->setActive(false);
}

// Gives -1 both for an object outside a folder and for one that was not found, so callers treat
// the two alike.
template <class T>
int folderOf(const Ref<T>& object) {
    const T* o = object.get();
    return o ? o->ParentFolderIndex : -1;
}

}  // namespace

int GestoObjectSelecterSubPopupManager::MenuTypeOf(int category) {
    switch (static_cast<ModelCategory>(category)) {
        case ModelCategory::eHuman: return kMenuModel;
        case ModelCategory::eProps: return kMenuProp;
        case ModelCategory::eHorse: return kMenuHorse;
        case ModelCategory::eDragon: return kMenuDragon;
        case ModelCategory::eVehicle: return kMenuVehicle;
        case ModelCategory::eFolders: return kMenuFolder;
        case ModelCategory::eDino: return kMenuDino;
        default: return -1;
    }
}

void GestoObjectSelecterSubPopupManager::onOpenSubMenu(int type, int uniqueID) {
    // Must run before the undo group is hidden below, because closing makes that group visible
    // again.
    onClickCloseSubMenu();
    gestoMainManager* m = gestoMainManager::instance.get();
    if (!m) return;
    Ref<Node> menu;
    int folder = -1;
    switch (type) {
        case kMenuModel:
            menu = m->isUniqueModel(uniqueID, true) ? menuForCompleteModel : menuForModel;
            folder = folderOf(m->GetModelController(uniqueID));
            break;
        case kMenuProp:
            menu = menuForProp;
            folder = folderOf(m->GetPropController(uniqueID));
            break;
        case kMenuHorse:
            menu = menuForAnimal;
            folder = folderOf(m->GetHorseController(uniqueID));
            break;
        case kMenuDragon:
            menu = menuForAnimal;
            folder = folderOf(m->GetDragonController(uniqueID));
            break;
        case kMenuVehicle:
            menu = menuForVehicle;
            folder = folderOf(m->GetVehicleController(uniqueID));
            break;
        case kMenuFolder: menu = menuForGroup; break;
        case kMenuDino:
            menu = menuForDino;
            folder = folderOf(m->GetDinoController(uniqueID));
            break;
        default: break;
    }
    if (Node* n = menu.get()) {
        n->setActive(true);
        // Folders skip this step; for the rest, a folder index of 0 or above passes true and -1
        // passes false.
        if (type != kMenuFolder) {
            if (GestoSubMenuController* group = n->component<GestoSubMenuController>()) group->SetGroupState(folder != -1);
        }
    }
    m->VisibleUndoGroup(false);
}

void GestoObjectSelecterSubPopupManager::OpenAt(int type, int uniqueID, Vec2 screenPx) {
    onOpenSubMenu(type, uniqueID);
    Node* menu = shownMenu();
    ui::Widget* w = menu ? menu->component<ui::Widget>() : nullptr;
    const ui::Canvas* canvas = w ? w->canvas() : nullptr;
    if (!canvas) return;
    // The menu's top left corner at the pointer, kept on the canvas.
    const ui::RectF bounds = canvas->rect();
    const Vec2 half(w->width() * 0.5f, w->height() * 0.5f);
    // Turns the wanted top left corner into a centre, with y pointing up. For a 200 by 100 menu
    // and a pointer at (0, 0), the centre is (100, -50).
    Vec2 centre = canvas->screenToUi(screenPx) + Vec2(half.x, -half.y);
    centre = glm::clamp(centre, bounds.min + half, bounds.max - half);
    const Node* parent = menu->parent();
    const ui::Widget* parentWidget = parent ? parent->component<ui::Widget>() : nullptr;
    // The clamped centre is in canvas space, so the parent's centre is subtracted to make it
    // local.
    w->setLocalPosition(centre - (parentWidget ? parentWidget->rect().centre() : Vec2(0.0f)));
}

void GestoObjectSelecterSubPopupManager::onClickCloseSubMenu() {
    for (const Ref<Node>* menu : {&menuForModel, &menuForCompleteModel, &menuForProp, &menuForAnimal, &menuForVehicle,
                                  &menuForDino, &menuForGroup}) {
        hide(*menu);
    }
    if (gestoMainManager* m = gestoMainManager::instance.get()) m->VisibleUndoGroup(true);
}

Node* GestoObjectSelecterSubPopupManager::shownMenu() const {
    for (const Ref<Node>* menu : {&menuForModel, &menuForCompleteModel, &menuForProp, &menuForAnimal, &menuForVehicle,
                                  &menuForDino, &menuForGroup}) {
        // A menu below an inactive parent does not count as shown, even if its own flag is set.
        if (Node* n = menu->get(); n && n->activeInTree()) return n;
    }
    return nullptr;
}

bool GestoObjectSelecterSubPopupManager::isOpenPopup() const { return shownMenu() != nullptr; }
