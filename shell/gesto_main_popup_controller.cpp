/*
 * Builds the menu from its layout file, wires buttons, toggles and sliders to one controller, and
 * passes the user's choices on to gestoMainManager. Opening the setup page copies the manager's
 * option data into the controls; their changes come back by id through the two SetChangeOption
 * methods. Slider changes stay in memory until a closing page or menu calls SaveFile_Setup. The
 * manager is looked up at each use, and without one the actions that need it do nothing.
 */
#include "shell/gesto_main_popup_controller.h"

#include "content/data_files.h"
#include "editor/gesto_main_manager.h"
#include "platform/app.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui_button.h"
#include "platform/ui_grid.h"

#include <memory>
#include <optional>

using namespace plat;

PLAT_COMPONENT(gestoMainPopupController, "gestoMainPopupController");

namespace {

constexpr const char* kLayoutFile = "ui/main_menu.json";
constexpr const char* kLinksFile = "app/links.json";
// Sizes the name table and bounds the loop that builds the buttons. A position in the table is
// also the value given to GetFont and stored in curLanguage, so reordering the names would change
// what a saved number means.
constexpr int kLanguageCountShown = 17;
// Nobody can be signed in yet: the account is the guest's.
const std::string kGuest = "Guest";

// The languages by their own names, in gestoLanguage order.
constexpr const char* kLanguageNames[kLanguageCountShown] = {
    "한국어", "English", "日本語", "简体中文", "繁體中文", "Bahasa Indonesia", "Русский", "Deutsch", "Español",
    "Português", "Polski", "Français", "Tiếng Việt", "العربية", "Suomi", "Magyar", "Italiano"};

// The toggles' ids and the sliders' ids, as the controls report them.
enum ToggleId { kShadow = 1, kReverseDrag = 2, kAntiAlias = 3, kUIMode = 4, kGizmoVisible = 6, kSensitive = 10 };
// Toggles and sliders report through separate methods, each with its own switch. An id handed to
// Init needs a case in the matching switch, or its changes fall to the default and are lost.
enum SliderId { kFov = 0, kForce = 1, kAcce = 2, kGizmoScale = 7, kMouse = 8, kWasd = 9 };

// Null when there is no manager; the callers here test for that before using it.
gestoMainManager* manager() { return gestoMainManager::instance.get(); }

// Gives an empty string without a manager, so callers can set a label without a test of their own.
std::string text(int id) {
    const gestoMainManager* m = manager();
    return m ? m->GetXmlString(id) : std::string();
}

// Expects a row with a child "Button" that carries a ui::Button; "Value" below it is optional. If
// the row or the button is missing the result is an empty reference, which InitOptionMenu skips.
Ref<GestoOptionToggleController> attachToggle(const ui::Layout& layout, const std::string& name) {
    Node* row = layout.find(name).get();
    Node* buttonNode = row ? row->findChild("Button") : nullptr;
    ui::Button* button = buttonNode ? buttonNode->component<ui::Button>() : nullptr;
    if (!row || !button) return {};
    GestoOptionToggleController& toggle = row->attach<GestoOptionToggleController>();
    if (Node* value = buttonNode->findChild("Value")) toggle.labelText = Ref<ui::Label>(value->component<ui::Label>());
    // The click holds a reference instead of a pointer, so it does nothing once the toggle is
    // destroyed.
    button->onClick.add([self = refOf(toggle)] {
        if (GestoOptionToggleController* t = self.get()) t->OnClickThis();
    });
    return refOf(toggle);
}

// A missing row gives an empty reference, which InitOptionMenu skips; a missing child leaves just
// that one field unset.
Ref<GestoOptionSliderController> attachSlider(const ui::Layout& layout, const std::string& name, int sliderType) {
    Node* row = layout.find(name).get();
    if (!row) return {};
    const auto part = [row](const char* child) -> Node* { return row->findChild(child); };
    // The menu is built hidden: the slider's creation hook, which listens to the slider, runs
    // when the menu first shows, with these references set.
    GestoOptionSliderController& s = row->attach<GestoOptionSliderController>();
    if (Node* n = part("Caption")) s.labelCaption = Ref<ui::Label>(n->component<ui::Label>());
    if (Node* n = part("Value")) s.labelValue = Ref<ui::Label>(n->component<ui::Label>());
    if (Node* n = part("Slider")) s.slider = Ref<ui::Slider>(n->component<ui::Slider>());
    s.sliderType = sliderType;
    return refOf(s);
}

// A missing file and unreadable JSON both end as empty links with one warning. The contact,
// translate and review clicks test for the empty strings and return early.
gestoMainPopupController::Links readLinks() {
    const std::optional<std::string> json = ::content::readDataFile(kLinksFile);
    std::optional<gestoMainPopupController::Links> links = json ? json::fromText<gestoMainPopupController::Links>(*json) : std::nullopt;
    if (!links) {
        log::warning("MainMenu", std::string(kLinksFile) + " is missing or not JSON: no mail or store links");
        return {};
    }
    return *links;
}

std::vector<std::string> elements(int first, int second) { return {text(first), text(second)}; }

}  // namespace

