/*
 * Builds the start menu from a layout file and runs its version, account, notice, language, link
 * and mail parts. build wires the buttons through a shared reference, binds the widgets by name
 * and reads the link configuration; it sets no host, so the caller has to, and until then the
 * methods skip the host's part or fall back to guest values. Opening a page first closes the
 * others, and the pages' active flags are the only record of which one is open. onUpdate reads
 * those flags to decide what Escape does, and refits the two halves when the background changes
 * size.
 */
#include "shell/gesto_start_menu.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui_grid.h"
#include "platform/ui_panel.h"
#include "shell/gesto_fixed_string.h"
#include "shell/gesto_text_source.h"

#include <algorithm>
#include <memory>

PLAT_COMPONENT(GestoStartMenuButton, "GestoStartMenuButton");
PLAT_COMPONENT(GestoStartMenu, "GestoStartMenu");

using namespace plat;

namespace {

constexpr const char* kLog = "GestoStartMenu";
constexpr const char* kNoticeKey = "LastestNotice";
// Without a sign-in the account area and the support mail name the guest.
constexpr const char* kGuest = "Guest";
// The provider mark of the account area is this wide, its height following the picture.
constexpr int kProviderMarkWidth = 40;

// data/start_menu_links.json: the six addresses of OpenUrl 6..11 in order, the support address and
// the names of the languages in their own script, by language value.
struct StartMenuConfig {
    std::vector<std::string> links;
    std::string supportMail;
    std::vector<std::string> languageNames;
    PLAT_FIELDS(StartMenuConfig, links, supportMail, languageNames)
};

// A plain address: one '@', letters, digits and . _ - + only, so that nothing of it can change the
// mail link around it.
bool isPlainMailAddress(const std::string& address) {
    // An empty address has no '@', so the count ends the test before front() and back(), which
    // must not be called on an empty string.
    if (std::count(address.begin(), address.end(), '@') != 1 || address.front() == '@' || address.back() == '@') return false;
    // MailAddress puts the address into the link unescaped, so characters such as '?', '&' and '%'
    // have to be refused here.
    return std::all_of(address.begin(), address.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '@' || c == '.' ||
               c == '_' || c == '-' || c == '+';
    });
}

StartMenuConfig readConfig() {
    const std::string path = app::shippedDataFolder() + "/start_menu_links.json";
    const std::optional<Bytes> bytes = files::readAllBytes(path);
    std::optional<StartMenuConfig> config =
        bytes ? json::fromText<StartMenuConfig>(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    // An unreadable file and text that does not parse both arrive here. The default config then
    // goes through the same steps below, so build still gets lists of the full length.
    if (!config) {
        log::error(kLog, path + " could not be read: the menu opens no links");
        config.emplace();
    }
    // Configuration reaches the desktop's opener: only web pages and a plain address are taken.
    config->links.resize(GestoStartMenu::kLastLink - GestoStartMenu::kFirstLink + 1);
    // The list now has 11 - 6 + 1 = 6 entries whatever the file held, and OpenUrl relies on that.
    // A refused link is blanked, not erased, because its position decides which index opens it:
    // erasing the first would move the link of 7 to 6.
    for (std::string& link : config->links) {
        if (!link.empty() && !startsWith(link, "https://")) {
            log::warning(kLog, "a link that is not https is left out: " + link);
            link.clear();
        }
    }
    // An empty address is left as it is without a warning; only one that is present and malformed
    // is logged.
    if (!config->supportMail.empty() && !isPlainMailAddress(config->supportMail)) {
        log::warning(kLog, "the support address is left out: " + config->supportMail);
        config->supportMail.clear();
    }
    // Pads or cuts the list to the language count, so that build can index it by language value
    // without a check. A language without a name in the file gets an empty one.
    config->languageNames.resize(GestoStartMenu::kLanguageCount);
    return *config;
}

// This and the helpers below accept an unbound reference and then do nothing, so a widget missing
// from the layout costs only its own part of the menu.
void show(const Ref<Node>& n, bool on) {
    if (Node* node = n.get()) node->setActive(on);
}

bool shown(const Ref<Node>& n) { return n && n->ownActive(); }

void refreshAnchors(const Ref<ui::Widget>& w) {
    if (ui::Widget* widget = w.get()) widget->applyAnchors();
}

void setLabel(const Ref<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.get()) l->setText(text);
}

