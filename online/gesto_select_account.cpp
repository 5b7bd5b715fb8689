/*
 * Builds a hidden popup from a JSON layout, wires its buttons to one component and passes each
 * choice on. build fills the button list and the texts once; OpenAccountPopup then decides at each
 * opening which buttons show and where the popup stands. A sign-in choice goes through StartLogin
 * to the account manager, a backup or restore choice to the host. build sets neither
 * accountManager nor host, so both must be filled in before a click can do more than close the
 * popup.
 */
#include "online/gesto_select_account.h"

#include "online/gesto_packet_manager.h"
#include "online/gesto_user_account_manager.h"
#include "platform/folders.h"
#include "platform/input.h"
#include "platform/signin.h"
#include "platform/ui.h"
#include "shell/gesto_fixed_string.h"

#include <memory>

PLAT_COMPONENT(GestoSelectAccount, "GestoSelectAccount");

using namespace plat;

namespace {

// The position in this array is the button's index everywhere: kButtonTexts, available() and
// accountButtons use the same order, so a change to one must be made in all of them.
constexpr const char* kButtonNames[GestoSelectAccount::kButtonCount] = {"AccountGameServices", "AccountFacebook",
                                                                         "AccountGoogle", "AccountApple"};
// The labels of buttons 0 to 3 (button 0 names the game services of a desktop-like system).
constexpr int kButtonTexts[GestoSelectAccount::kButtonCount] = {305, 252, 309, 952};
constexpr int kGameServicesHeight = 70;

void show(const Ref<Node>& n, bool on) {
    if (Node* node = n.get()) node->setActive(on);
}

bool available(int button) {
    switch (button) {
        case 0: return signin::gameServices().isAvailable();
        case 1: return signin::facebook().isAvailable();
        case 2: return signin::google().isAvailable();
        default: return signin::apple().isAvailable();
    }
}

}  // namespace

ui::Layout GestoSelectAccount::build(const ui::LayoutOptions& options) {
    // The handlers must exist before the layout is loaded, but the component only after it. They
    // therefore share this holder, which is empty until the popup is attached; a handler that runs
    // before then does nothing.
    auto self = std::make_shared<Ref<GestoSelectAccount>>();
    const auto call = [self](void (GestoSelectAccount::*method)()) {
        return [self, method] {
            if (GestoSelectAccount* popup = self->get()) (popup->*method)();
        };
    };
    const ui::Handlers handlers = {
        {"Login_Google", call(&GestoSelectAccount::Login_Google)},
        {"Login_FB", call(&GestoSelectAccount::Login_FB)},
        {"Login_GooglePlus", call(&GestoSelectAccount::Login_GooglePlus)},
        {"Login_Apple", call(&GestoSelectAccount::Login_Apple)},
        {"OnClickBackup", call(&GestoSelectAccount::OnClickBackup)},
        {"OnClickRestore", call(&GestoSelectAccount::OnClickRestore)},
        {"CloseAccountPopup", call(&GestoSelectAccount::CloseAccountPopup)},
    };
    ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + "/ui/select_account.json", handlers, options);
    Node* root = layout.root().get();
    if (!root) return layout;
    GestoSelectAccount& popup = root->attach<GestoSelectAccount>();
    *self = refOf(popup);
    popup.myPosition = layout.root();
    popup.startPopupPosition = root->localPosition();
    for (const char* name : kButtonNames) {
        Node* n = layout.find(name).get();
        if (!n) {
            // A button the layout lacks still takes a slot, empty, so that the later buttons keep
            // their index. Without it a missing Facebook button would give Google the Facebook
            // text and availability.
            popup.accountButtons.emplace_back();
            continue;
        }
        GestoStartMenuButton& button = n->attach<GestoStartMenuButton>();
        button.uiButton = Ref<ui::Button>(n->component<ui::Button>());
        // The icon and label are found by name: "AccountFacebook" has "AccountFacebookIcon" and
        // "AccountFacebookLabel".
        button.iconSprite = Ref<ui::Sprite>(layout.find<ui::Sprite>((std::string(name) + "Icon").c_str()));
        button.label = Ref<ui::Label>(layout.find<ui::Label>((std::string(name) + "Label").c_str()));
        popup.accountButtons.push_back(refOf(button));
    }
    popup.backupButton = layout.find("ButtonBackup");
    popup.restoreButton = layout.find("ButtonRestore");
    popup.SettingAccountPopup();
    root->setActive(false);
    return layout;
}

