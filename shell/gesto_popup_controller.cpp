/*
 * Runs one popup in two modes, told apart by bLockClosePopup. InitPopup clears the flag, and a
 * click or key then hides the popup and sends the code in curIndex to the receiver.
 * InitDLCDownloadPopup sets it, and clicks and the per-frame update go to the download object
 * instead, which works the labels, the bar and the visibility through callbacks. build makes the
 * node tree, attaches the controller to its root and wires the buttons to it.
 */
#include "shell/gesto_popup_controller.h"

#include "platform/folders.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "shell/gesto_fixed_string.h"
#include "shell/gesto_popup_receiver.h"
#include "shell/gesto_text_source.h"

#include <algorithm>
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
    // The lambdas share the pointer rather than a copy of the Ref inside it, so the controller
    // assigned after loading reaches them.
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
    popup.progressTrack = plat::Ref<plat::ui::Sprite>(layout.find<plat::ui::Sprite>("ProgressTrack"));
    popup.progressFill = plat::Ref<plat::ui::Sprite>(layout.find<plat::ui::Sprite>("ProgressFill"));
    // The texts are set on each opening; the labels follow language changes for their font only.
    for (const auto& label : {popup.labelTitle, popup.labelDesc, popup.labelYes, popup.labelNo}) {
        if (plat::ui::Label* l = label.get()) GestoFixedString::attach(*l, -1);
    }
    popup.setProgress(false, 0.0f);
    root->setActive(false);
    return layout;
}

void gestoPopupController::InitPopup(int code, const std::string& title, const std::string& text, int type) {
    bLockClosePopup = false;
    // Puts away the bar that an earlier download question may have left on screen.
    setProgress(false, 0.0f);
    show();
    curIndex = code;
    setText(labelTitle, title);
    setText(labelDesc, text);
    // Download mode can write its own captions to these two labels, so both are set again on each
    // opening.
    setText(labelYes, gestoTextSource::text(kTextYes));
    setText(labelNo, gestoTextSource::text(kTextNo));
    popupType = type;
}

void gestoPopupController::InitDLCDownloadPopup(int packIndex) {
    bLockClosePopup = true;
    // Makes a setter for one label. The inner lambda captures the Ref by value, because it
    // outlives the parameter it was made from.
    const auto text = [this](const plat::Ref<plat::ui::Label>& label) {
        return [label](const std::string& t) { setText(label, t); };
    };
    // Each opening starts with a fresh object, so no state of an earlier download carries over.
    // downloads has to be set before this point, since it is handed over here. The callbacks hold
    // a bare this, which suits a member of the same controller but would dangle in a copy that
    // outlived it.
    download = DLCDownloadPopup(downloads, {.text = [](int id) { return gestoTextSource::text(id); },
                                            .setShown = [this](bool shown) { shown ? show() : hide(); },
                                            .setTitle = text(labelTitle),
                                            .setDesc = text(labelDesc),
                                            .setYes = text(labelYes),
                                            .setNo = text(labelNo),
                                            .setProgress = [this](bool shown, float p) { setProgress(shown, p); },
                                            .onSucceeded = [this] {
                                                if (gestoPopupReceiver* r = answerTo("download")) r->ExcuteReservedAction();
                                            }});
    download.InitDLCDownloadPopup(packIndex);
    // In this mode the code is the pack's index, which answerTo puts in its warning.
    curIndex = packIndex;
}

void gestoPopupController::OnClickYes() {
    // In download mode a click neither hides the popup here nor sends OnPopupMessageYes; closing
    // is left to the download object, through its setShown callback.
    if (bLockClosePopup) {
        download.OnClickYes();
        return;
    }
    hide();
    if (gestoPopupReceiver* r = answerTo("Yes")) r->OnPopupMessageYes(curIndex);
}

void gestoPopupController::OnClickNo() {
    if (bLockClosePopup) {
        download.OnClickNo();
        return;
    }
    hide();
    if (gestoPopupReceiver* r = answerTo("No")) r->OnPopupMessageNo(curIndex);
}

void gestoPopupController::onUpdate() {
    using plat::input::Key;
    // Returns before the key tests below, so in this mode Return and Escape do not reach
    // OnClickYes and OnClickNo from here.
    if (bLockClosePopup) {
        download.update();
        return;
    }
    if (plat::input::keyReleased(Key::Escape)) {
        // Consumed before the call, because the receiver's handler runs inside it and could
        // otherwise see the same key release.
        plat::input::consume(Key::Escape);
        OnClickNo();
    } else if (plat::input::keyReleased(Key::Return)) {
        plat::input::consume(Key::Return);
        OnClickYes();
    }
}

void gestoPopupController::hide() { node().setActive(false); }

void gestoPopupController::show() {
    node().setActive(true);
    // The screen may have changed size since the popup was laid out: the dimmed background follows.
    for (plat::ui::Widget* w : node().componentsInSubtree<plat::ui::Widget>(plat::Include::All)) w->applyAnchors();
}

void gestoPopupController::setProgress(bool shown, float progress) {
    plat::ui::Sprite* track = progressTrack.get();
    plat::ui::Sprite* fill = progressFill.get();
    if (!track || !fill) return;
    track->node().setActive(shown);
    // The fill grows from the track's left end.
    const int width = static_cast<int>(static_cast<float>(track->width()) * std::clamp(progress, 0.0f, 1.0f));
    fill->setWidth(width);
    // Moves the centre of the fill so that the left ends meet: with a track 200 wide and progress
    // 0.25 the width is 50 and the offset (50 - 200) * 0.5 = -75, so the fill covers -100 to -50.
    fill->setLocalPosition({(static_cast<float>(width) - static_cast<float>(track->width())) * 0.5f, 0.0f});
    // The width is cut down to a whole number, so very small progress hides the fill: 0.004 of 200
    // is 0.8, which becomes 0.
    fill->node().setActive(shown && width > 0);
}

// A missing receiver and a component that does not implement gestoPopupReceiver both fail the
// cast, so callers have to test the result.
gestoPopupReceiver* gestoPopupController::answerTo(const char* answer) {
    auto* r = dynamic_cast<gestoPopupReceiver*>(receiver.get());
    if (!r) {
        plat::log::warning(std::string("gestoPopupController: no receiver for the answer ") + answer +
                           " to popup code " + std::to_string(curIndex));
    }
    return r;
}
