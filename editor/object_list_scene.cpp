#include "editor/object_list_scene.h"

#include "editor/gesto_main_manager.h"
#include "editor/gesto_ui_selector_controller.h"
#include "pickers/picker_scene.h"
#include "platform/ui.h"

#include <memory>

using namespace plat;

namespace objectlist {
namespace {

template <class T>
Ref<T> found(const ui::Layout& layout, const std::string& name) {
    T* c = layout.find<T>(name);
    return c ? refOf(*c) : Ref<T>{};
}

// A toggle on the button of that name: its on-mark and step label are the button's children.
Ref<gestoToggleButtonController> toggle(const ui::Layout& layout, const std::string& name) {
    Node* button = layout.find(name).get();
    if (!button) return {};
    gestoToggleButtonController& t = button->attach<gestoToggleButtonController>();
    if (Node* on = button->findChild("On")) t.spriteToggleOn = refOf(*on->component<ui::Sprite>());
    if (Node* step = button->findChild("Step")) t.labelStep = refOf(*step->component<ui::Label>());
    return refOf(t);
}

}  // namespace

void registerObjectListTemplates() {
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
    auto self = std::make_shared<Ref<GestoUISelectorController>>();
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
                                {"OnClickEquip2", on(&GestoUISelectorController::OnClickEquip2)}};
    const ui::Layout layout = pickers::buildLayout("object_list.json", handlers, uiRoot);
    Node* root = layout.root().get();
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
    m.myModels_UISelector = refOf(list);
}

}  // namespace objectlist
