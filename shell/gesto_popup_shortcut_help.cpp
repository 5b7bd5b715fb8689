#include "shell/gesto_popup_shortcut_help.h"

#include "content/data_files.h"
#include "platform/input.h"
#include "platform/scene.h"

#include <memory>

using namespace plat;

PLAT_COMPONENT(gestoPopupShortcutHelp, "gestoPopupShortcutHelp");

namespace {
constexpr const char* kLayoutFile = "ui/shortcut_help.json";
}

ui::Layout gestoPopupShortcutHelp::build(const ui::LayoutOptions& options) {
    auto self = std::make_shared<Ref<gestoPopupShortcutHelp>>();
    const ui::Handlers handlers{{"OnClose", [self] {
                                     if (gestoPopupShortcutHelp* help = self->get()) help->OnClose();
                                 }}};
    const std::optional<std::string> json = ::content::readDataFile(kLayoutFile);
    ui::Layout layout = json ? ui::Layout::fromText(*json, kLayoutFile, handlers, options) : ui::Layout{};
    if (Node* root = layout.root().get()) *self = refOf(root->attach<gestoPopupShortcutHelp>());
    return layout;
}

void gestoPopupShortcutHelp::OnClose() { node().setActive(false); }

void gestoPopupShortcutHelp::onUpdate() {
    // Escape closes it when released, as every popup closes, so that the release does not open
    // the main menu once it is gone; both keys are spent here.
    const bool escape = input::keyReleased(input::Key::Escape);
    const bool f1 = input::keyPressed(input::Key::F1);
    if (!escape && !f1 && !input::buttonPressed(1)) return;
    input::consume(input::Key::Escape);
    input::consume(input::Key::F1);
    OnClose();
}