// The label's fixed string shows the text id (and follows language changes).
void setFixedText(const Ref<ui::Label>& label, int index) {
    ui::Label* l = label.get();
    if (!l) return;
    // A fixed string already on the label is given the new id, so repeated calls, as from Open, do
    // not attach a second one. The tier label gets its first one here, because build attaches none
    // to it.
    if (GestoFixedString* fixed = l->node().component<GestoFixedString>()) {
        fixed->SetText(index);
    } else {
        GestoFixedString::attach(*l, index);
    }
}

}  // namespace

ui::Layout GestoStartMenu::build(const ui::LayoutOptions& options) {
    // The buttons' handlers need the menu, which exists only once the tree is built.
    auto self = std::make_shared<Ref<GestoStartMenu>>();
    // The handler keeps a share of the holder and looks the menu up at each press. It can
    // therefore be made before the menu exists, and a press does nothing while the reference is
    // empty.
    const auto call = [self](void (GestoStartMenu::*method)()) {
        return [self, method] {
            if (GestoStartMenu* menu = self->get()) (menu->*method)();
        };
    };
    const auto link = [self](int index) {
        return [self, index] {
            if (GestoStartMenu* menu = self->get()) menu->OpenUrl(index);
        };
    };
    const ui::Handlers handlers = {
        {"CloseMenu", call(&GestoStartMenu::CloseMenu)},
        {"OnClickExit", call(&GestoStartMenu::OnClickExit)},
        {"OnClickHelp", call(&GestoStartMenu::OnClickHelp)},
        {"OnClickCommunity", call(&GestoStartMenu::OnClickCommunity)},
        {"OnClickContact", call(&GestoStartMenu::OnClickContact)},
        {"OnClickCredit", call(&GestoStartMenu::OnClickCredit)},
        {"OnClickChangeLanguage", call(&GestoStartMenu::OnClickChangeLanguage)},
        {"OpenNotice", call(&GestoStartMenu::OpenNotice)},
        {"CloseSubPopup", call(&GestoStartMenu::CloseSubPopup)},
        {"SendMailContact", call(&GestoStartMenu::SendMailContact)},
        {"SendMainTranslate", call(&GestoStartMenu::SendMainTranslate)},
        {"OpenAccountPopup", call(&GestoStartMenu::OpenAccountPopup)},
        {"OpenUrl6", link(6)},
        {"OpenUrl7", link(7)},
        {"OpenUrl8", link(8)},
        {"OpenUrl9", link(9)},
        {"OpenUrl10", link(10)},
        {"OpenUrl11", link(11)},
    };
    ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + "/ui/start_menu.json", handlers, options);
    Node* root = layout.root().get();
    // Without a root there is nothing to carry the menu, so the handlers keep an empty reference
    // and the caller gets the layout as loaded.
    if (!root) return layout;
    GestoStartMenu& menu = root->attach<GestoStartMenu>();
    *self = refOf(menu);
    const auto widget = [&layout](const char* name) { return Ref<ui::Widget>(layout.find<ui::Widget>(name)); };
    const auto label = [&layout](const char* name) { return Ref<ui::Label>(layout.find<ui::Label>(name)); };
    const auto sprite = [&layout](const char* name) { return Ref<ui::Sprite>(layout.find<ui::Sprite>(name)); };
    menu.labelMyTier = label("LabelMyTier");
    menu.labelVersionName = label("LabelVersion");
    menu.labelLanguage = label("LabelLanguage");
    menu.logoRect = widget("Logo");
    menu.bgSprite = widget("Background");
    menu.menuRect = widget("MenuRect");
    menu.patternRect = widget("PatternRect");
    menu.subPopup = layout.find("SubPopup");
    menu.depthHelp = layout.find("DepthHelp");
    menu.depthCommunity = layout.find("DepthCommunity");
    menu.depthContact = layout.find("DepthContact");
    menu.depthLanguage = layout.find("DepthLanguage");
    menu.depthCredit = layout.find("DepthCredit");
    menu.depthNotice = layout.find("DepthNotice");
    menu.loginSprite = sprite("LoginSprite");
    menu.loginLabel = label("LoginLabel");
    menu.tokenLabel = label("TokenLabel");
    menu.noticeNewMarkSprite = sprite("NoticeNewMark");
    // The account button shares the menu's own icon and label references; ResetAccountPopup later
    // reaches the provider mark through loginButton, and does nothing if this node is missing.
    if (Node* account = layout.find("ButtonAccount").get()) {
        GestoStartMenuButton& button = account->attach<GestoStartMenuButton>();
        button.uiButton = Ref<ui::Button>(account->component<ui::Button>());
        button.iconSprite = menu.loginSprite;
        button.label = menu.loginLabel;
        button.activityThis = layout.find("LoginActivity");
        menu.loginButton = refOf(button);
    }
    // The account texts are written by the menu; the labels follow language changes for their font.
    for (const Ref<ui::Label>& l : {menu.loginLabel, menu.tokenLabel, menu.labelVersionName, menu.labelLanguage}) {
        if (ui::Label* text = l.get()) GestoFixedString::attach(*text, -1);
    }

    const StartMenuConfig config = readConfig();
    menu.linkTable = config.links;
    menu.supportMail = config.supportMail;
    ui::LayoutOptions buttonOptions = options;
    buttonOptions.parent = layout.find("LanguageGrid");
    for (int language = 0; language < kLanguageCount; ++language) {
        const ui::Layout button = GestoLanguageElement::build(language, refOf(menu), buttonOptions);
        Node* n = button.root().get();
        // A button that did not build is skipped in both lists, so they stay parallel, but a
        // position in them is then no longer the language value. That is why the lookups compare
        // myIndex and not the position.
        if (!n) continue;
        menu.myLanguageButtons.push_back(Ref<GestoLanguageElement>(n->component<GestoLanguageElement>()));
        ui::Label* name = button.find<ui::Label>("Name");
        if (name) {
            name->setText(config.languageNames[static_cast<std::size_t>(language)]);
            // The name keeps its own script whatever the interface language is.
            GestoFixedString::attach(*name, -1);
        }
        // Pushed even when the label is missing, to keep str_lang in step with myLanguageButtons;
        // readers have to test the entry for null.
        menu.str_lang.push_back(Ref<ui::Label>(name));
    }
    // The grid is laid out once, after the loop has added its buttons.
    if (ui::Grid* grid = layout.find<ui::Grid>("LanguageGrid")) grid->layOut();
    // Hides the popup and its pages whatever state the layout file gave them; the root itself
    // stays as it is.
    menu.CloseAll();
    // The menu was created before its mark was bound: the stored notice version shows now.
    menu.RefreshNoticeRead();
    return layout;
}

