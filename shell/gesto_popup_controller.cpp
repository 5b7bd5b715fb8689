#include "shell/gesto_popup_controller.h"

#include "platform/folders.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "shell/gesto_fixed_string.h"
#include "shell/gesto_popup_receiver.h"
#include "shell/gesto_text_source.h"

#include <memory>

PLAT_COMPONENT(gestoPopupController, "gestoPopupController");

namespace {
constexpr int kTextYes = 100;
constexpr int kTextNo = 101;

void setText(const plat::Ref<plat::ui::Label>& label, const std::string& text) {
    if (plat::ui::Label* l = label.get()) l->setText(text);
}
}  // namespace

plat::ui::Layout gestoPopupController::build(const plat::ui::LayoutOptions& options) {
    // The buttons' handlers need the controller, which exists only once the tree is built.
    auto self = std::make_shared<plat::Ref<gestoPopupController>>();
    const plat::ui::Handlers handlers = {
        {"OnClickYes", [self] { if (gestoPopupController* c = self->get()) c->OnClickYes(); }},
        {"OnClickNo", [self] { if (gestoPopupController* c = self->get()) c->OnClickNo(); }},
    };
    plat::ui::Layout layout =
        plat::ui::Layout::load(plat::app::shippedDataFolder() + "/ui/confirm_popup.json", handlers, options);
    plat::Node* root = layout.root().get();
    if (!root) return layout;
    gestoPopupController& popup = root->attach<gestoPopupController>();
    *self = plat::refOf(popup);
    popup.labelTitle = plat::Ref<plat::ui::Label>(layout.find<plat::ui::Label>("Title"));
    popup.labelDesc = plat::Ref<plat::ui::Label>(layout.find<plat::ui::Label>("Desc"));
    popup.labelYes = plat::Ref<plat::ui::Label>(layout.find<plat::ui::Label>("YesCaption"));
    popup.labelNo = plat::Ref<plat::ui::Label>(layout.find<plat::ui::Label>("NoCaption"));
    // The texts are set on each opening; the labels follow language changes for their font only.
    for (const auto& label : {popup.labelTitle, popup.labelDesc, popup.labelYes, popup.labelNo}) {
        if (plat::ui::Label* l = label.get()) GestoFixedString::attach(*l, -1);
    }
    root->setActive(false);
    return layout;
}

void gestoPopupController::InitPopup(int code, const std::string& title, const std::string& text, int type) {
    node().setActive(true);
    // The screen may have changed size since the popup was laid out: the dimmed background follows.
    for (plat::ui::Widget* w : node().componentsInSubtree<plat::ui::Widget>(plat::Include::All)) w->applyAnchors();
    curIndex = code;
    setText(labelTitle, title);
    setText(labelDesc, text);
    setText(labelYes, gestoTextSource::text(kTextYes));
    setText(labelNo, gestoTextSource::text(kTextNo));
    popupType = type;
}

void gestoPopupController::OnClickYes() {
    hide();
    if (gestoPopupReceiver* r = answerTo("Yes")) r->OnPopupMessageYes(curIndex);
}

void gestoPopupController::OnClickNo() {
    hide();
    if (gestoPopupReceiver* r = answerTo("No")) r->OnPopupMessageNo(curIndex);
}

void gestoPopupController::onUpdate() {
    using plat::input::Key;
    if (plat::input::keyReleased(Key::Escape)) {
        plat::input::consume(Key::Escape);
        OnClickNo();
    } else if (plat::input::keyReleased(Key::Return)) {
        plat::input::consume(Key::Return);
        OnClickYes();
    }
}

void gestoPopupController::hide() { node().setActive(false); }

gestoPopupReceiver* gestoPopupController::answerTo(const char* answer) {
    auto* r = dynamic_cast<gestoPopupReceiver*>(receiver.get());
    if (!r) {
        plat::log::warning(std::string("gestoPopupController: no receiver for the answer ") + answer +
                           " to popup code " + std::to_string(curIndex));
    }
    return r;
}
