/*
 * Builds a costume figure's skirt and switches its cloth simulation, dragging and highlight.
 * FindCostumeParts must run first, since ReloadSkirt needs the generator it finds; ReloadSkirt
 * then refreshes the references to the cloth, dragger and picker that the other methods use.
 * Figures without these parts pass through with little or no effect.
 */
#include "figures/gesto_model_controller.h"

#include "figures/cloth_touch.h"
#include "figures/figure_part_services.h"
#include "figures/gesto_drapa_controller.h"
#include "figures/skirt_generator.h"

namespace {

plat::RendererBase* skirtRenderer(const plat::Ref<plat::Node>& skirt) {
    plat::Node* n = skirt.get();
    return n ? n->componentInSubtree<plat::RendererBase>(plat::Include::All) : nullptr;
}

template <class T>
plat::Ref<T> partOf(const plat::Ref<plat::Node>& skirt) {
    plat::Node* n = skirt.get();
    return n ? plat::refOf(n->componentInSubtree<T>(plat::Include::All)) : plat::Ref<T>();
}

}  // namespace

// The four skirt references are replaced together, so none of them still points into the previous
// skirt.
void gestoModelController::ReloadSkirt() {
    SkirtGenerator* generator = mySkirtGenerator.get();
    if (!generator) return;
    const plat::Ref<plat::Node> skirt = generator->GenerateSkirt();
    generator->SetLoadedSkirt(skirt);
    mySkirtObject = skirt;
    mySkirtCloth = partOf<plat::cloth::Cloth>(skirt);
    mySkirtDragger = partOf<plat::cloth::Dragger>(skirt);
    mySkirtPicker = partOf<plat::cloth::Picker>(skirt);
    // A new cloth knows nothing of the figure's switch, so the stored value is applied again.
    ToggleSkirtPhysics(skirtPhysicsOn);
    SetMaterialCostume_Skirt();
}

void gestoModelController::ToggleSkirtPhysics(bool bOn) {
    plat::cloth::Cloth* cloth = mySkirtCloth.get();
    if (!cloth) return;
    skirtPhysicsOn = bOn;
    cloth->setEnabled(bOn);
    const auto& dragMode = figures::partServices().skirtDragModeOn;
    // Dragging needs the physics on, the service installed and its answer true.
    ToggleSkirtDragMode(bOn && dragMode && dragMode());
}

void gestoModelController::ToggleSkirtDragMode(bool bOn) {
    plat::cloth::Dragger* dragger = mySkirtDragger.get();
    plat::cloth::Picker* picker = mySkirtPicker.get();
    if (!dragger || !picker) return;
    // Dragging is refused while the physics is off, whatever the caller asks for.
    const bool on = bOn && skirtPhysicsOn;
    dragger->setEnabled(on);
    picker->setEnabled(on);
}

// Pausing halts the solver and leaves skirtPhysicsOn alone, so resuming does not lose the user's
// choice.
void gestoModelController::PauseSkirtPhysics() {
    if (plat::cloth::Solver* solver = myDrapaSolver.get()) solver->setPaused(true);
    skirtPhysicsPaused = true;
}

void gestoModelController::ResumeSkirtPhysics() {
    if (plat::cloth::Solver* solver = myDrapaSolver.get()) solver->setPaused(false);
    skirtPhysicsPaused = false;
}

bool gestoModelController::isTouchDownSkirt() {
    plat::cloth::Picker* picker = mySkirtPicker.get();
    const plat::cloth::Cloth* cloth = mySkirtCloth.get();
    // An enabled picker means that drag mode is on; otherwise a touch never counts as being on the
    // skirt.
    if (!isCostumeModel || !skirtPhysicsOn || !picker || !cloth || !picker->enabled()) return false;
    return figures::isTouchOnCloth(*picker, *cloth);
}

void gestoModelController::SelectHighlightSkirt(bool isOn) {
    plat::RendererBase* skirt = skirtRenderer(mySkirtObject);
    if (!skirt || skirt->materialCount() == 0) return;
    skirt->slot(0).set("_Color2", isOn ? _colorHightlight : _backupSkirtColor);
}

void gestoModelController::FindCostumeParts() {
    // The solver is looked up before the generator test, so a figure without a skirt generator can
    // still be paused.
    myDrapaSolver = plat::refOf(node().component<plat::cloth::Solver>());
    SkirtGenerator* generator = node().component<SkirtGenerator>();
    if (!generator) return;
    mySkirtGenerator = plat::refOf(generator);
    isCostumeModel = true;
    // The index is checked against the body's slots first; the copy then keeps the source material
    // separate from the one being drawn.
    if (plat::SkinnedRenderer* body = bodyRenderer.get(); body && MaterialArry_Costume >= 0 &&
                                                          static_cast<std::size_t>(MaterialArry_Costume) < body->materialCount())
        mySrc4CH_SSSMaterial = plat::Material::copyOf(body->drawnMaterial(static_cast<std::size_t>(MaterialArry_Costume)));
}

void gestoModelController::RefreshDrapaColliders() {
    for (const plat::Ref<GestoDrapaController>& part : drapaColliders) {
        if (GestoDrapaController* p = part.get()) p->RefreshCollider();
    }
}