void GestoStartMenu::onCreate() {
    // With nothing stored the version is -1, which is below curNoticeVersion (6), so the mark
    // shows until the notice is first opened.
    lastestReadNoticeVersion = prefs().readInt(kNoticeKey, -1);
    RefreshNoticeRead();
    setLabel(labelVersionName, hostOf() ? hostOf()->VersionString() : std::string());
}

// The field holds a plain component because the host interface is not one itself. The cast gives
// null both for an unset host and for a component that does not implement the interface, so
// callers test one pointer for both cases.
gestoStartMenuHost* GestoStartMenu::hostOf() const { return dynamic_cast<gestoStartMenuHost*>(host.get()); }

bool GestoStartMenu::isShown() const { return node().ownActive(); }

void GestoStartMenu::Open() {
    gestoStartMenuHost* h = hostOf();
    if (h) h->RefreshDPI();
    node().setActive(true);
    // Written again here because onCreate may have run before the host was set, which leaves the
    // version empty.
    if (h) setLabel(labelVersionName, h->VersionString());
    setFixedText(labelMyTier, kTextTier);
    const int language = h ? h->CurrentLanguage() : 1;
    // Copies the name from the button whose myIndex matches, so the label shows the language in
    // its own script. Without a host, language 1 is taken; with no match the label keeps its text.
    for (std::size_t i = 0; i < myLanguageButtons.size() && i < str_lang.size(); ++i) {
        const GestoLanguageElement* button = myLanguageButtons[i].get();
        const ui::Label* name = str_lang[i].get();
        if (button && name && button->myIndex == language) setLabel(labelLanguage, name->text());
    }
}

