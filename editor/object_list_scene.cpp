/*
 * Builds the object list and the per-kind context menus from their layouts and wires them to the
 * manager. Each builder first makes the click handlers, then builds the layout with them, then
 * attaches a controller to the layout's root, fills in its references by widget name and stores it
 * in the manager. Because the handlers exist before the controllers, they find their target at
 * click time and do nothing if it is absent. The template for list entries is registered
 * separately from both builders.
 */
#include "editor/object_list_scene.h"

#include "editor/gesto_main_manager.h"
#include "editor/gesto_object_selecter_sub_popup_manager.h"
#include "editor/gesto_ui_selector_controller.h"
#include "pickers/picker_scene.h"
#include "platform/ui.h"

#include <memory>

using namespace plat;

namespace objectlist {
namespace {

// Widgets are looked up by name and type; a missing one gives an empty reference instead of
// stopping the build, so a renamed widget shows up only as an unset field.
template <class T>
Ref<T> found(const ui::Layout& layout, const std::string& name) {
    T* c = layout.find<T>(name);
    return c ? refOf(*c) : Ref<T>{};
}

// A toggle on the button of that name: its on-mark and step label are the button's children.
Ref<gestoToggleButtonController> toggle(const ui::Layout& layout, const std::string& name) {
    // A layout without this button leaves the toggle reference empty, and no controller is
    // attached.
    Node* button = layout.find(name).get();
    if (!button) return {};
    gestoToggleButtonController& t = button->attach<gestoToggleButtonController>();
    // Both children are optional, but an On child has to carry a sprite and a Step child a label,
    // because the component is dereferenced at once.
    if (Node* on = button->findChild("On")) t.spriteToggleOn = refOf(*on->component<ui::Sprite>());
    if (Node* step = button->findChild("Step")) t.labelStep = refOf(*step->component<ui::Label>());
    return refOf(t);
}

}  // namespace

void registerObjectListTemplates() {
    // The callback fills an entry's references from the entry's own layout, so each name here must
    // match one in object_list_element.json.
    pickers::registerWidgetTemplate(GestoUISelectorController::kElementTemplate, "object_list_element.json",
                                    [](Node& root, const ui::Layout& layout) {
                                        gestoTabElementController& e = root.attach<gestoTabElementController>();
                                        e.myIcon = found<ui::Button>(layout, "ObjectListElement");
                                        e.spritePortrait = found<ui::Sprite>(layout, "Portrait");
                                        e.labelNumber = found<ui::Label>(layout, "Number");
                                        e.toggleOnOffSprite = found<ui::Sprite>(layout, "Check");
                                    });
}

void buildObjectList(gestoMainManager& m, const Ref<Node>& uiRoot) {
    // The handlers need the list, yet the list can be attached only after the layout they are
    // passed to is built. This shared slot breaks the circle: the lambdas copy the pointer to it
    // now, and the slot is filled once the controller exists.
    auto self = std::make_shared<Ref<GestoUISelectorController>>();
    // Wraps a member function of the list as a plain handler; a click while the slot is empty is
    // ignored.
    const auto on = [self](void (GestoUISelectorController::*call)()) {
        return [self, call] {
            if (GestoUISelectorController* list = self->get()) (list->*call)();
        };
    };
    const ui::Handlers handlers{{"OnClickVisibleModel", on(&GestoUISelectorController::OnClickVisibleModel)},
                                {"OnClickModelUnderWear", on(&GestoUISelectorController::OnClickModelUnderWear)},
                                {"OnClickSkirtPhysics", on(&GestoUISelectorController::OnClickSkirtPhysics)},
                                {"OnClickPhysicsHair", on(&GestoUISelectorController::OnClickPhysicsHair)},
                                {"OnClickAnimalEquip", on(&GestoUISelectorController::OnClickAnimalEquip)},
                                {"OnClickEquip1", on(&GestoUISelectorController::OnClickEquip1)},
                                {"OnClickEquip2", on(&GestoUISelectorController::OnClickEquip2)},
                                {"OnClickOpenModelMenu", [] {
                                     // This button goes to the manager, not the list, so it needs
                                     // no slot.
                                     if (gestoMainManager* manager = gestoMainManager::instance.get()) manager->OnClickOpenModelMenu();
                                 }}};
    const ui::Layout layout = pickers::buildLayout("object_list.json", handlers, uiRoot);
    Node* root = layout.root().get();
    // Without a root node the manager's list reference stays as it was.
    if (!root) return;
    GestoUISelectorController& list = root->attach<GestoUISelectorController>();
    *self = refOf(list);
    list.listWindow = layout.find("Window");
    list.myGrid = found<ui::Grid>(layout, "Grid");
    list.mySubGrid = found<ui::Grid>(layout, "SubGrid");
    list.curSelectInfo = layout.find("NameTag");
    list.labelSelectModelName = found<ui::Label>(layout, "NameTagLabel");
    list.spriteNameTagIcon = found<ui::Sprite>(layout, "NameTagIcon");
    list.spriteNameTagColorBackground = found<ui::Sprite>(layout, "NameTagBackground");
    list.spriteBackgroundScrollView = found<ui::Sprite>(layout, "ListBackground");
    list.spriteBackgroundScrollViewSub = found<ui::Sprite>(layout, "SubBackground");
    list.main_scrollViewController = found<ui::ScrollView>(layout, "Scroll");
    list.sub_scrollViewController = found<ui::ScrollView>(layout, "SubScroll");
    list.toggleButtonVisible = toggle(layout, "ToggleVisible");
    list.toggleHairPhysics = toggle(layout, "ToggleHairPhysics");
    list.toggleDressEquip = toggle(layout, "ToggleDress");
    list.toggleEquipAnimals = toggle(layout, "ToggleEquipAnimals");
    list.toggleSkirtPhysics = toggle(layout, "ToggleSkirtPhysics");
    list.toggleEquip = toggle(layout, "ToggleEquip");
    list.toggleEquip2 = toggle(layout, "ToggleEquip2");
    // Handed over last, once the references above have been looked up.
    m.myModels_UISelector = refOf(list);
}

}  // namespace objectlist