ui::Layout gestoMainPopupController::build(const ui::LayoutOptions& options) {
    // The layout needs its handlers when it is loaded, but the controller is attached to the
    // loaded root. The handlers therefore share this reference, which is empty until the attach
    // below.
    auto self = std::make_shared<Ref<gestoMainPopupController>>();
    // Turns a member function into a handler that looks the controller up at each click, so a
    // click after its destruction does nothing.
    const auto on = [self](void (gestoMainPopupController::*call)()) {
        return [self, call] {
            if (gestoMainPopupController* c = self->get()) (c->*call)();
        };
    };
    const ui::Handlers handlers{{"OnClickNewProject", on(&gestoMainPopupController::OnClickNewProject)},
                                {"OnClickSetup", on(&gestoMainPopupController::OnClickSetup)},
                                {"OnClickChangeLanguage", on(&gestoMainPopupController::OnClickChangeLanguage)},
                                {"OnClickOpenHelpURL", on(&gestoMainPopupController::OnClickOpenHelpURL)},
                                {"OnClickContact", on(&gestoMainPopupController::OnClickContact)},
                                {"OnClickTranslate", on(&gestoMainPopupController::OnClickTranslate)},
                                {"OnClickReview", on(&gestoMainPopupController::OnClickReview)},
                                {"OnClickExit", on(&gestoMainPopupController::OnClickExit)},
                                {"OnClickCloseMainPopup", on(&gestoMainPopupController::OnClickCloseMainPopup)},
                                {"OnClickCloseSubDepth", on(&gestoMainPopupController::OnClickCloseSubDepth)},
                                {"OnClickOptionDefault", on(&gestoMainPopupController::OnClickOptionDefault)}};
    const std::optional<std::string> json = ::content::readDataFile(kLayoutFile);
    // An unreadable file gives an empty layout without a root, which is returned below before
    // anything is attached.
    ui::Layout layout = json ? ui::Layout::fromText(*json, kLayoutFile, handlers, options) : ui::Layout{};
    Node* root = layout.root().get();
    if (!root) return layout;
    gestoMainPopupController& menu = root->attach<gestoMainPopupController>();
    *self = refOf(menu);
    // Names missing from the layout leave empty references; the methods that use these nodes and
    // labels test each one first.
    menu.depthMain = layout.find("depthMain");
    menu.depthSetup = layout.find("depthSetup");
    menu.depthLanguage = layout.find("depthLanguage");
    menu.GroupLogo = layout.find("GroupLogo");
    menu.labelVersionName = Ref<ui::Label>(layout.find<ui::Label>("labelVersionName"));
    menu.labelMyTier = Ref<ui::Label>(layout.find<ui::Label>("labelMyTier"));
    menu.labelMyID = Ref<ui::Label>(layout.find<ui::Label>("labelMyID"));
    menu.controlShadow = attachToggle(layout, "controlShadow");
    menu.controlReverseDrag = attachToggle(layout, "controlReverseDrag");
    menu.controlUIMode = attachToggle(layout, "controlUIMode");
    menu.controlGizmoVisible = attachToggle(layout, "controlGizmoVisible");
    menu.controlSensitiveContens = attachToggle(layout, "controlSensitiveContens");
    // Field of view, slider strength and gizmo size move in whole steps.
    menu.controlFOV = attachSlider(layout, "controlFOV", GestoOptionSliderController::kIntegerSlider);
    menu.controlSliderForce = attachSlider(layout, "controlSliderForce", GestoOptionSliderController::kIntegerSlider);
    menu.controlSliderAcce = attachSlider(layout, "controlSliderAcce", 0);
    menu.controlSliderGizmoScale = attachSlider(layout, "controlSliderGizmoScale", GestoOptionSliderController::kIntegerSlider);
    menu.controlSliderMouse = attachSlider(layout, "controlSliderMouse", 0);
    menu.controlSliderWASDKeyboard = attachSlider(layout, "controlSliderWASDKeyboard", 0);
    if (ui::Grid* grid = layout.find<ui::Grid>("LanguageGrid")) {
        ui::LayoutOptions buttonOptions = options;
        // Same options as the menu's, except that the buttons are built under the grid.
        buttonOptions.parent = grid->nodeRef();
        for (int language = 0; language < kLanguageCountShown; ++language) {
            const ui::Layout button = GestoLanguageElement::build(language, refOf<Component>(menu), buttonOptions);
            Node* made = button.root().get();
            // A button that fails to build is skipped, so a position in myLanguageButtons need not
            // equal its language. Compare myIndex instead, as MarkLanguage does.
            if (!made) continue;
            if (ui::Label* name = button.find<ui::Label>("Name")) {
                name->setText(kLanguageNames[language]);
                // Each name gets the font of its own language, not the current one, because one
                // font may lack another script's letters.
                if (const gestoMainManager* m = manager()) name->setFont(m->GetFont(language));
            }
            menu.myLanguageButtons.push_back(Ref<GestoLanguageElement>(made->component<GestoLanguageElement>()));
        }
        // Laid out once, after all the buttons have been added.
        grid->layOut();
    }
    menu.links = readLinks();
    return layout;
}