void GestoStartMenu::CloseMenu() {
    node().setActive(false);
    gestoStartMenuHost* h = hostOf();
    // Returning before the flag is touched keeps the resume pending: a close without a host does
    // not use up the first close.
    if (!h) return;
    if (bFirstIntoScene) {
        h->ResumeAutoSave();
        bFirstIntoScene = false;
    }
    h->ShowEditingLayer();
}

// Closes without resuming the autosave and leaves bFirstIntoScene as it is, so a later CloseMenu
// can still resume it.
void GestoStartMenu::CloseMenu2() {
    node().setActive(false);
    if (gestoStartMenuHost* h = hostOf()) h->ShowEditingLayer();
}

void GestoStartMenu::OnClickExit() { app::quit(); }

// The text is put together in the language current at the call and does not follow a later change
// by itself, so OnClickSetLanguage has to build it again.
std::string GestoStartMenu::LoginText() const {
    const gestoStartMenuHost* h = hostOf();
    return gestoTextSource::text(kTextAccount) + "\n(ID: " + (h ? h->UserIDString() : std::string(kGuest)) + ")";
}

void GestoStartMenu::UpdateLoginSprite(bool isConnected) {
    setFixedText(labelMyTier, kTextTier);
    if (ui::Sprite* icon = loginSprite.get()) icon->setSprite("Img_GestoUI_Icon_StartingIcon_Certificate01");
    setLabel(loginLabel, LoginText());
    const gestoStartMenuHost* h = hostOf();
    setLabel(tokenLabel, "ID: " + (h ? h->UserIDString() : std::string(kGuest)));
    ResetAccountPopup();
}

void GestoStartMenu::ResetAccountPopup() {
    const GestoStartMenuButton* button = loginButton.get();
    const gestoStartMenuHost* h = hostOf();
    if (!button || !h) return;
    show(button->activityThis, h->isSignedIn());
    const char* provider = nullptr;
    switch (h->SignedInType()) {
        case 0: provider = "Img_GestoUI_Icon_StartingIcon_GameCenter01"; break;
        case 1: provider = "Img_GestoUI_Icon_StartingIcon_Facebook01"; break;
        case 2: provider = "Img_GestoUI_Icon_StartingIcon_GoogleLogin01"; break;
        default: return;
    }
    Node* mark = button->activityThis.get();
    ui::Sprite* sprite = mark ? mark->componentInSubtree<ui::Sprite>(Include::All) : nullptr;
    if (!sprite) return;
    sprite->setSprite(provider);
    // Back to the picture's own size first, since an earlier pass may have left the mark 40 wide
    // and the ratio has to come from the new picture. A 120 x 90 picture becomes 40 x 30, from 90
    // * 40 / 120; multiplying before dividing keeps the integer result from collapsing to 0.
    sprite->sizeToSprite();
    const int width = sprite->width();
    if (width > 0) sprite->setSize(kProviderMarkWidth, sprite->height() * kProviderMarkWidth / width);
}

void GestoStartMenu::OpenAccountPopup() {
    const ui::Panel* panel = node().component<ui::Panel>();
    // The popup is asked for 10 above the menu's panel: depth 20 gives 30, and a root without a
    // panel counts as 0 and gives 10.
    if (gestoStartMenuHost* h = hostOf()) h->OpenAccountPopup((panel ? panel->depth() : 0) + 10);
}

