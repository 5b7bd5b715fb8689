// The object context menus' openers: the list's menu button (OnClickOpenModelMenu) for the
// selected object, and the desktop and touch habits: a right click, or a long press that does not
// move, on an object in the scene selects it and opens its menu at the pointer.
#include "editor/gesto_main_manager.h"

#include "editor/gesto_object_selecter_sub_popup_manager.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"

using namespace plat;

namespace {

constexpr int kPickLayer = 30;
constexpr float kStillPixels = 10.0f;

// The pointer of the press being held: the first touch, else the left mouse button's.
// A long press is a touch gesture: the mouse has its right click, and a held left button is
// the start of a selection or a drag.
std::optional<Vec2> heldTouch() {
    if (input::touchCount() > 0) return input::touch(0).position;
    return std::nullopt;
}

}  // namespace

std::optional<std::pair<ModelCategory, int>> gestoMainManager::ObjectAtPixel(Vec2 px) const {
    const Camera* camera = render::mainCamera();
    if (!camera) return std::nullopt;
    const std::optional<RayHit> hit = physics::castRay(camera->rayThroughPixel(px), kInfinity, layerBit(kPickLayer));
    Node* node = hit ? hit->node.get() : nullptr;
    if (!node) return std::nullopt;
    if (const GestoHighlightController* part = node->component<GestoHighlightController>()) {
        const Node* owner = part->myParent.get();
        if (!owner) return std::nullopt;
        if (const auto* o = owner->component<gestoModelController>()) return std::pair{ModelCategory::eHuman, o->uniqueID};
        if (const auto* o = owner->component<gestoHorseController>()) return std::pair{ModelCategory::eHorse, o->uniqueID};
        if (const auto* o = owner->component<GestoDragonController>()) return std::pair{ModelCategory::eDragon, o->uniqueID};
        if (const auto* o = owner->component<GestoVehicleController>()) return std::pair{ModelCategory::eVehicle, o->uniqueID};
        if (const auto* o = owner->component<GestoDinoController>()) return std::pair{ModelCategory::eDino, o->uniqueID};
        return std::nullopt;
    }
    const gestoPropController* prop = node->component<gestoPropController>();
    if (!prop && node->parent()) prop = node->parent()->component<gestoPropController>();
    if (!prop) return std::nullopt;
    // A held prop's menu is its figure's.
    if (prop->propType != GestoPropsType::global) return std::pair{ModelCategory::eHuman, prop->parentModelUniqueID};
    return std::pair{ModelCategory::eProps, prop->uniqueID};
}

void gestoMainManager::OpenContextMenuFor(ModelCategory category, int uniqueID, Vec2 screenPx) {
    GestoObjectSelecterSubPopupManager* menus = modelSubMenuManager.get();
    if (!menus) return;
    DeselectJoint();
    switch (category) {
        case ModelCategory::eHuman: SetSelectModel(uniqueID, false, true); break;
        case ModelCategory::eProps: SetSelectProp(uniqueID, false, true); break;
        case ModelCategory::eHorse: SetSelectHorse(uniqueID, false, true); break;
        case ModelCategory::eDragon: SetSelectDragon(uniqueID, false, true); break;
        case ModelCategory::eVehicle: SetSelectVehicle(uniqueID, false, true); break;
        case ModelCategory::eDino: SetSelectDino(uniqueID, false, true); break;
        default: return;
    }
    menus->OpenAt(GestoObjectSelecterSubPopupManager::MenuTypeOf(static_cast<int>(category)), uniqueID, screenPx);
}

void gestoMainManager::OnClickOpenModelMenu() {
    GestoObjectSelecterSubPopupManager* menus = modelSubMenuManager.get();
    const GestoUISelectorController* list = myModels_UISelector.get();
    if (!menus || !list) return;
    const int category = list->GetSelectedCategory();
    int id = -1;
    switch (static_cast<ModelCategory>(category)) {
        case ModelCategory::eHuman: id = curSelectedModel ? curSelectedModel->uniqueID : -1; break;
        case ModelCategory::eProps: id = curSelectedProp ? curSelectedProp->uniqueID : -1; break;
        case ModelCategory::eHorse: id = curSelectedHorse ? curSelectedHorse->uniqueID : -1; break;
        case ModelCategory::eDragon: id = curSelectedDragon ? curSelectedDragon->uniqueID : -1; break;
        case ModelCategory::eVehicle: id = curSelectedVehicle ? curSelectedVehicle->uniqueID : -1; break;
        case ModelCategory::eDino: id = curSelectedDino ? curSelectedDino->uniqueID : -1; break;
        case ModelCategory::eFolders: id = curSelectedFolder ? curSelectedFolder->UniqueID : -1; break;
        default: break;
    }
    if (id == -1) return;
    menus->onOpenSubMenu(GestoObjectSelecterSubPopupManager::MenuTypeOf(category), id);
}

void gestoMainManager::UpdateContextMenuGestures() {
    // Right click: pressed and released in one place over the scene.
    if (input::buttonPressed(1)) rightPressAt_ = input::pointer();
    if (input::buttonReleased(1) && rightPressAt_ && length(input::pointer() - *rightPressAt_) < kStillPixels &&
        !ui::isOverUi(input::pointer())) {
        if (const auto object = ObjectAtPixel(input::pointer())) OpenContextMenuFor(object->first, object->second, input::pointer());
    }
    if (input::buttonReleased(1)) rightPressAt_.reset();

    // Long press: held still over the scene for kLongPressSeconds.
    const std::optional<Vec2> held = heldTouch();
    if (!held) {
        longPressAt_.reset();
        return;
    }
    if (!longPressAt_) {
        if (ui::isOverUi(*held)) return;
        longPressAt_ = *held;
        longPressSince_ = clock::realtime();
        return;
    }
    if (length(*held - *longPressAt_) >= kStillPixels) {
        longPressAt_ = Vec2(-1e9f);  // moved: no menu until the next press
        return;
    }
    if (clock::realtime() - longPressSince_ < kLongPressSeconds) return;
    const Vec2 at = *longPressAt_;
    longPressAt_ = Vec2(-1e9f);
    if (const auto object = ObjectAtPixel(at)) {
        OpenContextMenuFor(object->first, object->second, at);
        // The release of this press selects nothing more.
        isTouchLock = true;
    }
}