// Activates the given page and deactivates the other two in one pass, which keeps a single page
// showing. An empty reference matches none of them and hides all three.
void gestoMainPopupController::ShowPage(const Ref<Node>& page) {
    for (const Ref<Node>* p : {&depthMain, &depthSetup, &depthLanguage}) {
        if (Node* n = p->get()) n->setActive(n == page.get());
    }
}

void gestoMainPopupController::OpenPopup(int depth) {
    gestoMainManager* m = manager();
    // Undone by OnClickCloseMainPopup, which passes true.
    if (m) m->ShowUnderMainMenu(false);
    node().setActive(true);
    // 0 opens the main page and 1 the setup page; another depth leaves the pages as they were.
    if (depth == 0) ShowPage(depthMain);
    if (depth == 1) ShowPage(depthSetup);
    if (ui::Label* l = labelVersionName.get()) l->setText(gestoMainManager::GetVersionString());
    if (Node* logo = GroupLogo.get()) logo->setActive(true);
    // Looked up at each opening, so the label does not keep a text from an earlier language.
    if (ui::Label* l = labelMyTier.get()) l->setText(text(73));
    if (ui::Label* l = labelMyID.get()) l->setText(format("ID: {0}", kGuest));
}

void gestoMainPopupController::CloseButton() {
    const Node* main = depthMain.get();
    // Tests the page's own flag to tell which level is open: the main page closes the whole menu,
    // a sub-page goes back to the main one.
    if (main && main->ownActive()) {
        OnClickCloseMainPopup();
    } else {
        OnClickCloseSubDepth();
    }
}

void gestoMainPopupController::OnClickCloseMainPopup() {
    gestoMainManager* m = manager();
    if (!m) return;
    m->ShowUnderMainMenu(true);
    m->SaveFile_Setup();
    // This method does not deactivate the menu's node itself. The manager is told last, after the
    // settings are saved.
    m->onClickCloseMainPopup();
}

void gestoMainPopupController::OnClickCloseSubDepth() {
    // Slider changes were only stored in myOptionData, so leaving the sub-page is what writes
    // them. Without a manager the page still changes.
    if (gestoMainManager* m = manager()) m->SaveFile_Setup();
    ShowPage(depthMain);
}

void gestoMainPopupController::OnClickSetup() {
    // The page is shown before its controls are filled, because a slider's creation hook runs when
    // it first becomes visible. Filling them at each visit also picks up options and texts changed
    // since the last one.
    ShowPage(depthSetup);
    InitOptionMenu();
}