void GestoSelectAccount::SettingAccountPopup() {
    for (int i = 0; i < kButtonCount && i < static_cast<int>(accountButtons.size()); ++i) {
        GestoStartMenuButton* button = accountButtons[static_cast<std::size_t>(i)].get();
        if (!button) continue;
        if (ui::Label* label = button->label.get()) {
            // A label that already has its text component gets a new text id, so calling this
            // again does not attach a second one.
            if (GestoFixedString* fixed = label->node().component<GestoFixedString>()) {
                fixed->SetText(kButtonTexts[i]);
            } else {
                GestoFixedString::attach(*label, kButtonTexts[i]);
            }
        }
        if (i != 0) continue;
        if (ui::Sprite* icon = button->iconSprite.get()) {
            icon->setSprite("Img_GestoUI_Icon_StartingIcon_GameCenter01");
            icon->sizeToSprite();
            const int h = icon->height();
            // Scales to a height of 70 and keeps the proportions. Multiplying first matters in
            // whole numbers: 100 x 150 gives 100 * 70 / 150 = 46 wide, while 70 / 150 first would
            // give 0. The check on h avoids a division by zero.
            if (h > 0) icon->setSize(icon->width() * kGameServicesHeight / h, kGameServicesHeight);
        }
    }
}

void GestoSelectAccount::RefreshButtons() {
    const bool server = GestoPacketManager::isConfigured();
    for (int i = 0; i < static_cast<int>(accountButtons.size()); ++i) {
        if (GestoStartMenuButton* button = accountButtons[static_cast<std::size_t>(i)].get())
            button->node().setActive(server && available(i));
    }
    // The backup buttons depend on the session alone. This runs only when the popup opens, so a
    // session gained or lost later shows at the next opening.
    const bool session = !GestoPacketManager::sessionToken.empty();
    show(backupButton, session);
    show(restoreButton, session);
}

void GestoSelectAccount::OpenAccountPopup(int depth, int newConnectingType, int type) {
    isNetworkMode = false;
    if (ui::Panel* panel = node().component<ui::Panel>()) panel->setDepth(depth);
    connectingType = newConnectingType;
    // Type 0 returns the popup to the place it had in the layout; any other type puts it at its
    // parent's origin.
    if (Node* n = myPosition.get()) n->setLocalPosition(type != 0 ? Vec3(0.0f) : startPopupPosition);
    RefreshButtons();
    node().setActive(true);
    for (ui::Widget* w : node().componentsInSubtree<ui::Widget>(Include::All)) w->applyAnchors();
}

void GestoSelectAccount::onUpdate() {
    // isNetworkMode is set once a service is chosen and reset by OpenAccountPopup, so Escape is
    // left alone in between.
    if (!isShown() || isNetworkMode || !input::keyReleased(input::Key::Escape)) return;
    input::consume(input::Key::Escape);
    CloseAccountPopup();
}

void GestoSelectAccount::CloseAccountPopup() { node().setActive(false); }

void GestoSelectAccount::StartLogin(void (GestoUserAccountManager::*login)(int)) {
    isNetworkMode = true;
    // The popup closes before the sign-in starts, because the manager may open its connecting view
    // within the call. connectingType is the value given to OpenAccountPopup.
    CloseAccountPopup();
    if (GestoUserAccountManager* m = accountManager.get()) (m->*login)(connectingType);
}

// Login_Google leads to the device's game services, by way of the accounts permission; the Google
// account sign-in is Login_GooglePlus.
void GestoSelectAccount::Login_Google() { StartLogin(&GestoUserAccountManager::Login_Google); }
void GestoSelectAccount::Login_FB() { StartLogin(&GestoUserAccountManager::Login_FB); }
void GestoSelectAccount::Login_GooglePlus() { StartLogin(&GestoUserAccountManager::Login_GooglePlus); }
void GestoSelectAccount::Login_Apple() { StartLogin(&GestoUserAccountManager::Login_Apple); }

void GestoSelectAccount::OnClickBackup() {
    CloseAccountPopup();
    // With no host, or one that is not a gestoBackupHost, the cast gives null and the click only
    // closes the popup.
    if (auto* h = dynamic_cast<gestoBackupHost*>(host.get())) h->OnClickOpenCloudBackupPopup();
}

void GestoSelectAccount::OnClickRestore() {
    CloseAccountPopup();
    if (auto* h = dynamic_cast<gestoBackupHost*>(host.get())) h->OnClickRestoreCloudBackup();
}