namespace objectlist {
namespace {

using Command = void (gestoMainManager::*)();

// The entries of each menu: its handler ("<menu>.<entry>") and the manager's command.
struct MenuEntry {
    const char* handler;
    // A pointer to a member function needs no object, so the table can be constexpr and the
    // manager is supplied at click time.
    Command command;
};

// Handler names go to the layout builder unchanged, so they must agree with those in
// object_menus.json. Kinds often share a command: Dino uses the Animal ones for copy, mirror,
// colour and group, and CompleteModel repeats the Model entries except ChangeModel. Folders have
// their own commands throughout.
constexpr MenuEntry kMenuEntries[] = {
    {"Model.Copy", &gestoMainManager::OnClickModelMenu_CopyPaste},
    {"Model.Delete", &gestoMainManager::OnClickModelMenu_DeleteModel},
    {"Model.Mirror", &gestoMainManager::OnClickModelMenu_Symm},
    {"Model.Reset", &gestoMainManager::OnClickModelMenu_ResetPose},
    {"Model.FindGround", &gestoMainManager::OnClickFindGround},
    {"Model.Colour", &gestoMainManager::OpenColorPopup_Skin},
    {"Model.Group", &gestoMainManager::OnClickGroup_Model},
    {"Model.ChangeModel", &gestoMainManager::OnClickModelMenu_ChangeModel},
    {"CompleteModel.Copy", &gestoMainManager::OnClickModelMenu_CopyPaste},
    {"CompleteModel.Delete", &gestoMainManager::OnClickModelMenu_DeleteModel},
    {"CompleteModel.Mirror", &gestoMainManager::OnClickModelMenu_Symm},
    {"CompleteModel.Reset", &gestoMainManager::OnClickModelMenu_ResetPose},
    {"CompleteModel.FindGround", &gestoMainManager::OnClickFindGround},
    {"CompleteModel.Colour", &gestoMainManager::OpenColorPopup_Skin},
    {"CompleteModel.Group", &gestoMainManager::OnClickGroup_Model},
    {"Prop.Copy", &gestoMainManager::OnClickPropMenu_CopyPaste},
    {"Prop.Delete", &gestoMainManager::OnClickPropMenu_Delete},
    {"Prop.Reset", &gestoMainManager::OnClickPropMenu_Reset},
    {"Prop.FindGround", &gestoMainManager::OnClickFindGround},
    {"Prop.Colour", &gestoMainManager::OpenColorPopup_Prop},
    {"Prop.Group", &gestoMainManager::OnClickGroup_Props},
    {"Animal.Copy", &gestoMainManager::OnClickAnimalMenu_CopyPaste},
    {"Animal.Delete", &gestoMainManager::OnClickDeleteModel},
    {"Animal.Mirror", &gestoMainManager::OnClickAnimalMenu_Symm},
    {"Animal.FindGround", &gestoMainManager::OnClickFindGround},
    {"Animal.Colour", &gestoMainManager::OpenColorPopup_Animal},
    {"Animal.Group", &gestoMainManager::OnClickGroup_Animals},
    {"Vehicle.Copy", &gestoMainManager::OnClickVehicleMenu_CopyPaste},
    {"Vehicle.Delete", &gestoMainManager::OnClickDeleteModel},
    {"Vehicle.FindGround", &gestoMainManager::OnClickFindGround},
    {"Vehicle.Colour", &gestoMainManager::OpenColorPopup_Vehicle},
    {"Vehicle.Group", &gestoMainManager::OnClickGroup_Vehicle},
    {"Dino.Copy", &gestoMainManager::OnClickAnimalMenu_CopyPaste},
    {"Dino.Delete", &gestoMainManager::OnClickDeleteModel},
    {"Dino.Mirror", &gestoMainManager::OnClickAnimalMenu_Symm},
    {"Dino.FindGround", &gestoMainManager::OnClickFindGround},
    {"Dino.Colour", &gestoMainManager::OpenColorPopup_Animal},
    {"Dino.Group", &gestoMainManager::OnClickGroup_Animals},
    {"Folder.Copy", &gestoMainManager::OnClickGroupCopyPaste},
    {"Folder.Delete", &gestoMainManager::OnClickGroupDelete},
    {"Folder.Ungroup", &gestoMainManager::OnClickGroupRealse},
    {"Folder.Reset", &gestoMainManager::OnClickGroupReset},
};

// A menu with its group button (the "<menu>Group" entry, when it has one).
Ref<Node> menu(const ui::Layout& layout, const std::string& prefix) {
    // The prefix selects every name: Prop looks up PropMenu, PropGroup, PropGroupIcon and
    // PropGroupLabel. A missing menu node returns the empty reference and attaches nothing.
    Ref<Node> root = layout.find(prefix + "Menu");
    Node* n = root.get();
    if (!n) return root;
    GestoSubMenuController& group = n->attach<GestoSubMenuController>();
    group.objGroup = layout.find(prefix + "Group");
    group.spriteGroupIcon = found<ui::Sprite>(layout, prefix + "GroupIcon");
    group.labelGroup = found<ui::Label>(layout, prefix + "GroupLabel");
    return root;
}

}  // namespace

void buildObjectMenus(gestoMainManager& m, const Ref<Node>& uiRoot) {
    ui::Handlers handlers;
    for (const MenuEntry& e : kMenuEntries) {
        // The command acts on the selection, which opening the menu made; then the menu closes.
        handlers[e.handler] = [command = e.command] {
            // The manager is fetched on each click, not captured from m, so the handler acts on
            // whichever manager is current.
            gestoMainManager* manager = gestoMainManager::instance.get();
            if (!manager) return;
            (manager->*command)();
            // The menu controller is read from the manager here because it is attached only after
            // the layout has taken the handlers. The menu closes whether or not the command had
            // any effect.
            if (GestoObjectSelecterSubPopupManager* menus = manager->modelSubMenuManager.get()) menus->onClickCloseSubMenu();
        };
    }
    const ui::Layout layout = pickers::buildLayout("object_menus.json", handlers, uiRoot);
    Node* root = layout.root().get();
    if (!root) return;
    GestoObjectSelecterSubPopupManager& menus = root->attach<GestoObjectSelecterSubPopupManager>();
    menus.menuForModel = menu(layout, "Model");
    menus.menuForCompleteModel = menu(layout, "CompleteModel");
    menus.menuForProp = menu(layout, "Prop");
    menus.menuForAnimal = menu(layout, "Animal");
    menus.menuForVehicle = menu(layout, "Vehicle");
    menus.menuForDino = menu(layout, "Dino");
    // The folder menu is stored as a bare node: its entries include no Group command, so it skips
    // menu() and gets no GestoSubMenuController.
    menus.menuForGroup = layout.find("FolderMenu");
    m.modelSubMenuManager = refOf(menus);
}

}  // namespace objectlist
