/*
 * Builds the start scene: one node with KorvidObbManager, filled from a JSON description, and the
 * popup layout that the description names. The builder sets the manager's fonts first, then its
 * scene name, package and texts, then connects the buttons and hands over the layout's popup and
 * labels. If the description cannot be read it stops early, leaving the manager with its default
 * next scene and no popup.
 */
#include "shell/start_scene.h"

#include "content/ui_sprites.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui_layout.h"
#include "shell/korvid_obb_manager.h"

#include <memory>

using namespace plat;

namespace shell {

namespace {

// The leading slash joins it to the data folder's path, which is put in front as it stands.
constexpr const char* kDescription = "/scenes/startScene.json";

struct StartSceneRecord {
    std::string nextScene = "mainScene_empty";
    std::string packageName;
    std::string ui;  // the popup's layout, relative to data/
    std::vector<std::string> noticeTextsEn;
    std::vector<std::string> noticeTextsKr;
    std::vector<std::string> noticeTextsJp;
    PLAT_FIELDS(StartSceneRecord, nextScene, packageName, ui, noticeTextsEn, noticeTextsKr, noticeTextsJp)
};

std::optional<StartSceneRecord> readRecord() {
    const std::string path = app::shippedDataFolder() + kDescription;
    const std::optional<Bytes> bytes = files::readAllBytes(path);
    // A missing file and text that does not parse both end as nullopt, so one check covers them.
    std::optional<StartSceneRecord> record =
        bytes ? json::fromText<StartSceneRecord>(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    if (!record) log::error("startScene", path + " could not be read");
    return record;
}

void build() {
    Ref<Node> managerNode = Node::create("KorvidObbManager");
    KorvidObbManager& manager = managerNode->attach<KorvidObbManager>();
    // Font element 0 serves a Japanese system, element 1 every other.
    manager.myFonts = {Font::noto(CjkVariant::Japanese), Font::noto(CjkVariant::Korean)};
    const std::optional<StartSceneRecord> record = readRecord();
    if (!record) {
        // Without its description the scene still hands over to the editing scene.
        manager.noticeTextsEn.assign(9, "");
        return;
    }
    manager.NextSceneName = record->nextScene;
    manager.PackageName = record->packageName;
    manager.noticeTextsEn = record->noticeTextsEn;
    manager.noticeTextsKr = record->noticeTextsKr;
    manager.noticeTextsJp = record->noticeTextsJp;

    // The button handlers hold a Ref, not a plain pointer, and look the manager up at each click;
    // once it is gone, a click does nothing.
    Ref<KorvidObbManager> self = refOf(manager);
    const auto call = [self](void (KorvidObbManager::*method)()) {
        return [self, method] {
            if (KorvidObbManager* m = self.get()) (m->*method)();
        };
    };
    const ui::Handlers handlers = {{"OnClick_OK", call(&KorvidObbManager::OnClick_OK)},
                                   {"OnClickSetup", call(&KorvidObbManager::OnClickSetup)},
                                   {"OnClickExit", call(&KorvidObbManager::OnClickExit)}};
    ui::LayoutOptions options;
    options.atlas = ::content::uiAtlas();
    const ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + "/" + record->ui, handlers, options);
    manager.popupNotice = layout.find("PopupNotice");
    manager.labelPopupTitle = Ref<ui::Label>(layout.find<ui::Label>("Title"));
    manager.labelPopupDesc = Ref<ui::Label>(layout.find<ui::Label>("Desc"));
    manager.labelPopupButton_Single = Ref<ui::Label>(layout.find<ui::Label>("SingleCaption"));
    manager.labelPopupButton_Double1 = Ref<ui::Label>(layout.find<ui::Label>("SetupCaption"));
    manager.labelPopupButton_Double2 = Ref<ui::Label>(layout.find<ui::Label>("ExitCaption"));
    // Comes after the references are filled; the scene starts with the popup hidden.
    manager.HidePopup();
}

}  // namespace

// Passes the builder under the scene's name, the one loadScene is later given.
void registerStartScene() { scene::registerScene(kStartScene, build); }

}  // namespace shell
