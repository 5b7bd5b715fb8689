/*
 * Shows a text that has to be accepted, wrapped to a fixed number of columns. build creates the
 * hidden popup and wires its buttons; OpenPopup reads the table, picks the text for the host's
 * language, wraps it and fills the label. checkedThis is the one state behind both the tick and
 * the Agree button, and SetToggleSprite copies it to them. Agreeing tells the host first and then
 * closes, which also drops the table. The host should be set before opening, since both the
 * language and the DPI refresh come from it.
 */
#include "shell/gesto_privacy_policy_popup.h"

#include "platform/folders.h"
#include "platform/scene.h"
#include "shell/gesto_fixed_string.h"
#include "shell/gesto_string_table.h"
#include "shell/mono_xml_parser.h"

#include <memory>

PLAT_COMPONENT(GestoPrivacyPolicyPopup, "GestoPrivacyPolicyPopup");

using namespace plat;

const char* const GestoPrivacyPolicyPopup::kFallbackText =
    "Privacy policy\n\n"
    "Projects, save slots, screenshots and settings stay on this device.\n"
    "Only if you sign in, a user key made from your account is sent to the backup server,\n"
    "together with the projects you choose to back up. Downloads of content packs send\n"
    "only the name of the pack. Nothing is passed to third parties unless the law requires it.\n\n"
    "By agreeing, you use the app on these terms.";

namespace {

// The policy fills at most this many columns per line.
constexpr int kColumns = 84;

// The byte length of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    // A stray continuation byte (0x80 to 0xBF) counts as a sequence of one, so the scan moves on
    // through malformed text too.
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Hangul, kana, CJK and full-width forms take two columns.
bool isWide(const std::string& text, std::size_t at, std::size_t length) {
    // Sequences of one or two bytes end at U+07FF, below the first wide range.
    if (length < 3) return false;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    // The bytes EA B0 80 give 0xA000 | 0xC00 | 0 = 0xAC00, the first Hangul syllable. Sequences of
    // four bytes are not decoded: they are set to 0x20000 and so count as wide, emoji included.
    const char32_t cp = length == 3 ? ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F) : 0x20000;
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) || cp >= 0x20000;
}

}  // namespace

// Fills each line greedily. line is the unfinished line and width its columns; lastSpace is the
// byte index of its latest space and widthAtSpace the columns before that space. Bytes and columns
// are counted apart because a Hangul syllable is three bytes but two columns. Line breaks already
// in the text are kept and restart the count.
std::string GestoPrivacyPolicyPopup::WrapText(const std::string& text, int columns) {
    std::string out;
    std::string line;
    int width = 0;
    std::size_t lastSpace = std::string::npos;  // in `line`
    int widthAtSpace = 0;
    for (std::size_t at = 0; at < text.size();) {
        // The limit keeps a sequence that is cut off at the end of the text from reaching past it.
        const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        if (text[at] == '\n') {
            out += line + "\n";
            line.clear();
            width = 0;
            lastSpace = std::string::npos;
            ++at;
            continue;
        }
        const int w = isWide(text, at, length) ? 2 : 1;
        // With 5 columns, "ab cd ef" fills the first line with "ab cd"; the next space is dropped
        // and "ef" starts the second line without a leading blank.
        if (text[at] == ' ' && width + w > columns) {
            // The space that would overflow ends the line itself.
            out += line + "\n";
            line.clear();
            width = 0;
            lastSpace = std::string::npos;
            ++at;
            continue;
        }
        // The test for an empty line lets a wide character through when columns is 1; without it
        // an empty line would be put out before the character.
        if (width + w > columns && !line.empty()) {
            // With 5 columns, "ab cde" overflows at the e: lastSpace and widthAtSpace are both 2,
            // so "ab" is put out, "cd" stays in line and width drops from 5 to 2.
            if (lastSpace != std::string::npos) {
                out += line.substr(0, lastSpace) + "\n";
                line = line.substr(lastSpace + 1);
                width -= widthAtSpace + 1;
            } else {
                out += line + "\n";
                line.clear();
                width = 0;
            }
            // What is left follows the latest space, so it holds no space to break at, and the old
            // index no longer fits the shortened line.
            lastSpace = std::string::npos;
        }
        if (text[at] == ' ') {
            // Noted before the append, while the size of line is still the index the space will
            // get.
            lastSpace = line.size();
            widthAtSpace = width;
        }
        line.append(text, at, length);
        width += w;
        at += length;
    }
    return out + line;
}

