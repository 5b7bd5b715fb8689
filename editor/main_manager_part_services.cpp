// The figure parts' hooks that the manager answers: the scene floor as the hair's collider, the
// scene-wide skirt drag mode, the colour palette, whether a touch is over the interface, and the set-up and colouring
// of held props (the manager's prop components). Each hook asks the current manager, so a hook
// outliving it reads as "none".
#include "editor/gesto_main_manager.h"

#include "figures/figure_part_services.h"
#include "platform/hair.h"

using namespace plat;

namespace {

gestoPropController* propOf(const Node& prop) { return prop.component<gestoPropController>(); }

}  // namespace

void gestoMainManager::FillPartServices() {
    figures::FigurePartServices& services = figures::partServices();
    services.floorCollider = [] {
        const gestoMainManager* m = instance.get();
        const Node* floor = m ? m->floorObject.get() : nullptr;
        return floor ? refOf(floor->component<hair::SpringCollider>()) : Ref<hair::SpringCollider>();
    };
    services.skirtDragModeOn = [] {
        const gestoMainManager* m = instance.get();
        return m && m->skirtDragModeOn;
    };
    services.isTouchUI = [] {
        const gestoMainManager* m = instance.get();
        return m && m->isTouchUI();
    };
    services.isForeArmOnly = [](const Node& prop) {
        const gestoPropController* p = propOf(prop);
        return p && p->isForeArmOnly;
    };
    services.initHandProp = [](Node& prop, const figures::HandPropSetup& setup) {
        if (gestoPropController* p = propOf(prop))
            p->InitHandProp(setup.parentUniqueID, setup.propIndex, setup.handSide, setup.position, setup.rotation,
                            setup.scale, false);
    };
    services.changePropMaterial = [](Node& prop, int colour) {
        if (gestoPropController* p = propOf(prop)) p->ChangeMaterial(colour, false);
    };
    // Hair, glasses and hair accessories take the palette free and held props take, which the
    // colour picker shows.
    services.propMaterial = [](int index) {
        const gestoMainManager* m = instance.get();
        return m ? m->GetPropMaterial(index) : Asset<Material>();
    };
}

void gestoMainManager::ClearPartServices() {
    figures::FigurePartServices& services = figures::partServices();
    services.floorCollider = nullptr;
    services.skirtDragModeOn = nullptr;
    services.isTouchUI = nullptr;
    services.isForeArmOnly = nullptr;
    services.initHandProp = nullptr;
    services.changePropMaterial = nullptr;
    services.propMaterial = nullptr;
}

void gestoMainManager::onDestroyed() {
    // A manager made for the next scene has filled them already.
    if (instance == refOf(this)) ClearPartServices();
}
