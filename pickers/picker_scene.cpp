/*
 * Builds the pickers, panels and their widget templates from JSON layouts and hands references to
 * them to the main manager. Most popup builders take the same path: make a Binder, build the
 * layout with handlers bound to it, attach the component to the layout's root, fill its widget
 * references and store the component in gestoMainManager. A layout that gives no root ends its
 * builder early, so the manager gets no popup from it. The model and colour pickers load templates
 * by name while they are being built, so registerPickerTemplates has to run before buildPickers.
 */
#include "pickers/picker_scene.h"

#include "content/data_files.h"
#include "content/figure_parts.h"
#include "content/ui_sprites.h"
#include "editor/gesto_main_manager.h"
#include "content/anim_clips_catalogue.h"
#include "pickers/gesto_add_object_manager.h"
#include "pickers/gesto_color_pick_popup.h"
#include "pickers/gesto_hand_pose_and_prop_popup_manager.h"
#include "pickers/gesto_head_prop_popup_manager.h"
#include "pickers/gesto_shoe_prop_popup_manager.h"
#include "pickers/ui_skirt_group_manager.h"
#include "pickers/gesto_animation_group_controller.h"
#include "pickers/gesto_animation_manager.h"
#include "pickers/gesto_animation_preset_popup.h"
#include "pickers/gesto_button_save_slot.h"
#include "pickers/gesto_camera_preset_manager.h"
#include "pickers/gesto_load_model_popup_controller.h"
#include "pickers/gesto_main_prop_popup_manager.h"
#include "pickers/gesto_model_preset_load_popup_manager.h"
#include "pickers/gesto_popup_start_pose_manager.h"
#include "pickers/gesto_preset_group_manager.h"
#include "pickers/gesto_preset_load_popup_manager.h"
#include "pickers/gesto_shoulder_preset_popup_manager.h"
#include "pickers/pose_library.h"
#include "pickers/icon_atlases.h"
#include "pickers/picker_catalogue.h"
#include "shell/gesto_fixed_string.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/ui_layout.h"

#include <algorithm>
#include <functional>
#include <memory>

using namespace plat;