ui::Layout GestoPrivacyPolicyPopup::build(const ui::LayoutOptions& options) {
    // The buttons' handlers need the popup, which exists only once the tree is built.
    auto self = std::make_shared<Ref<GestoPrivacyPolicyPopup>>();
    const ui::Handlers handlers = {
        {"OnClickCheckAgree", [self] { if (GestoPrivacyPolicyPopup* p = self->get()) p->OnClickCheckAgree(); }},
        {"OnClickAgree", [self] { if (GestoPrivacyPolicyPopup* p = self->get()) p->OnClickAgree(); }},
    };
    ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + "/ui/privacy_popup.json", handlers, options);
    Node* root = layout.root().get();
    if (!root) return layout;
    GestoPrivacyPolicyPopup& popup = root->attach<GestoPrivacyPolicyPopup>();
    *self = refOf(popup);
    popup.privacyPolicyLabel = Ref<ui::Label>(layout.find<ui::Label>("PolicyText"));
    popup.privacyPolicyButton = Ref<ui::Button>(layout.find<ui::Button>("ButtonAgree"));
    popup.title = Ref<ui::Label>(layout.find<ui::Label>("Title"));
    popup.agree = Ref<ui::Label>(layout.find<ui::Label>("AgreeCaption"));
    popup.toggleSprite = layout.find("Tick");
    // The policy is written on opening; the label follows language changes for its font only.
    if (ui::Label* text = popup.privacyPolicyLabel.get()) GestoFixedString::attach(*text, -1);
    root->setActive(false);
    return layout;
}

void GestoPrivacyPolicyPopup::OpenPopup() {
    node().setActive(true);
    // Read before the label is written, because GetPrivacyPolicyLabel takes its text from row 0.
    privacyPolicy = MonoXmlParser::Read<xmlPrivacyPolicy>(tablePath, false, false);
    SetToggleSprite();
    if (ui::Label* label = privacyPolicyLabel.get()) label->setText(WrapText(GetPrivacyPolicyLabel(), kColumns));
    // The dimmed background follows the screen it opens on.
    for (ui::Widget* w : node().componentsInSubtree<ui::Widget>(Include::All)) w->applyAnchors();
    if (auto* h = dynamic_cast<gestoPrivacyPolicyHost*>(host.get())) h->RefreshDPI();
}

void GestoPrivacyPolicyPopup::SetToggleSprite() {
    if (Node* tick = toggleSprite.get()) tick->setActive(checkedThis);
    if (ui::Button* button = privacyPolicyButton.get()) button->setEnabled(checkedThis);
}

std::string GestoPrivacyPolicyPopup::GetPrivacyPolicyLabel() const {
    const auto* h = dynamic_cast<const gestoPrivacyPolicyHost*>(host.get());
    const int language = h ? h->CurrentLanguage() : 1;
    // privacyPolicyColumn gives a pointer to member that selects the language's field. An empty
    // table and an empty field both end in the built-in text.
    const std::string text = privacyPolicy.empty() ? std::string() : privacyPolicy[0].*gestoStringTable::privacyPolicyColumn(language);
    return text.empty() ? kFallbackText : text;
}

void GestoPrivacyPolicyPopup::OnClickCheckAgree() {
    checkedThis = !checkedThis;
    SetToggleSprite();
}

void GestoPrivacyPolicyPopup::OnClickAgree() {
    // Holds the rule here as well as in the button's enabled state, so a direct call without the
    // tick does nothing.
    if (!checkedThis) return;
    if (auto* h = dynamic_cast<gestoPrivacyPolicyHost*>(host.get())) h->AgreePrivacyPolicy();
    ClosePopup();
}

void GestoPrivacyPolicyPopup::ClosePopup() {
    node().setActive(false);
    privacyPolicy.clear();
}