void GestoStartMenu::CloseAll() {
    for (const Ref<Node>& page : {subPopup, depthHelp, depthLanguage, depthCommunity, depthContact, depthCredit, depthNotice})
        show(page, false);
}

void GestoStartMenu::ShowPage(const Ref<Node>& page) {
    // Must come first: CloseAll also hides subPopup, the frame that the next line turns on again.
    CloseAll();
    show(subPopup, true);
    show(page, true);
}

void GestoStartMenu::OnClickHelp() { ShowPage(depthHelp); }
void GestoStartMenu::OnClickCommunity() { ShowPage(depthCommunity); }
void GestoStartMenu::OnClickContact() { ShowPage(depthContact); }
void GestoStartMenu::OnClickCredit() { ShowPage(depthCredit); }

void GestoStartMenu::OnClickChangeLanguage() {
    // The marks are refreshed at each opening, so they follow a language that was changed
    // elsewhere.
    ShowPage(depthLanguage);
    if (const gestoStartMenuHost* h = hostOf()) RefreshLanguageMarks(h->CurrentLanguage());
}

void GestoStartMenu::CloseSubPopup() {
    // The credits are a step below the contact page.
    if (shown(depthCredit)) {
        // subPopup is left alone here because ShowPage has already turned it on for the credits.
        show(depthContact, true);
        show(depthCredit, false);
    } else {
        CloseAll();
    }
}

void GestoStartMenu::OpenNotice() {
    lastestReadNoticeVersion = curNoticeVersion;
    // Stored at once, so the notice counts as read in the next run too, however the page is
    // closed.
    prefs().writeInt(kNoticeKey, lastestReadNoticeVersion);
    RefreshNoticeRead();
    // The notice is shown without subPopup, unlike the pages that go through ShowPage.
    CloseAll();
    show(depthNotice, true);
}

void GestoStartMenu::RefreshNoticeRead() {
    // A stored 5 against the current 6 shows the mark; after OpenNotice both are 6 and it goes.
    // Raising curNoticeVersion brings it back for everyone who read the older notice.
    if (ui::Sprite* mark = noticeNewMarkSprite.get()) mark->node().setActive(lastestReadNoticeVersion < curNoticeVersion);
}

void GestoStartMenu::OnClickSetLanguage(int index) {
    // The change has to come before LoginText, which reads the account text in the language then
    // in force.
    if (gestoStartMenuHost* h = hostOf()) h->ChangeLanguage(index);
    setLabel(loginLabel, LoginText());
    RefreshLanguageMarks(index);
}

void GestoStartMenu::RefreshLanguageMarks(int language) {
    for (std::size_t i = 0; i < myLanguageButtons.size(); ++i) {
        GestoLanguageElement* button = myLanguageButtons[i].get();
        if (!button) continue;
        const bool current = button->myIndex == language;
        button->SetSelect(current);
        // The bound is checked here because the two lists are public and only build keeps them the
        // same length.
        const ui::Label* name = i < str_lang.size() ? str_lang[i].get() : nullptr;
        if (current && name) setLabel(labelLanguage, name->text());
    }
}

void GestoStartMenu::OpenUrl(int index) {
    const bool known = index >= kFirstLink && index <= kLastLink;
    // Index 6 reads entry 0 and index 11 entry 5. build must have filled linkTable, as its length
    // is not checked here; an index outside the range passes an empty string on.
    app::openLink(known ? linkTable[static_cast<std::size_t>(index - kFirstLink)] : std::string());
}

// In a mailto link '+' means a plus sign, not a space, so a '+' left by the escaping is written as
// %20.
std::string GestoStartMenu::MyEscapeURL(const std::string& text) { return replaceAll(escapeUrl(text), "+", "%20"); }

