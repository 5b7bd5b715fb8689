/*
 * Lists the loaded folders so that one can be picked, and reports the pick to gestoMainManager.
 * OpenPopup shows the popup and rebuilds the list: InitPopup removes old entries, loads one layout
 * per live folder and has InitGroup fill in name, child count and icons. An entry's click goes
 * through its parent node to OnClickSelectGroup, and closing destroys the entries. The manager
 * hears of both through AddChildConfirm, with a folder ID for a pick and -1 for closing.
 */
#include "editor/gesto_group_select_popup.h"

#include "content/ui_sprites.h"
#include "editor/gesto_main_manager.h"
#include "pickers/icon_atlases.h"
#include "pickers/picker_catalogue.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/input.h"
#include "shell/gesto_fixed_string.h"

#include <memory>

using namespace plat;

PLAT_COMPONENT(GestoGroupElementController, "GestoGroupElementController");
PLAT_COMPONENT(GestoGroupSelectPopup, "GestoGroupSelectPopup");

namespace {

constexpr const char* kEntryLayout = "/ui/group_detail.json";
constexpr int kChildIconSide = 40;

gestoMainManager* manager() { return gestoMainManager::instance.get(); }

ui::LayoutOptions under(const Ref<Node>& parent) {
    ui::LayoutOptions options;
    options.parent = parent;
    options.atlas = ::content::uiAtlas();
    return options;
}

// The model portraits: dinosaur types 1 to 6 follow the horse and the dragon.
std::string portrait(const char* kind, int number) { return std::string("Img_Icon_") + kind + format("_{0:00}", number); }

}  // namespace

// Returns the icon name for a child and sets atlas to the one that holds it. The models atlas is
// set first and only a prop replaces it; an empty name means no picture was found.
std::string GestoGroupElementController::GetSpriteName(const GestoGroupItem& child, Asset<Atlas>& atlas) {
    atlas = pickers::iconAtlas(pickers::IconAtlas::Models);
    switch (child.category) {
        case ModelCategory::eHuman: return portrait("Model", child.modelType);
        case ModelCategory::eHorse: return portrait("Animal", 0);
        case ModelCategory::eDragon: return portrait("Animal", 1);
        // Numbers 0 and 1 belong to the horse and the dragon, so dinosaur type 1 gives 02 and type
        // 6 gives 07.
        case ModelCategory::eDino: return portrait("Animal", child.modelType + 1);
        case ModelCategory::eVehicle: return portrait("Vehicle", child.modelType);
        case ModelCategory::eProps: {
            const gestoMainManager* m = manager();
            // A prop's picture depends on its category and number, which are read from the live
            // controller, so a prop that is no longer loaded has no icon.
            const gestoPropController* prop = m ? m->GetPropController(child.uniqueID).get() : nullptr;
            const pickers::PropCatalogue* props = pickers::propCatalogue();
            if (!prop || !props || prop->propCategory < 0 || prop->propCategory >= static_cast<int>(props->tabs.size()))
                return {};
            const pickers::PropTabRow& tab = props->tabs[static_cast<std::size_t>(prop->propCategory)];
            atlas = m->GetAtlas(tab.atlas);
            // The prefix comes from the catalogue row and is joined directly to two digits: propID
            // 7 adds 07, with no underscore put between.
            return tab.icon + format("{0:00}", prop->propID);
        }
        default: return {};
    }
}

void GestoGroupElementController::InitGroup(Ref<Node> popup, int folderID, const std::string& folderName) {
    myParent = std::move(popup);
    groupUniqueID = folderID;
    groupName = folderName;
    if (ui::Label* name = labelGroupName.get()) name->setText(groupName);
    const gestoMainManager* m = manager();
    const GestoFolderController* folder = m ? m->GetFolderController(folderID).get() : nullptr;
    // A folder that cannot be found counts as 0 children; its entry still gets a name and a count
    // but no icons.
    groupElementCount = folder ? static_cast<int>(folder->myChildrenList.size()) : 0;
    if (ui::Label* count = labelElementsCount.get(); count && m) count->setText(format(m->GetXmlString(kTextCount), groupElementCount));
    if (ui::Label* insert = labelInsertGroup.get()) GestoFixedString::attach(*insert, kTextInsert);
    ui::Grid* grid = myGrid.get();
    if (!folder || !grid) return;
    // Icons stop at kShownChildren, while the count label above gives the full number of children.
    for (int i = 0; i < kShownChildren && i < groupElementCount; ++i) {
        Ref<Node> icon = Node::create("GroupElementForPopup", grid->nodeRef());
        ui::Sprite& sprite = icon->attach<ui::Sprite>();
        Asset<Atlas> atlas;
        // This call also fills atlas, so it has to come before setAtlas.
        sprite.setSprite(GetSpriteName(folder->myChildrenList[static_cast<std::size_t>(i)], atlas));
        sprite.setAtlas(atlas);
        sprite.setSize(kChildIconSide, kChildIconSide);
    }
    grid->layOut();
}

