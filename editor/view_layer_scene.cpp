/*
 * Builds the view panel from its layout and connects it in both directions. Clicks reach the
 * manager through handlers registered by name, and the manager receives references to the sliders,
 * labels and check sprites it works with. The handlers must exist before the layout is built,
 * while the references and the fold can only be bound afterwards, from the finished layout.
 */
#include "editor/view_layer_scene.h"

#include "editor/gesto_main_manager.h"
#include "pickers/picker_scene.h"
#include "platform/ui.h"

using namespace plat;

namespace viewlayer {
namespace {

// A name missing from the layout gives an empty reference, which the manager then holds for that
// widget.
template <class T>
Ref<T> found(const ui::Layout& layout, const std::string& name) {
    T* c = layout.find<T>(name);
    return c ? refOf(*c) : Ref<T>{};
}

// An option slider on the slider of that row, with the row's caption and value labels.
Ref<GestoOptionSliderController> optionSlider(const ui::Layout& layout, const std::string& row) {
    // The row name is a prefix: "Fov" leads to FovSlider, FovCaption and FovValue. Without the
    // slider node the row yields an empty reference, and a node of that name has to carry a
    // ui::Slider.
    Node* node = layout.find(row + "Slider").get();
    if (!node) return {};
    GestoOptionSliderController& s = node->attach<GestoOptionSliderController>();
    s.slider = refOf(*node->component<ui::Slider>());
    s.labelCaption = found<ui::Label>(layout, row + "Caption");
    s.labelValue = found<ui::Label>(layout, row + "Value");
    return refOf(s);
}

// The settings panel folds away to its left strip, where the fold button stays; the button's
// arrow points the way the next click moves the panel.
void bindPanelFold(gestoMainManager& m, const ui::Layout& layout) {
    ui::Panel* panel = layout.find<ui::Panel>("ViewPanel");
    const ui::Widget* area = panel ? panel->node().component<ui::Widget>() : nullptr;
    if (!area) return;
    GestoUIClipController& clip = panel->node().attach<GestoUIClipController>();
    clip.rectType = GestoUIClipController::RectType::ePanel;
    clip.panel = refOf(*panel);
    clip.clipType = GestoUIClipController::ClipType::eWidth;
    // With eWidth these two limits are widths: 60 stays visible when folded. The open width is
    // read from the widget here, so the panel must still have its full width at this point.
    clip.minH = 60.0f;
    clip.maxH = static_cast<float>(area->width());
    const Ref<ui::Button> fold = found<ui::Button>(layout, "ViewPanelFold");
    clip.OnOpenedDelegate = [fold] {
        if (ui::Button* b = fold.get()) b->setSprite("icon_arrow_left");
    };
    clip.OnClosedDelegate = [fold] {
        if (ui::Button* b = fold.get()) b->setSprite("icon_arrow_right");
    };
    m.viewPanelClip = refOf(clip);
}

}  // namespace

void buildViewLayer(gestoMainManager& m) {
    if (!m.groupLayer2) return;
    // Wraps a manager method as a click handler. The manager is looked up at each click instead of
    // being captured, so a click after it has gone does nothing.
    const auto on = [](void (gestoMainManager::*call)()) {
        return [call] {
            if (gestoMainManager* manager = gestoMainManager::instance.get()) (manager->*call)();
        };
    };
    const ui::Handlers handlers{{"OnClickCancelCameraMode", on(&gestoMainManager::OnClickCancelCameraMode)},
                                {"OnClickResetFOV_Layer2", on(&gestoMainManager::OnClickResetFOV_Layer2)},
                                {"OnClickResetFOG_Layer2", on(&gestoMainManager::OnClickResetFOG_Layer2)},
                                {"SetToggleFishEYEMode", on(&gestoMainManager::SetToggleFishEYEMode)},
                                {"SetLayer2ToggleShadow", on(&gestoMainManager::SetLayer2ToggleShadow)},
                                {"SetLayer2ToggleAntiAlias", on(&gestoMainManager::SetLayer2ToggleAntiAlias)},
                                {"OnClickViewPanelFold", [] {
                                     gestoMainManager* manager = gestoMainManager::instance.get();
                                     // The clip is fetched at click time because bindPanelFold
                                     // creates it only after this handler has been passed to the
                                     // layout.
                                     if (GestoUIClipController* clip = manager ? manager->viewPanelClip.get() : nullptr) clip->OnClickOpen();
                                 }}};
    const ui::Layout layout = pickers::buildLayout("view_layer.json", handlers, m.groupLayer2);
    // If the layout has no root, the manager's references keep whatever they held before.
    if (!layout.root()) return;
    m.sliderLayer2_FOV = optionSlider(layout, "Fov");
    m.sliderLayer2_FishEYE = optionSlider(layout, "FishEye");
    m.sliderLayer2_ShadowDist = optionSlider(layout, "ShadowDistance");
    m.sliderLayer2_FOG = optionSlider(layout, "Fog");
    // The same two labels also belong to the fish-eye slider's controller; the manager gets its
    // own references to them.
    m.fishEyeLabel = found<ui::Label>(layout, "FishEyeCaption");
    m.fishEyeValue = found<ui::Label>(layout, "FishEyeValue");
    m.SpriteFishEyeToggle = found<ui::Sprite>(layout, "ToggleFishEyeCheck");
    m.SpriteLayer2ShadowToggle = found<ui::Sprite>(layout, "ToggleShadowCheck");
    bindPanelFold(m, layout);
}

}  // namespace viewlayer