// Subject and body are escaped one by one before joining, so that an '&' inside a text does not
// start a new field of the link. The address goes in as it is, which is why readConfig checks it.
std::string GestoStartMenu::MailAddress(const std::string& address, const std::string& subject, const std::string& body) {
    return "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

void GestoStartMenu::SendMailContact() {
    const gestoStartMenuHost* h = hostOf();
    const std::string version = h ? h->VersionString() : std::string();
    const std::string key = h ? h->UserKey() : std::string();
    // The key is empty when nobody signed in during this run, even if a sign-in is stored; the
    // mail then names the guest.
    app::openLink(MailAddress(supportMail, gestoTextSource::text(kTextMailSubject),
                              format(gestoTextSource::text(kTextMailBody), version, key.empty() ? std::string(kGuest) : key)));
}

void GestoStartMenu::SendMainTranslate() {
    const gestoStartMenuHost* h = hostOf();
    const std::string version = h ? h->VersionString() : std::string();
    app::openLink(MailAddress(supportMail, gestoTextSource::text(kTextTranslateSubject),
                              format(gestoTextSource::text(kTextTranslateBody), version)));
}

void GestoStartMenu::SettingMenuRect() {
    ui::Widget* bg = bgSprite.get();
    ui::Widget* menu = menuRect.get();
    ui::Widget* pattern = patternRect.get();
    if (!bg || !menu || !pattern) return;
    // Width and height are read from the background just below, so its anchors have to be applied
    // first.
    bg->applyAnchors();
    const int w = bg->width();
    const int h = bg->height();
    const auto place = [](ui::Widget& widget, int left, int right, int bottom, int top) {
        const auto set = [&widget](ui::Edge edge, int offset) {
            // Only the offset changes: the target and the relative position are read back from the
            // edge and kept as the layout file set them.
            const ui::Anchor& a = widget.anchor(edge);
            widget.setAnchor(edge, a.target, a.relative, offset);
        };
        set(ui::Edge::Left, left);
        set(ui::Edge::Right, right);
        set(ui::Edge::Bottom, bottom);
        set(ui::Edge::Top, top);
    };
    // Upright, the halves split the height: 720 x 1280 gives the menu left -720 and top 640, the
    // pattern right 720 and bottom -640. Lying, they split the width: 1280 x 720 gives left -640
    // and top 720, then right 640 and bottom -720. A square background takes neither branch and
    // keeps the offsets it had.
    if (w < h) {
        place(*menu, -w, 0, 0, h / 2);
        place(*pattern, 0, w, -(h / 2), 0);
    } else if (h < w) {
        place(*menu, -(w / 2), 0, 0, h);
        place(*pattern, 0, w / 2, -h, 0);
    }
    for (const Ref<ui::Widget>& widget : {menuRect, patternRect, logoRect}) refreshAnchors(widget);
    for (const Ref<ui::Label>& label : {labelMyTier, labelVersionName}) refreshAnchors(Ref<ui::Widget>(label.get()));
    // Despite their names these hold the background's size, which onUpdate compares on each call.
    // They are set last, so a call that returned early for a missing widget is tried again at the
    // next update.
    oldScreenWidth = w;
    oldScreenHeight = h;
}

void GestoStartMenu::onUpdate() {
    // The background follows the canvas; the two halves follow the background when its shape changed.
    if (ui::Widget* bg = bgSprite.get()) {
        bg->applyAnchors();
        if (bg->width() != oldScreenWidth || bg->height() != oldScreenHeight) SettingMenuRect();
    }
    if (!input::keyReleased(input::Key::Escape)) return;
    const gestoStartMenuHost* h = hostOf();
    // Leaves before the key is consumed, so that whatever blocks the menu can still handle this
    // release.
    if (h && h->isStartMenuEscapeBlocked()) return;
    input::consume(input::Key::Escape);
    // From the credits it takes three presses to leave: the first goes back to the contact page,
    // the second closes that, and the third finds no page open and quits.
    if (shown(depthHelp) || shown(depthCommunity) || shown(depthContact) || shown(depthCredit)) {
        CloseSubPopup();
    } else if (shown(depthNotice) || shown(depthLanguage)) {
        CloseSubPopup();
    } else {
        app::quit();
    }
}