// The popup destroys its entries while handling this call, this one included, so nothing here may
// use the entry afterwards.
void GestoGroupElementController::OnClickInsert() {
    Node* parent = myParent.get();
    if (GestoGroupSelectPopup* popup = parent ? parent->component<GestoGroupSelectPopup>() : nullptr)
        popup->OnClickSelectGroup(groupUniqueID);
}

ui::Layout GestoGroupSelectPopup::build(const ui::LayoutOptions& options) {
    // Shared with the close handler, which is made before the popup exists; it is filled once the
    // component is attached.
    auto self = std::make_shared<Ref<GestoGroupSelectPopup>>();
    const ui::Handlers handlers = {{"OnClickClose", [self] {
                                        if (GestoGroupSelectPopup* p = self->get()) p->OnClickClose();
                                    }}};
    ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + "/ui/group_select_popup.json", handlers, options);
    Node* root = layout.root().get();
    if (!root) return layout;
    GestoGroupSelectPopup& popup = root->attach<GestoGroupSelectPopup>();
    *self = refOf(popup);
    popup.gridMyChildren = Ref<ui::Grid>(layout.find<ui::Grid>("gridMyChildren"));
    root->setActive(false);
    return layout;
}

// The list is built anew at each opening, so folders loaded or renamed while it is open appear
// only next time.
void GestoGroupSelectPopup::OpenPopup() {
    node().setActive(true);
    InitPopup();
}

void GestoGroupSelectPopup::InitPopup() {
    // Without this, opening twice in a row would list every folder twice.
    RemoveAll();
    const gestoMainManager* m = manager();
    ui::Grid* grid = gridMyChildren.get();
    if (!m || !grid) return;
    for (const Ref<GestoFolderController>& folder : m->myLoadedFolderList) {
        if (!folder) continue;
        // Each entry needs its own shared Ref, so that its insert button reaches that entry and
        // not another.
        auto self = std::make_shared<Ref<GestoGroupElementController>>();
        const ui::Handlers handlers = {{"OnClickInsert", [self] {
                                            if (GestoGroupElementController* e = self->get()) e->OnClickInsert();
                                        }}};
        const ui::Layout layout = ui::Layout::load(app::shippedDataFolder() + kEntryLayout, handlers, under(grid->nodeRef()));
        Node* root = layout.root().get();
        if (!root) continue;
        GestoGroupElementController& entry = root->attach<GestoGroupElementController>();
        *self = refOf(entry);
        entry.myGrid = Ref<ui::Grid>(layout.find<ui::Grid>("Children"));
        entry.labelGroupName = Ref<ui::Label>(layout.find<ui::Label>("GroupName"));
        entry.labelElementsCount = Ref<ui::Label>(layout.find<ui::Label>("ElementsCount"));
        entry.labelInsertGroup = Ref<ui::Label>(layout.find<ui::Label>("InsertCaption"));
        // The displayed name is the folder's node name; the ID is what comes back on a click.
        entry.InitGroup(nodeRef(), folder->UniqueID, folder->node().name());
    }
    grid->layOut();
}

void GestoGroupSelectPopup::RemoveAll() {
    ui::Grid* grid = gridMyChildren.get();
    if (!grid) return;
    std::vector<Ref<Node>> entries;
    // Entries are found by their component, so other nodes under the grid stay. They are gathered
    // first, so the tree is not changed while it is searched.
    for (GestoGroupElementController* e : grid->node().componentsInSubtree<GestoGroupElementController>(Include::All))
        entries.push_back(e->nodeRef());
    for (const Ref<Node>& n : entries) {
        n->setParent({});
        destroy(n);
    }
}

// The manager gets two calls: first the chosen ID, then the -1 that OnClickClose sends. Moving the
// close to the front would reverse them.
void GestoGroupSelectPopup::OnClickSelectGroup(int folderID) {
    if (gestoMainManager* m = manager()) m->AddChildConfirm(folderID);
    OnClickClose();
}

// Also the path for Escape. The entries go with the popup, and -1 tells the manager that it
// closed.
void GestoGroupSelectPopup::OnClickClose() {
    RemoveAll();
    node().setActive(false);
    if (gestoMainManager* m = manager()) m->AddChildConfirm(-1);
}

void GestoGroupSelectPopup::onUpdate() {
    const gestoMainManager* m = manager();
    // Escape belongs to the manager's popup while that one is open, so this list stays open
    // beneath it.
    if (m && m->popupManager && m->popupManager->node().activeInTree()) return;
    if (input::keyReleased(input::Key::Escape)) {
        input::consume(input::Key::Escape);
        OnClickClose();
    }
}