void gestoMainPopupController::OnClickChangeLanguage() {
    ShowPage(depthLanguage);
    MarkLanguage();
}

void gestoMainPopupController::MarkLanguage() {
    const gestoMainManager* m = manager();
    // Without a manager -1 matches no button, since their values run from 0 to 16, and all marks
    // are hidden.
    const int current = m ? m->myOptionData.curLanguage : -1;
    for (const Ref<GestoLanguageElement>& button : myLanguageButtons) {
        if (GestoLanguageElement* b = button.get()) b->SetSelect(b->myIndex == current);
    }
}

void gestoMainPopupController::OnClickSetLanguage(int index) {
    gestoMainManager* m = manager();
    if (!m) return;
    // Stored first, so that the refresh, the save and the marks all work from the new language;
    // MarkLanguage reads it back from the option data.
    m->myOptionData.curLanguage = index;
    m->RefreshAllText();
    m->SaveFile_Setup();
    MarkLanguage();
}

void gestoMainPopupController::OnClickNewProject() {
    if (gestoMainManager* m = manager()) m->onClickNewProject();
}

void gestoMainPopupController::OnClickExit() {
    if (gestoMainManager* m = manager()) m->onClickExitApplication();
}

void gestoMainPopupController::OnClickOpenHelpURL() {
    if (gestoMainManager* m = manager()) m->OnClickOpenHelpURL();
}

