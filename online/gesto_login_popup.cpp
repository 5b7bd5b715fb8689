/*
 * Builds the sign-in popup from a layout file and switches it between the guide view and the
 * connecting view, which share one root node. Buttons reach the component through handlers bound
 * by name, and the start menu, account popup, host and cancel action are links set from outside,
 * each of which may be absent. The guide rows are read again on each OpenPopup and dropped on
 * closing.
 */
#include "online/gesto_login_popup.h"

#include "online/gesto_select_account.h"
#include "platform/folders.h"
#include "platform/ui.h"
#include "shell/gesto_string_table.h"
#include "shell/mono_xml_parser.h"

#include <memory>

PLAT_COMPONENT(GestoLoginPopup, "GestoLoginPopup");

using namespace plat;

namespace {

void show(const Ref<Node>& n, bool on) {
    if (Node* node = n.get()) node->setActive(on);
}

}  // namespace

ui::Layout GestoLoginPopup::build(const ui::LayoutOptions& options) {
    // The handlers are needed to load the layout, before the component exists. They share this
    // empty handle, which is filled once the component is attached; a click that finds it empty
    // does nothing.
    auto self = std::make_shared<Ref<GestoLoginPopup>>();
    const auto call = [self](void (GestoLoginPopup::*method)()) {
        return [self, method] {
            if (GestoLoginPopup* popup = self->get()) (popup->*method)();
        };
    };
    const ui::Handlers handlers = {
        {"OpenAccountPopup", call(&GestoLoginPopup::OpenAccountPopup)},
        {"ClosePopup", call(&GestoLoginPopup::ClosePopup)},
        {"OnClickCancel", call(&GestoLoginPopup::OnClickCancel)},
    };
    ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + "/ui/login_popup.json", handlers, options);
    Node* root = layout.root().get();
    if (!root) return layout;
    GestoLoginPopup& popup = root->attach<GestoLoginPopup>();
    *self = refOf(popup);
    popup.descLabel = Ref<ui::Label>(layout.find<ui::Label>("DescLabel"));
    popup.loginPopup = layout.find("LoginView");
    popup.connectingPopup = layout.find("ConnectingView");
    popup.cancelButton = layout.find("ButtonCancel");
    popup.bgWidget = Ref<ui::Widget>(layout.find<ui::Widget>("Dim"));
    root->setActive(false);
    return layout;
}

void GestoLoginPopup::OpenPopup() {
    node().setActive(true);
    show(loginPopup, true);
    show(connectingPopup, false);
    // Must come before the label is set, because GetDescLabel reads the first of these rows.
    xmlLogin = MonoXmlParser::Read<::xmlLogin>(tablePath, false, false);
    if (ui::Widget* bg = bgWidget.get()) bg->applyAnchors();
    if (ui::Label* label = descLabel.get()) label->setText(GetDescLabel());
}

std::string GestoLoginPopup::GetDescLabel() const {
    const auto* h = dynamic_cast<const gestoStartMenuHost*>(host.get());
    const int language = h ? h->CurrentLanguage() : 1;
    // loginColumn picks the member that holds the language's text, and it is read from the first
    // row. Without a usable host, language 1 is taken; without rows, the text is empty.
    return xmlLogin.empty() ? std::string() : xmlLogin[0].*gestoStringTable::loginColumn(language);
}

void GestoLoginPopup::OpenConnecting() {
    node().setActive(true);
    show(loginPopup, false);
    show(connectingPopup, true);
    if (ui::Widget* bg = bgWidget.get()) bg->applyAnchors();
}

bool GestoLoginPopup::isConnecting() const {
    const Node* view = connectingPopup.get();
    // Both tests are needed: Close hides only the root, so the connecting view can stay active by
    // itself beneath a hidden popup.
    return isShown() && view && view->ownActive();
}

void GestoLoginPopup::ShowCancelButton() { show(cancelButton, true); }

void GestoLoginPopup::SetActiveButton() { show(cancelButton, true); }

void GestoLoginPopup::Close() {
    node().setActive(false);
    if (GestoStartMenu* menu = startMenu.get()) menu->Open();
    xmlLogin.clear();
}

// The login sprite is updated after Close has opened the start menu again.
void GestoLoginPopup::ClosePopup() {
    Close();
    if (GestoStartMenu* menu = startMenu.get()) menu->UpdateLoginSprite(true);
}

// Unlike ClosePopup, this leaves the start menu as it is and does not open it.
void GestoLoginPopup::ClosePopupConnectType2() {
    if (GestoStartMenu* menu = startMenu.get()) menu->UpdateLoginSprite(true);
    node().setActive(false);
    xmlLogin.clear();
}

void GestoLoginPopup::OpenAccountPopup() {
    const ui::Panel* panel = node().component<ui::Panel>();
    // Opens 10 above this popup's own panel so that it is drawn over it: depth 20 gives 30, and no
    // panel gives 10.
    if (GestoSelectAccount* select = selectAccountPopup.get()) select->OpenAccountPopup((panel ? panel->depth() : 0) + 10, 1, 1);
}

// Does not close the popup itself; that is left to whoever handles onCancel.
void GestoLoginPopup::OnClickCancel() {
    if (onCancel) onCancel();
}