namespace pickers {
namespace {

// Shared by the registration and by fillModelButtons, because the template is found by this exact
// path.
constexpr const char* kModelButton = "PrefabUI_ModelSelectButton";

// A widget missing from the layout gives an empty Ref instead of an error, so code that uses these
// fields has to test `get()` first.
template <class T>
Ref<T> found(const ui::Layout& layout, const std::string& name) {
    T* c = layout.find<T>(name);
    return c ? refOf(*c) : Ref<T>{};
}

// Common to the slot templates. The hand-pose and animation templates call it first and then give
// the icon an atlas.
void attachSlot(Node& root, const ui::Layout& layout) {
    GestoUIHandElementConroller& slot = root.attach<GestoUIHandElementConroller>();
    slot.spriteIcon = found<ui::Sprite>(layout, "Icon");
    slot.spriteSelector = found<ui::Sprite>(layout, "Selector");
}

// The handlers of a popup reach its component once it exists.
template <class T>
struct Binder {
    // The layout wants its handlers before the component can exist, since the component is
    // attached to the layout's own root. Handlers therefore share this heap cell, which is filled
    // later. Copying the empty Ref itself into each handler would leave them empty for good.
    std::shared_ptr<Ref<T>> self = std::make_shared<Ref<T>>();
    std::function<void()> operator()(void (T::*call)()) const {
        // The handler holds its own share of the cell, so it stays valid after the builder's local
        // Binder is gone. While the cell is empty a click does nothing.
        return [s = self, call] {
            if (T* c = s->get()) (c->*call)();
        };
    }
};

// Completes the binding that the handlers wait for, and returns null when the layout has no root.
// `T` must have a `TapGrid` member, which is set for each popup built this way and stays empty if
// the layout has no grid of that name. The binder can be const because only the cell it points to
// is written.
template <class T>
T* attachPopup(const ui::Layout& layout, const Binder<T>& binder) {
    Node* root = layout.root().get();
    if (!root) return nullptr;
    T& c = root->attach<T>();
    *binder.self = refOf(c);
    c.TapGrid = found<ui::Grid>(layout, "TapGrid");
    return &c;
}

// Makes one button per catalogue row and files it in the picker's list for that tab. Three orders
// must agree: the catalogue's tabs, the `tabs` array and the layout's grid names. For t = 1 the
// rows come from the second catalogue tab, the buttons go under `Grid1` and their references into
// `myCostumes`. `kTabCount` has to stay within both the array and the catalogue, as neither index
// is checked here.
void fillModelButtons(gestoLoadModelPopupController& picker, const ui::Layout& layout) {
    const ModelCatalogue* catalogue = modelCatalogue();
    if (!catalogue) return;
    gestoLoadModelPopupController::Buttons* tabs[] = {&picker.myChildren, &picker.myCostumes, &picker.myPremiumCostumes,
                                                      &picker.myAnimal, &picker.myVehicles, &picker.myCollaboModels};
    const Asset<Atlas> portraits = iconAtlas(IconAtlas::Models);
    for (int t = 0; t < gestoLoadModelPopupController::kTabCount; ++t) {
        ui::Grid* grid = layout.find<ui::Grid>("Grid" + std::to_string(t));
        // A missing grid costs only its own tab; the later tabs are still filled.
        if (!grid) continue;
        for (const ModelButtonRow& row : catalogue->tabs[static_cast<std::size_t>(t)].buttons) {
            const Asset<Template> source = ::plat::content::load<Template>(kModelButton);
            Node* made = source ? ui::addChild(refOf(grid->node()), source).get() : nullptr;
            auto* button = made ? made->component<GestoUIButtonController_ModelSelect>() : nullptr;
            // A template that fails to load, or that lacks the button component, ends this tab's
            // rows. Buttons already made are kept and laid out below, and the next tab is tried.
            if (!button) break;
            button->myIndex = row.index;
            // The button refers to the picker's node, not to its component, so the component has
            // to be looked up from there, as the dispatch tables do with an owner.
            button->myParent = refOf(picker.node());
            // A text id: the scene makes it a fixed string, texted when the manager starts.
            if (ui::Label* name = button->labelModelName.get()) name->setText(std::to_string(row.name));
            if (ui::Sprite* portrait = button->spritePortrait.get()) {
                portrait->setAtlas(portraits);
                portrait->setSprite(row.portrait);
            }
            tabs[t]->push_back(refOf(*button));
        }
        // One pass after the last button places them all, so no layout is needed per button.
        grid->layOut();
    }
}

void buildModelPicker(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<gestoLoadModelPopupController> on;
    const ui::Layout layout = buildLayout("model_picker.json", {{"closePopup", on(&gestoLoadModelPopupController::closePopup)}}, uiRoot);
    gestoLoadModelPopupController* picker = attachPopup(layout, on);
    if (!picker) return;
    picker->labelPopupName = found<ui::Label>(layout, "Title");
    picker->spriteIcon = found<ui::Sprite>(layout, "TitleIcon");
    // The drag component sits on the picker's own node. Its scroll views are numbered like the
    // grids, so `Scroll2` goes with the buttons of `Grid2`.
    ScrollColider& drag = picker->node().attach<ScrollColider>();
    drag.ds = found<ui::ScrollDragArea>(layout, "DragArea");
    const auto scroll = [&](int t) { return found<ui::ScrollView>(layout, "Scroll" + std::to_string(t)); };
    drag.hs = scroll(0);
    drag.cs = scroll(1);
    drag.premiumCS = scroll(2);
    drag.ams = scroll(3);
    drag.vh = scroll(4);
    drag.colla = scroll(5);
    picker->scrollColider = refOf(drag);
    // A missing list is still pushed, as an empty Ref, so that entry t remains tab t. Skipping it
    // would shift the later tabs down by one.
    for (int t = 0; t < gestoLoadModelPopupController::kTabCount; ++t) picker->lists.push_back(layout.find("List" + std::to_string(t)));
    fillModelButtons(*picker, layout);
    m.myPopupUI_ModelSelector = refOf(*picker);
}

void buildPropsPicker(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<GestoMainPropPopupManager> on;
    const ui::Layout layout = buildLayout("props_picker.json",
                                          {{"onClickClose", on(&GestoMainPropPopupManager::onClickClose)},
                                           {"onClickAccept", on(&GestoMainPropPopupManager::onClickAccept)}},
                                          uiRoot);
    GestoMainPropPopupManager* picker = attachPopup(layout, on);
    if (!picker) return;
    // Assigned as a braced list with `Grid0` as its one entry, where the hand, head-prop, shoe and
    // shoulder pickers take the grid itself.
    picker->GridController = {found<ui::Grid>(layout, "Grid0")};
    picker->scrollMain = found<ui::ScrollView>(layout, "ScrollMain");
    picker->labelAccept = found<ui::Label>(layout, "labelAccept");
    m.myMainPropPopup = refOf(*picker);
}

void buildPosePresetPicker(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<gestoModelPresetLoadPopupManager> on;
    const ui::Layout layout = buildLayout("pose_preset_picker.json",
                                          {{"onClickClose", on(&gestoModelPresetLoadPopupManager::onClickClose)},
                                           {"onClickAttachedProp", on(&gestoModelPresetLoadPopupManager::onClickAttachedProp)}},
                                          uiRoot);
    gestoModelPresetLoadPopupManager* picker = attachPopup(layout, on);
    if (!picker) return;
    picker->mainGrid = found<ui::Grid>(layout, "MainGrid");
    picker->mainScrollView = found<ui::ScrollView>(layout, "ScrollMain");
    picker->tabScrollView = found<ui::ScrollView>(layout, "TabScroll");
    picker->categoryGrid = found<ui::Grid>(layout, "CategoryGrid");
    picker->categoryScrollView = found<ui::ScrollView>(layout, "CategoryScroll");
    // The untyped `find` gives the node rather than a component on it, which is what this field
    // holds.
    picker->objToggleIncludeProps = layout.find("ToggleIncludeProps");
    picker->atlasList = {iconAtlas(IconAtlas::PoseIcons)};
    m.modelPosePopupManager = refOf(*picker);
}

void buildPresetChooser(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<GestoPresetGroupManager> on;
    const ui::Layout layout = buildLayout("preset_group_popup.json",
                                          {{"OnClickClose", on(&GestoPresetGroupManager::OnClickClose)},
                                           {"OnClickOpenPresetPoses", on(&GestoPresetGroupManager::OnClickOpenPresetPoses)},
                                           {"OnClickOpenPresetGroups", on(&GestoPresetGroupManager::OnClickOpenPresetGroups)}},
                                          uiRoot);
    GestoPresetGroupManager* chooser = attachPopup(layout, on);
    if (!chooser) return;
    chooser->buttonPresetGroups = layout.find("ButtonPresetGroups");
    m.popupPresetGroupManager = refOf(*chooser);
}

void buildStartPosePicker(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<gestoPopupStartPoseManager> on;
    const ui::Layout layout = buildLayout("start_pose_picker.json", {{"OnClickClose", on(&gestoPopupStartPoseManager::OnClickClose)}}, uiRoot);
    gestoPopupStartPoseManager* picker = attachPopup(layout, on);
    if (!picker) return;
    picker->GridController = found<ui::Grid>(layout, "PortraitGrid");
    if (ui::Grid* grid = picker->GridController.get()) {
        // The portraits are already children of the grid in the layout, so controllers are
        // attached to those nodes and no template is loaded. The number of start poses on show is
        // thus the number of children in the layout.
        for (const Ref<Node>& child : grid->node().children()) {
            StartPoseElementController& portrait = child->attach<StartPoseElementController>();
            Node* picture = child->findChild("Portrait");
            // A child without a `Portrait` node still gets its controller, only with an empty
            // sprite reference, and the atlas step below then skips it.
            if (picture) portrait.myPortrait = refOf(picture->component<ui::Sprite>());
            if (ui::Sprite* sprite = portrait.myPortrait.get()) sprite->setAtlas(iconAtlas(IconAtlas::PoseIcons));
        }
        grid->layOut();
    }
    m.StartPoseManager = refOf(*picker);
}

// The component here is gestoPresetLoadPopupManager, reached by slot type 0. The similarly named
// gestoModelPresetLoadPopupManager belongs to the pose-preset picker and is reached by slot type
// 1, so mixing them up sends clicks to the wrong popup.
void buildHandPresetPicker(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<gestoPresetLoadPopupManager> on;
    const ui::Layout layout = buildLayout("hand_preset_picker.json", {{"onClickClose", on(&gestoPresetLoadPopupManager::onClickClose)}}, uiRoot);
    gestoPresetLoadPopupManager* picker = attachPopup(layout, on);
    if (!picker) return;
    picker->GridController = found<ui::Grid>(layout, "Grid0");
    picker->scrollMain = found<ui::ScrollView>(layout, "ScrollMain");
    picker->labelTitle = found<ui::Label>(layout, "Title");
    m.handPresetPopupManager = refOf(*picker);
}

// Both tab type 4 and slot type 4 have rows for the component attached here.
void buildHandPopup(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<GestoHandPoseAndPropPopupManager> on;
    const ui::Layout layout = buildLayout("hand_popup.json",
                                          {{"onClickClose", on(&GestoHandPoseAndPropPopupManager::onClickClose)},
                                           {"onClickEditFinger", on(&GestoHandPoseAndPropPopupManager::onClickEditFinger)}},
                                          uiRoot);
    GestoHandPoseAndPropPopupManager* popup = attachPopup(layout, on);
    if (!popup) return;
    popup->GridController = found<ui::Grid>(layout, "Grid0");
    popup->scrollMain = found<ui::ScrollView>(layout, "ScrollMain");
    popup->labelTitle = found<ui::Label>(layout, "Title");
    popup->labelFingerEdit = found<ui::Label>(layout, "labelFingerEdit");
    m.handPoseAndPropPopupManager = refOf(*popup);
}

void buildShoulderPresetPicker(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<GestoShoulderPresetPopupManager> on;
    const ui::Layout layout =
        buildLayout("shoulder_preset_picker.json", {{"onClickClose", on(&GestoShoulderPresetPopupManager::onClickClose)}}, uiRoot);
    GestoShoulderPresetPopupManager* picker = attachPopup(layout, on);
    if (!picker) return;
    picker->GridController = found<ui::Grid>(layout, "Grid0");
    picker->scrollMain = found<ui::ScrollView>(layout, "ScrollMain");
    m.shoulderPresetPopupManager = refOf(*picker);
}

void buildAddObjectMenu(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<gestoAddObjectManager> on;
    const ui::Layout layout = buildLayout("add_object_menu.json",
                                          {{"OnClickAddModel", on(&gestoAddObjectManager::OnClickAddModel)},
                                           {"OnClickAddProps", on(&gestoAddObjectManager::OnClickAddProps)},
                                           {"OnClickAddGroup", on(&gestoAddObjectManager::OnClickAddGroup)}},
                                          uiRoot);
    // The menu needs nothing beyond its three handlers and the manager's reference, so there are
    // no further fields to fill.
    if (gestoAddObjectManager* menu = attachPopup(layout, on)) m.popupAddObject = refOf(*menu);
}

// The swatches' colours: the eye colours of the figures' eye table, the shoes' grey texture and
// their own colour, and the main colours of the first costume table.
void fillSwatchColours(GestoColorPickPopup& popup) {
    // Set before the materials are checked, so the two shoe colours exist even when there are no
    // part materials.
    popup.shoeColors = {Color(0.6f, 0.6f, 0.62f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f)};
    const ::content::PartMaterials* materials = ::content::partMaterials();
    if (!materials) return;
    // A missing material adds white instead of being skipped, so colour i always belongs to eye
    // material i. With the second of three missing, the list is first colour, white, third colour.
    for (const Asset<Material>& eye : materials->eye) popup.eyeColors.push_back(eye ? eye->color("_Color") : Color{1.0f, 1.0f, 1.0f, 1.0f});
    // `front()` on an empty vector is undefined, so this test must stay ahead of the loop. The eye
    // colours are already in place by then.
    if (materials->packaged.empty()) return;
    for (const Asset<Material>& costume : materials->packaged.front())
        popup.costumeColors.push_back(costume ? costume->color("_Color") : Color{1.0f, 1.0f, 1.0f, 1.0f});
}

// One colour picker with `tabs` tab elements (shown by the opening that uses them).
Ref<GestoColorPickPopup> buildColourPicker(const Ref<Node>& uiRoot, int tabs) {
    const Binder<GestoColorPickPopup> on;
    const ui::Layout layout = buildLayout("color_picker.json", {{"ClosePopup", on(&GestoColorPickPopup::ClosePopup)}}, uiRoot);
    GestoColorPickPopup* popup = attachPopup(layout, on);
    if (!popup) return {};
    popup->pickerGrid = found<ui::Grid>(layout, "PickerGrid");
    ui::Grid* tabGrid = popup->TapGrid.get();
    // Without a `TapGrid` in the layout, or with `tabs` at 0, the loop makes nothing and the
    // picker is still returned with its swatch colours.
    for (int i = 0; tabGrid && i < tabs; ++i) {
        const Asset<Template> source = ::plat::content::load<Template>("PoseTabElement");
        Node* made = source ? ui::addChild(refOf(tabGrid->node()), source).get() : nullptr;
        auto* tab = made ? made->component<GestoTapElementController>() : nullptr;
        // Stopping here leaves `tapList` shorter than `tabs`, so code that shows tabs should go by
        // the list's size.
        if (!tab) break;
        // Each tab starts hidden, because one picker may serve openings that need fewer tabs than
        // were made.
        made->setActive(false);
        popup->tapList.push_back(refOf(*tab));
    }
    fillSwatchColours(*popup);
    return refOf(*popup);
}

void buildHeadPropPicker(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<gestoHeadPropPopupManager> on;
    const ui::Layout layout = buildLayout("head_prop_picker.json", {{"onClickClose", on(&gestoHeadPropPopupManager::onClickClose)}}, uiRoot);
    gestoHeadPropPopupManager* picker = attachPopup(layout, on);
    if (!picker) return;
    picker->GridController = found<ui::Grid>(layout, "Grid0");
    picker->scrollMain = found<ui::ScrollView>(layout, "ScrollMain");
    m.headPropPopupManager = refOf(*picker);
}

// The shoe picker has a slot row, type 6, but no row in the tab or pose-pack tables.
void buildShoePicker(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<gestoShoePropPopupManager> on;
    const ui::Layout layout = buildLayout("shoe_picker.json", {{"onClickClose", on(&gestoShoePropPopupManager::onClickClose)}}, uiRoot);
    gestoShoePropPopupManager* picker = attachPopup(layout, on);
    if (!picker) return;
    picker->GridController = found<ui::Grid>(layout, "Grid0");
    picker->scrollMain = found<ui::ScrollView>(layout, "ScrollMain");
    m.shoePropPopupManager = refOf(*picker);
}

// The skirt panel under the interface root; its captions are fixed strings but for the drag
// mode's, which the panel writes.
void buildSkirtGroup(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<UISkirtGroupManager> on;
    const ui::Layout layout = buildLayout("skirt_group.json",
                                          {{"OnClickPauseResume", on(&UISkirtGroupManager::OnClickPauseResume)},
                                           {"OnClickReset", on(&UISkirtGroupManager::OnClickReset)},
                                           {"OnClickDragMode", on(&UISkirtGroupManager::OnClickDragMode)}},
                                          uiRoot);
    Node* root = layout.root().get();
    if (!root) return;
    // Does by hand what attachPopup does, but without setting a `TapGrid`. The line that fills
    // `on.self` is what makes the panel's three buttons work.
    UISkirtGroupManager& panel = root->attach<UISkirtGroupManager>();
    *on.self = refOf(panel);
    // Looks for a child under a named button. `Icon` and `Caption` occur under more than one
    // button, so a search of the whole layout by those names could not tell them apart.
    const auto part = [&](const std::string& button, const std::string& child) -> Node* {
        Node* b = layout.find(button).get();
        return b ? b->findChild(child) : nullptr;
    };
    // A null node gives an empty Ref, so a button or child missing from the layout leaves just
    // that field empty.
    const auto sprite = [&](Node* n) { return n ? refOf(n->component<ui::Sprite>()) : Ref<ui::Sprite>(); };
    const auto label = [&](Node* n) { return n ? refOf(n->component<ui::Label>()) : Ref<ui::Label>(); };
    panel.spritePauseResumeIcon = sprite(part("ButtonPauseResume", "Icon"));
    panel.spriteResetIcon = sprite(part("ButtonReset", "Icon"));
    panel.labelPauseResume = label(part("ButtonPauseResume", "Caption"));
    panel.labelReset = label(part("ButtonReset", "Caption"));
    panel.labelDragMode = label(part("ButtonDragMode", "Caption"));
    m.uiSkirtGroup = refOf(panel);
}

// Each call builds a separate popup from the same layout, so the four share neither tabs nor
// colour lists. The skin picker gets 10 tabs, the complete-model picker 2, and the prop and animal
// pickers none.
void buildColourPickers(gestoMainManager& m, const Ref<Node>& uiRoot) {
    m.myColorPopup_skin = buildColourPicker(uiRoot, 10);
    m.myColorPopup_CompleteModel = buildColourPicker(uiRoot, 2);
    m.myColorPopup_prop = buildColourPicker(uiRoot, 0);
    m.myColorPopup_Animal = buildColourPicker(uiRoot, 0);
}

// The top menu as the camera presets see it: its buttons in layout order (those of a button row
// one by one, so that the row stays while its other buttons hide), with the save-camera and
// load-camera buttons at their fixed places.
std::vector<Ref<Node>> cameraTopMenu(const Node& topButtons) {
    std::vector<Ref<Node>> list;
    Ref<Node> save, load;
    // Sets the two camera buttons aside wherever they turn up, loose or inside a row, and keeps
    // the rest in the order met.
    const auto take = [&](const Ref<Node>& button) {
        if (button->name() == "ButtonSaveCamera") {
            save = button;
        } else if (button->name() == "ButtonLoadCamera") {
            load = button;
        } else {
            list.push_back(button);
        }
    };
    for (const Ref<Node>& child : topButtons.children()) {
        // A child with a grid counts as a row: its children are taken and the row itself is left
        // out. Only one level is opened, so a row inside a row would be taken as a button.
        if (!child->component<ui::Grid>()) {
            take(child);
            continue;
        }
        for (const Ref<Node>& button : child->children()) take(button);
    }
    // Clamps the position to the end of the list: asking for place 5 in a list of 3 inserts at 3,
    // where an unclamped iterator would be invalid.
    const auto at = [&list](std::size_t i) { return list.begin() + static_cast<std::ptrdiff_t>(std::min(i, list.size())); };
    // Save goes in before load, so the load position counts a list that already holds save. With
    // places 2 and 3, A B C D becomes A B save C D and then A B save load C D. A button that was
    // not found goes in as an empty Ref, which keeps the places of the others but means readers
    // must test entries.
    list.insert(at(GestoCameraPresetManager::kSaveCameraButton), save);
    list.insert(at(GestoCameraPresetManager::kLoadCameraButton), load);
    return list;
}

void buildCameraPresets(gestoMainManager& m) {
    // Works from layers the manager already holds instead of `uiRoot`, so `groupLayer1` must be
    // set before this runs. Without its `GroupTopButtons` child no preset slots are built.
    Node* layer = m.groupLayer1.get();
    Node* topButtons = layer ? layer->findChild("GroupTopButtons") : nullptr;
    if (!topButtons) return;
    const ui::Layout layout = buildLayout("camera_preset_slots.json", {}, m.groupLayer1);
    Node* root = layout.root().get();
    if (!root) return;
    GestoCameraPresetManager& presets = root->attach<GestoCameraPresetManager>();
    presets.TopMenuList = cameraTopMenu(*topButtons);
    // Slots are counted by name until the first gap: with `CameraSlot0`, `CameraSlot1` and
    // `CameraSlot3` in the layout, only the first two are used. The number also becomes `myIndex`,
    // so it equals the slot's place in `saveSlotList`.
    for (int n = 0;; ++n) {
        Ref<Node> slot = layout.find("CameraSlot" + std::to_string(n));
        if (!slot) break;
        GestoButtonSaveSlot& button = slot->attach<GestoButtonSaveSlot>();
        button.myIndex = n;
        button.myParent = layout.root();
        presets.saveSlotList.push_back(slot);
    }
    m.myCameraPresetManager = refOf(presets);
}

// The animation categories as scene objects, in the clip panel's order, each with one entry per
// clip of its file.
void buildAnimationCategories(gestoMainManager& m) {
    const std::vector<::content::AnimationCategoryRow>* rows = ::content::animationCategories();
    if (!rows) return;
    Ref<Node> holder = Node::create("animPresetCategory");
    for (std::size_t c = 0; c < rows->size(); ++c) {
        const ::content::AnimationCategoryRow& row = (*rows)[c];
        Ref<Node> node = Node::create(row.name, holder);
        for (std::size_t i = 0; i < row.clipNames.size(); ++i) {
            GestoAnimController& clip = Node::create(row.clipNames[i], node)->attach<GestoAnimController>();
            // The id is the clip's place within its own category and starts again at 0 for each
            // one, so a clip is identified only by category and id together.
            clip.uniqueID = static_cast<int>(i);
            clip.animName = row.clipNames[i];
        }
        GestoAnimationGroupController& group = node->attach<GestoAnimationGroupController>();
        group.categoryName = row.name;
        group.categoryStringIndex = row.title;
        group.iconName = row.icon;
        // Both animator names get the same asset from the row.
        group.animatorName = row.asset;
        group.animatorName_Local = row.asset;
        // Pushed in row order, so entry c of the manager's list is row c of the category file.
        m.animPresetCategory.push_back(refOf(group));
    }
}

// The clip panel and the control panel on the animation layer, which carries their manager.
void buildAnimationLayer(gestoMainManager& m) {
    Node* layer = m.groupLayer3.get();
    if (!layer) return;
    // The manager is attached to a layer that exists before the layout, so its handlers can
    // capture a ready reference. The clip popup sits on a node the layout creates, and so its
    // close handler needs a Binder.
    GestoAnimationManager& animation = layer->attach<GestoAnimationManager>();
    const Ref<GestoAnimationManager> self = refOf(animation);
    const auto on = [self](void (GestoAnimationManager::*call)()) {
        return [self, call] {
            if (GestoAnimationManager* a = self.get()) (a->*call)();
        };
    };
    const Binder<GestoAnimationPresetPopup> popup;
    const ui::Layout layout = buildLayout("animation_layer.json",
                                          {{"OnClickPlayAndStopButton", on(&GestoAnimationManager::OnClickPlayAndStopButton)},
                                           {"PrevPlay", on(&GestoAnimationManager::PrevPlay)},
                                           {"NextPlay", on(&GestoAnimationManager::NextPlay)},
                                           {"ResetSpeed", on(&GestoAnimationManager::ResetSpeed)},
                                           {"LoadClip", on(&GestoAnimationManager::LoadClip)},
                                           {"PoseCapture", on(&GestoAnimationManager::PoseCapture)},
                                           {"ExitWithSave", on(&GestoAnimationManager::ExitWithSave)},
                                           {"ExitWithoutSave", on(&GestoAnimationManager::ExitWithoutSave)},
                                           {"Close", on(&GestoAnimationManager::Close)},
                                           {"OnClickClose", popup(&GestoAnimationPresetPopup::OnClickClose)}},
                                          m.groupLayer3);
    animation.slider = found<ui::Slider>(layout, "ProgressSlider");
    animation.speedSlider = found<ui::Slider>(layout, "SpeedSlider");
    animation.frameLabel = found<ui::Label>(layout, "FrameLabel");
    animation.speedLabel = found<ui::Label>(layout, "SpeedLabel");
    animation.sprButtonPlay = found<ui::Sprite>(layout, "ButtonPlay");
    animation.GroupControlPanel = layout.find("ControlPanel");
    animation.GroupAnimationPopup = layout.find("ClipPanel");
    // The slider starts at 1 whatever value the layout gives it.
    if (ui::Slider* speed = animation.speedSlider.get()) speed->setValue(1.0f);
    // Stored before the clip panel is checked: a layout without `ClipPanel` still leaves the
    // manager reachable, but with no clip popup and no animation categories.
    m.myAnimationManager = self;
    Node* clipPanel = animation.GroupAnimationPopup.get();
    if (!clipPanel) return;
    GestoAnimationPresetPopup& clips = clipPanel->attach<GestoAnimationPresetPopup>();
    *popup.self = refOf(clips);
    // This layout spells the name `TabGrid`, while attachPopup looks for `TapGrid`. Names are
    // matched as written, so the two must not be unified on one side only.
    clips.gridTab = found<ui::Grid>(layout, "TabGrid");
    clips.tabScroll = found<ui::ScrollView>(layout, "TabScroll");
    clips.gridController = found<ui::Grid>(layout, "SlotGrid");
    clips.mainScroll = found<ui::ScrollView>(layout, "MainScroll");
    clips.descLabel = found<ui::Label>(layout, "descLabel");
    clips.acceptLabel = found<ui::Label>(layout, "acceptLabel");
    buildAnimationCategories(m);
}

}  // namespace

// Reads `ui/` plus the file name and builds its widgets under `parent` with the interface atlas.
// If the file cannot be read the result is an empty layout, whose null root is what the callers
// test for.
ui::Layout buildLayout(const std::string& file, const ui::Handlers& handlers, Ref<Node> parent) {
    ui::LayoutOptions options;
    options.parent = std::move(parent);
    options.atlas = ::content::uiAtlas();
    const std::optional<std::string> text = ::content::readDataFile("ui/" + file);
    return text ? ui::Layout::fromText(*text, file, handlers, options) : ui::Layout{};
}

// Registers a builder and builds nothing yet. The lambda outlives this call, so it captures the
// path, the file name and the attach function by value.
void registerWidgetTemplate(const std::string& path, const std::string& file,
                            std::function<void(Node& root, const ui::Layout&)> attach) {
    ::plat::content::registerBuilder<Template>(path, [path, file, attach]() -> Asset<Template> {
        TemplateBuilder builder(path);
        // The layout goes under the template's root and gets no handlers, since the widget's owner
        // is not known at this stage.
        const ui::Layout layout = buildLayout(file, {}, builder.root());
        // A null template is the failure signal; fillModelButtons and buildColourPicker both test
        // for it before adding a child.
        if (!layout.root()) return nullptr;
        // The component goes on the template's root, not on the layout's, because users of the
        // template look for it on the very node that ui::addChild returns.
        attach(*builder.root().get(), layout);
        // Freezing comes last, once the layout and the components are in place.
        return builder.freeze();
    });
}

void registerPickerTemplates() {
    registerWidgetTemplate("PoseTabElement", "pose_tab_element.json", [](Node& root, const ui::Layout& layout) {
        GestoTapElementController& tab = root.attach<GestoTapElementController>();
        tab.thisButton = found<ui::Button>(layout, "PoseTabElement");
        // The background is the button itself seen as a sprite, not a separate widget, so a change
        // to one shows on the other. The swatch's `colockPick` below works the same way.
        tab.background = Ref<ui::Sprite>(tab.thisButton.get());
        tab.labelTitle = found<ui::Label>(layout, "Title");
        tab.specialIcon = found<ui::Sprite>(layout, "SpecialIcon");
    });
    // The two prop slots share the attach step and differ only in layout file, so both layouts
    // must name their sprites `Icon` and `Selector`.
    registerWidgetTemplate("PrefabUI_PropsSlot", "props_slot.json", attachSlot);
    registerWidgetTemplate("PrefabUI_PropsSlot_DLC", "props_slot_dlc.json", attachSlot);
    registerWidgetTemplate(GestoColorPickPopup::kSwatchTemplate, "color_pick_button.json", [](Node& root, const ui::Layout& layout) {
        GestoColorPick& pick = root.attach<GestoColorPick>();
        pick.button = found<ui::Button>(layout, "ColorPickButton");
        pick.colockPick = Ref<ui::Sprite>(pick.button.get());
        pick.seletedObj = layout.find("Selected");
    });
    registerWidgetTemplate("PrefabUI_ModelPoseSlot", "model_pose_slot.json", attachSlot);
    // The hand-pose, head-prop, shoe and shoulder slots; pose icons unless the slot is given an atlas.
    registerWidgetTemplate("PrefabUI_HandPoseSlot", "hand_pose_slot.json", [](Node& root, const ui::Layout& layout) {
        attachSlot(root, layout);
        if (ui::Sprite* icon = layout.find<ui::Sprite>("Icon")) icon->setAtlas(iconAtlas(IconAtlas::PoseIcons));
    });
    registerWidgetTemplate("PrefabUI_AnimationSlot", "animation_slot.json", [](Node& root, const ui::Layout& layout) {
        attachSlot(root, layout);
        // Every animation slot starts with the animation icon atlas already set, so code filling
        // it can set just the sprite.
        if (ui::Sprite* icon = layout.find<ui::Sprite>("Icon")) icon->setAtlas(iconAtlas(IconAtlas::AnimationIcons));
    });
    registerWidgetTemplate("PrefabUI_PosePack", "pose_pack.json", [](Node& root, const ui::Layout& layout) {
        GestoPosePackUI& pack = root.attach<GestoPosePackUI>();
        pack.button = found<ui::Button>(layout, "PosePack");
        pack.buttonSprite = found<ui::Sprite>(layout, "Icon");
        if (ui::Sprite* icon = pack.buttonSprite.get()) icon->setAtlas(iconAtlas(IconAtlas::PoseIcons));
        pack.selectedSprite = layout.find("Selected");
        // The text component is attached inside the template with id -1, and its reference is kept
        // in `stringSet` so that the id can be given per pack.
        if (ui::Label* caption = layout.find<ui::Label>("Caption")) pack.stringSet = refOf(GestoFixedString::attach(*caption, -1));
    });
    registerWidgetTemplate(kModelButton, "model_button.json", [](Node& root, const ui::Layout& layout) {
        GestoUIButtonController_ModelSelect& button = root.attach<GestoUIButtonController_ModelSelect>();
        // These two references are what fillModelButtons writes each row's name and portrait
        // through; if one is empty, that part of the button is skipped.
        button.labelModelName = found<ui::Label>(layout, "Name");
        button.spritePortrait = found<ui::Sprite>(layout, "Portrait");
    });
}

void buildPickers(gestoMainManager& m, const Ref<Node>& uiRoot) {
    // The list is positional, from the interface atlas at 0 to the hand-prop icons at 4. Inserting
    // an atlas in the middle would shift those after it.
    m.myAtlasPack = {::content::uiAtlas(), iconAtlas(IconAtlas::HairIcons), iconAtlas(IconAtlas::PresetIcons1),
                     iconAtlas(IconAtlas::PresetIcons2), iconAtlas(IconAtlas::HandPropIcons)};
    // The builders do not depend on each other's popups: if one layout is missing, only that
    // builder's part of the manager lacks its reference and the calls after it still run.
    buildModelPicker(m, uiRoot);
    buildPropsPicker(m, uiRoot);
    buildAddObjectMenu(m, uiRoot);
    buildColourPickers(m, uiRoot);
    buildHeadPropPicker(m, uiRoot);
    buildShoePicker(m, uiRoot);
    buildSkirtGroup(m, uiRoot);
    buildPosePresetPicker(m, uiRoot);
    buildPresetChooser(m, uiRoot);
    buildStartPosePicker(m, uiRoot);
    buildHandPresetPicker(m, uiRoot);
    buildHandPopup(m, uiRoot);
    buildShoulderPresetPicker(m, uiRoot);
    // The pose library: hidden scene objects holding the presets.
    Ref<Node> library = Node::create("PresetLibrary");
    // Hidden before it is filled, so the presets are created under an inactive parent and do not
    // show while the library is being built.
    library->setActive(false);
    buildPoseLibrary(m, library);
    // This and the animation layer take their parents from the manager's `groupLayer1` and
    // `groupLayer3`, which therefore have to be set before buildPickers is called; a null layer
    // makes the step do nothing.
    buildCameraPresets(m);
    buildAnimationLayer(m);
}

}  // namespace pickers