std::string gestoMainPopupController::MailLink(const std::string& subject, const std::string& body) const {
    // Both parts are escaped so that an "&" or "?" in a translated text cannot start another field
    // of the link. Subject "Hi you" and body "a&b" give "?subject=Hi%20you&body=a%26b".
    return "mailto:" + links.supportMail + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

void gestoMainPopupController::OnClickContact() {
    if (links.supportMail.empty()) return;
    // Text 58 is formatted with two values, the version and the guest's name; the translation
    // mail's text 233 gets the version alone.
    app::openLink(MailLink(text(57), format(text(58), gestoMainManager::GetVersionString(), kGuest)));
}

void gestoMainPopupController::OnClickTranslate() {
    if (links.supportMail.empty()) return;
    app::openLink(MailLink(text(234), format(text(233), gestoMainManager::GetVersionString())));
}

void gestoMainPopupController::OnClickReview() {
    if (links.storePackage.empty()) return;
    // On Android, the market scheme opens the store's page for the package.
    app::openLink("market://details?id=" + links.storePackage);
}

// Gives each control this controller as receiver, its id, its caption and the current value;
// booleans become 0 or 1. It can be called again at any time to show changed options, as
// OnClickOptionDefault does.
void gestoMainPopupController::InitOptionMenu() {
    gestoMainManager* m = manager();
    if (!m) return;
    gestoOptionData& o = m->myOptionData;
    const Ref<Component> self = refOf<Component>(*this);
    if (GestoOptionToggleController* t = controlShadow.get()) t->Init(self, kShadow, text(65), 2, o.bHasShadow ? 1 : 0, elements(64, 63), false);
    if (GestoOptionToggleController* t = controlReverseDrag.get()) {
        t->Init(self, kReverseDrag, text(130), 2, o.bReverseDragMode ? 1 : 0, elements(64, 63), false);
    }
    if (GestoOptionSliderController* s = controlFOV.get()) s->Init(self, kFov, text(66), 25.0f, 60.0f, o.FOV, 0);
    if (GestoOptionSliderController* s = controlSliderForce.get()) s->Init(self, kForce, text(67), 3.0f, 7.0f, o.sliderPower, 0);
    if (GestoOptionSliderController* s = controlSliderAcce.get()) s->Init(self, kAcce, text(68), 1.4f, 2.4f, o.sliderAcce, 0);
    // Replaced in the stored data, not just for display: the test below treats any nonzero mode as
    // 1, so -1 would otherwise show the second choice. The next save writes 0.
    if (o.DPI_Mode == -1) o.DPI_Mode = 0;
    if (GestoOptionToggleController* t = controlUIMode.get()) {
        t->Init(self, kUIMode, text(189), 2, o.DPI_Mode != 0 ? 1 : 0, elements(190, 191), false);
    }
    if (GestoOptionToggleController* t = controlGizmoVisible.get()) {
        t->Init(self, kGizmoVisible, text(486), 2, m->isGizmoGlobalToggle() ? 1 : 0, elements(64, 63), false);
    }
    if (GestoOptionSliderController* s = controlSliderGizmoScale.get()) s->Init(self, kGizmoScale, text(488), 50.0f, 250.0f, o.VexaScale, 0);
    if (GestoOptionToggleController* t = controlSensitiveContens.get()) {
        t->Init(self, kSensitive, text(527), 2, m->isVisibleSensitiveContents() ? 1 : 0, elements(529, 528), false);
    }
    if (GestoOptionSliderController* s = controlSliderMouse.get()) s->Init(self, kMouse, text(490), 0.3f, 5.4f, o.MouseSensitivity, 0);
    if (GestoOptionSliderController* s = controlSliderWASDKeyboard.get()) {
        s->Init(self, kWasd, text(491), 0.3f, 5.4f, o.WASDSensitivity, 0);
    }
}

// Toggles go through the manager's methods instead of writing the option data here. An unknown id
// is ignored.
void gestoMainPopupController::SetChangeOption_Toggle(int id, int value) {
    gestoMainManager* m = manager();
    if (!m) return;
    switch (id) {
        case kShadow: m->ToggleShadow(value != 0); break;
        case kReverseDrag: m->ToggleReverseDrag(value != 0); break;
        case kAntiAlias: m->ToggleAntiAlias(value); break;
        case kUIMode: m->ToggleUIMode(value); break;
        case kGizmoVisible: m->ToggleGizmoGlobal(value == 1); break;
        case kSensitive: m->ToggleSensitiveContents(value == 1); break;
        default: break;
    }
}

// Stores the value at each change without saving to file. Field of view and gizmo size are also
// applied at once, so the user sees them while dragging.
void gestoMainPopupController::SetChangeOption_Slider(int id, float value) {
    gestoMainManager* m = manager();
    if (!m) return;
    gestoOptionData& o = m->myOptionData;
    switch (id) {
        case kFov:
            o.FOV = value;
            // Without a main camera the value is still stored.
            if (Camera* cam = render::mainCamera()) cam->setVerticalFov(value);
            break;
        case kForce: o.sliderPower = value; break;
        case kAcce: o.sliderAcce = value; break;
        case kGizmoScale:
            o.VexaScale = value;
            // The option is a percentage and the panel takes a factor: 50 to 250 on the slider
            // becomes 0.5 to 2.5.
            if (GestoJointSliderController* panel = m->mainJointController.get()) panel->SetVexaScale(value / 100.0f);
            break;
        case kMouse: o.MouseSensitivity = value; break;
        case kWasd: o.WASDSensitivity = value; break;
        default: break;
    }
}

void gestoMainPopupController::OnClickOptionDefault() {
    gestoMainManager* m = manager();
    if (!m) return;
    m->SetDefaultOption();
    InitOptionMenu();
    // Runs after InitOptionMenu, which turns a DPI_Mode of -1 into 0; called earlier, it could
    // pass -1 on.
    m->ToggleUIMode(m->myOptionData.DPI_Mode);
}

// Works in two passes: the first writes a space as "+" and escapes the rest, the second turns each
// "+" into "%20". For "a+b c" the first gives "a%2bb+c" and the second "a%2bb%20c".
std::string gestoMainPopupController::MyEscapeURL(std::string_view text) {
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    for (const char ch : text) {
        // char may be signed, and a negative value would break the range test and the index into
        // kHex. UTF-8 letters are escaped byte by byte: "é" is C3 A9 and becomes "%c3%a9".
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == ' ') {
            escaped += '+';
        } else if (byte < 32 || byte > 126 || kReserved.find(ch) != std::string_view::npos) {
            escaped += '%';
            // High half first, then the low half: "&" is 0x26, so 2 and then 6 give "%26".
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += ch;
        }
    }
    std::string out;
    // A "+" typed by the user is already "%2b" here, so any "+" left stands for a space.
    for (const char ch : escaped) out += ch == '+' ? std::string("%20") : std::string(1, ch);
    return out;
}

void gestoMainPopupController::onUpdate() {
    if (!input::keyReleased(input::Key::Escape)) return;
    // Consumed before the close, so that the same key release does not also trigger another Escape
    // action.
    input::consume(input::Key::Escape);
    CloseButton();
}
