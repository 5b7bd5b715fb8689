/*
 * Shows a short message by fading a panel's alpha. SetText fills the labels, starts the fade-in
 * and arms a timer; onUpdate runs the timer down and starts the fade-out. Both fades are the same
 * coroutine with opposite directions and share one handle, so starting either ends the other.
 */
#include "shell/gesto_toast_message_controller.h"

#include "platform/folders.h"
#include "platform/scene.h"
#include "shell/gesto_fixed_string.h"

PLAT_COMPONENT(gestoToastMessageController, "gestoToastMessageController");

namespace {
constexpr float kFadeInTime = 0.1f;
constexpr float kFadeOutTime = 0.2f;
// Added to the requested seconds: the fade-in's share of the hold.
constexpr float kHoldExtra = 0.1f;

void show(plat::Ref<plat::ui::Sprite>& sprite, bool on) {
    if (plat::ui::Sprite* s = sprite.get()) s->node().setActive(on);
}
void show(plat::Ref<plat::ui::Label>& label, bool on) {
    if (plat::ui::Label* l = label.get()) l->node().setActive(on);
}
}  // namespace

plat::ui::Layout gestoToastMessageController::build(const plat::ui::LayoutOptions& options) {
    plat::ui::Layout layout = plat::ui::Layout::load(plat::app::shippedDataFolder() + "/ui/toast.json", {}, options);
    plat::Node* root = layout.root().get();
    // Without a root node there is nothing to attach to, so the layout goes back without a
    // controller.
    if (!root) return layout;
    gestoToastMessageController& toast = root->attach<gestoToastMessageController>();
    toast.spriteTitleBG = plat::Ref<plat::ui::Sprite>(layout.find<plat::ui::Sprite>("TitleBG"));
    toast.labelTitle = plat::Ref<plat::ui::Label>(layout.find<plat::ui::Label>("Title"));
    toast.labelDesc = plat::Ref<plat::ui::Label>(layout.find<plat::ui::Label>("Desc"));
    // The texts come from the callers; the labels follow language changes for their font only.
    for (plat::ui::Label* l : {toast.labelTitle.get(), toast.labelDesc.get()}) {
        if (l) GestoFixedString::attach(*l, -1);
    }
    return layout;
}

void gestoToastMessageController::onCreate() {
    if (!mainPanel) mainPanel = plat::Ref<plat::ui::Panel>(node().component<plat::ui::Panel>());
}

void gestoToastMessageController::SetText(const std::string& title, const std::string& desc, float seconds) {
    // The fade continues from the panel's present alpha, so it must be zeroed here for a toast
    // that replaces a visible one.
    if (plat::ui::Panel* p = mainPanel.get()) p->setAlpha(0.0f);
    const bool hasTitle = !title.empty();
    show(spriteTitleBG, hasTitle);
    show(labelTitle, hasTitle);
    if (hasTitle) {
        if (plat::ui::Label* l = labelTitle.get()) l->setText(title);
    }
    if (plat::ui::Label* l = labelDesc.get()) l->setText(desc);
    startFade(kFadeInTime, 1.0f);
    // For 2 seconds the timer runs 2.1: about 0.1 fading in, then 2 fully opaque.
    duration = seconds + kHoldExtra;
    bAlive = true;
    dt = 0.0f;
}

void gestoToastMessageController::onUpdate() {
    if (!bAlive) return;
    dt += static_cast<float>(plat::clock::delta());
    if (dt < duration) return;
    startFade(kFadeOutTime, -1.0f);
    // Ends the countdown. If this stayed true with duration at 0, each later frame would restart
    // the fade-out.
    bAlive = false;
    dt = 0.0f;
    duration = 0.0f;
}

void gestoToastMessageController::startFade(float fadeTime, float direction) {
    // Two fades running together would pull the alpha in opposite directions, for example when
    // SetText is called during a fade-out.
    stopRoutine(currentFadeRoutine);
    currentFadeRoutine = startRoutine(fade(fadeTime, direction));
}

plat::Routine gestoToastMessageController::fade(float fadeTime, float direction) {
    // The panel is fetched again after each wait, so the routine ends by itself once the panel is
    // gone.
    while (plat::ui::Panel* p = mainPanel.get()) {
        // A 0.02 s frame changes alpha by 0.2 when fadeTime is 0.1. The last step may overshoot,
        // hence the exact 1 or 0 set below.
        const float alpha = p->alpha() + direction * static_cast<float>(plat::clock::delta()) / fadeTime;
        if (direction > 0.0f && alpha >= 1.0f) {
            p->setAlpha(1.0f);
            co_return;
        }
        if (direction < 0.0f && alpha <= 0.0f) {
            p->setAlpha(0.0f);
            co_return;
        }
        p->setAlpha(alpha);
        co_await plat::nextFrame();
    }
}
