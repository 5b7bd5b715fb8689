/*
 * Builds the editor's main scene from a JSON layout. registerMainScene registers the content and
 * templates and hands build to the scene registry; build then makes the camera, lights, floor and
 * manager, loads the interface and lets a row of helpers add panels and popups to it. The helpers
 * share the gestoMainManager, whose fields they fill with references, while button callbacks find
 * it through gestoMainManager::instance at the moment of the call. The order in build matters,
 * since some helpers read fields or components that earlier ones put in place.
 */
#include "editor/main_scene.h"

#include "content/template_sink.h"

#include "content/data_files.h"
#include "content/figure_parts.h"
#include "content/human_figures.h"
#include "content/rig_templates.h"
#include "content/ui_sprites.h"
#include "editor/gesto_main_manager.h"
#include "editor/manager_gizmo_hooks.h"
#include "editor/manager_panel_commands.h"
#include "editor/object_list_scene.h"
#include "editor/view_layer_scene.h"
#include "editor/tactra_orbit_script.h"
#include "figures/figure_part_services.h"
#include "pickers/picker_scene.h"
#include "posing/posing_editors.h"
#include "shell/fps_show.h"
#include "shell/gesto_bg_maker.h"
#include "shell/gesto_billboard_button.h"
#include "shell/gesto_button_controller.h"
#include "shell/gesto_cursor_controller.h"
#include "platform/app.h"
#include "platform/content.h"
#include "platform/hair.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/render_settings.h"
#include "platform/ui_canvas.h"
#include "platform/ui_grid.h"
#include "platform/ui_layout.h"
#include "platform/ui_button.h"
#include "platform/ui_label.h"
#include "shell/gesto_fixed_string.h"
#include "shell/gesto_rotation_checker.h"
#include "shell/gesto_start_menu.h"
#include "shell/scroll_show.h"
#include "online/gesto_server_config.h"
#include "platform/signin.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

using namespace plat;

namespace editor {

namespace {

constexpr const char* kLayoutFile = "scenes/mainScene_empty.json";
// Type ids index the manager's name and folder lists, so valid ids run from 0 to 32.
constexpr int kHumanTypeCount = 33;
// UI pixels between the screen's edge and the button rows.
constexpr int kRowMargin = 24;

// Marking the camera as main is what lets render::mainCamera() find it, which the field of view
// settings depend on.
Ref<Node> makeCamera(const SceneCameraRecord& record) {
    Ref<Node> cam = Node::create("Main Camera");
    cam->setLocalPosition(record.position);
    cam->setLocalEuler(record.euler);
    Camera& camera = cam->attach<Camera>();
    camera.setMain(true);
    camera.setVerticalFov(record.fov);
    return cam;
}

Ref<Node> makeLight(const SceneLightRecord& record) {
    Ref<Node> n = Node::create(record.name);
    n->setLocalEuler(record.euler);
    Light& light = n->attach<Light>();
    light.setIntensity(record.intensity);
    light.setColor(record.color);
    light.setCastsShadows(record.shadows);
    return n;
}

// A flat rectangle centred on the origin at height 0. The record's size.y runs along z: a size of
// 10 by 6 gives corners from (-5, 0, -3) to (5, 0, 3).
Ref<Node> makeFloor(const SceneFloorRecord& record) {
    const Vec2 h = record.size * 0.5f;
    auto mesh = Mesh::create();
    mesh->positions = {{-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}};
    mesh->normals.assign(4, kUp);
    mesh->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Both triangles wind the same way, with the cross product of their edges pointing up like the
    // normals.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    auto material = Material::create(record.name);
    material->set("_Color", record.color);
    material->set("_RimColor", Color{0.0f, 0.0f, 0.0f, 1.0f});  // a floor seen edge-on stays the floor's colour
    material->set("_GridSize", record.gridSize);
    material->set("_GridColor", record.gridColor);
    Ref<Node> floor = Node::create(record.name);
    Renderer& r = floor->attach<Renderer>();
    r.setMesh(mesh);
    r.setMaterialAsset(0, material);
    // Hair springs keep above it (the manager hands it to the figures' parts).
    floor->attach<hair::SpringCollider>().setPlane();
    return floor;
}

// A thin ring with a notch at its front, just above the floor: the mark under the selection.
Ref<Node> makeCursor() {
    static constexpr int kSegments = 48;
    // The lift keeps the ring off the floor's plane at height 0; at the same height the two
    // surfaces would flicker through each other.
    static constexpr float kInner = 0.42f, kOuter = 0.5f, kLift = 0.004f;
    auto mesh = Mesh::create();
    // The loop includes kSegments itself, which gives 49 pairs of inner and outer points, 98 in
    // all. The last pair lies on the first, so the last segment can point at the pair after it
    // without wrapping round.
    for (int i = 0; i <= kSegments; ++i) {
        // With the sine on x and the cosine on z, angle 0 points along +z, the side where the
        // notch sits.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
        mesh->positions.push_back(dir * kInner + Vec3(0, kLift, 0));
        mesh->positions.push_back(dir * kOuter + Vec3(0, kLift, 0));
    }
    // Each segment is two triangles between its own pair, a and a + 1, and the next pair, a + 2
    // and a + 3. For the last segment a is 94, so it reaches up to point 97.
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        const std::uint32_t a = 2 * i;
        mesh->indices.insert(mesh->indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    // The index is taken before the notch's points are added, so it names the first of them, 98.
    const auto notch = static_cast<std::uint32_t>(mesh->positions.size());
    mesh->positions.insert(mesh->positions.end(), {{-0.08f, kLift, kOuter}, {0.08f, kLift, kOuter}, {0.0f, kLift, kOuter + 0.12f}});
    // The tip comes second so that the triangle winds like the ring; left, right, tip would face
    // down.
    mesh->indices.insert(mesh->indices.end(), {notch, notch + 2, notch + 1});
    // One upward normal per point, so this has to follow the last point added.
    mesh->normals.assign(mesh->positions.size(), kUp);
    auto material = Material::create("cursor");
    material->set("_Color", Color(0.36f, 0.78f, 0.78f, 1.0f));
    Ref<Node> cursor = Node::create("selectionCursor");
    Renderer& r = cursor->attach<Renderer>();
    r.setMesh(mesh);
    r.setMaterialAsset(0, material);
    // The mark starts hidden, as nothing is selected in a new scene.
    cursor->setActive(false);
    return cursor;
}

// Both lists get their full length first, so a type the catalogue lacks, or a missing catalogue,
// leaves an empty string at its index and not a short list.
void setCatalogue(gestoMainManager& m) {
    m.prefabModelsName.assign(kHumanTypeCount, "");
    m.myModelFullPath.assign(kHumanTypeCount, "");
    const ::content::HumanFigureCatalogue* catalogue = ::content::humanFigureCatalogue();
    if (!catalogue) return;
    for (const ::content::HumanFigureType& t : catalogue->types) {
        // An id outside the lists is skipped. If two entries share an id, the later one stays.
        if (t.type < 0 || t.type >= kHumanTypeCount) continue;
        m.prefabModelsName[t.type] = t.name;
        m.myModelFullPath[t.type] = t.folder;
    }
}

Asset<Material> colourMaterial(const std::string& name, const Color& colour) {
    auto material = Material::create(name);
    material->set("_Color", colour);
    return material;
}

// Version 1 props draw from the manager's palette and its selection material.
void setPropMaterials(gestoMainManager& m, const MainSceneLayout& layout) {
    // Cleared before filling, so that a material's place in the list is the place of its colour in
    // the layout.
    m.propMaterials.clear();
    for (std::size_t i = 0; i < layout.propColours.size(); ++i) {
        m.propMaterials.push_back(colourMaterial("prop colour " + std::to_string(i), layout.propColours[i]));
    }
    m.material_Selected = colourMaterial("prop selected", layout.selectedPropColour);
    PropSharedMaterials& shared = propSharedMaterials();
    // The callbacks look the manager up on each call and capture nothing from this scene, so they
    // return null when there is no manager.
    shared.colour = [](int index) {
        gestoMainManager* manager = gestoMainManager::instance.get();
        return manager ? manager->GetPropMaterial(index) : nullptr;
    };
    shared.selected = [] {
        gestoMainManager* manager = gestoMainManager::instance.get();
        return manager ? manager->GetPropMaterial_Selected() : nullptr;
    };
}

// The figures' body and eye colour tables, which the colour picker's swatches show.
void setFigureMaterials(gestoMainManager& m) {
    const ::content::PartMaterials* materials = ::content::partMaterials();
    // Without the tables the manager's two material lists stay as they are.
    if (!materials) return;
    m.bodyMaterials = materials->skin;
    m.eyeMaterials = materials->eye;
}

// Fills the manager's fields by name. The names have to match the interface layout's, so renaming
// a node there means changing it here too; a sprite that is not found leaves its field unset.
void bindInterface(gestoMainManager& m, const ui::Layout& layout) {
    m.groupLayer1 = layout.find("groupLayer1");
    m.groupLayer2 = layout.find("groupLayer2");
    m.groupLayer3 = layout.find("groupLayer3");
    m.underMainMenu = layout.find("underMainMenu");
    m.uiGroupWorkHistory = layout.find("uiGroupWorkHistory");
    m.popupsBG = layout.find("popupsBG");
    m.popupsBG2 = layout.find("popupsBG2");
    m.progressObject = layout.find("progressObject");
    m.groupAppearanceButtons = layout.find("groupAppearanceButtons");
    m.buttonSaveGroup = layout.find("ButtonSaveGroup");
    if (Node* top = layout.find("GroupTopButtons").get()) {
        // The groups are added in the order of their nodes, which gives each its index in
        // GroupTopButtons.
        for (const Ref<Node>& group : top->children()) m.GroupTopButtons.push_back(group);
    }
    if (ui::Sprite* icon = layout.find<ui::Sprite>("spriteControlModeIcon")) m.spriteControlModeIcon = refOf(*icon);
    if (ui::Sprite* icon = layout.find<ui::Sprite>("MaterialIcon")) m.materialIcon = refOf(*icon);
    // Both popup backdrops get a GestoBGMaker, if the layout has them.
    for (const Ref<Node>& backdrop : {m.popupsBG, m.popupsBG2}) {
        if (Node* n = backdrop.get()) n->attach<GestoBGMaker>();
    }
    if (Node* badge = layout.find("FolderBillboard").get()) {
        GestoBillboardButton& b = badge->attach<GestoBillboardButton>();
        b.RepositionAtParent = {0.0f, 0.35f, 0.0f};
        b.DefaultScale = 1.0f;
        b.distanceCamera = 36.0f;
        for (const Ref<Node>& child : badge->children()) {
            // If several children carry a label, the last one is kept.
            if (ui::Label* label = child->component<ui::Label>()) b.labelNumber = refOf(*label);
        }
        m.folderBillboard = refOf(b);
    }
}

// Read while the scene is being built, so it has to be set before that; a later change leaves a
// standing scene as it is.
bool debugOverlays = false;

// The frame rate in a small window at the top left, and the object list's scroll position under it.
void buildDebugOverlays(gestoMainManager& m, Node& canvas) {
    if (!debugOverlays) return;
    m.node().attach<FPS_Show>();
    Ref<Node> readOut = Node::create("SCROLL_Show", refOf(canvas));
    ui::Label& label = readOut->attach<ui::Label>();
    label.setFontSize(14);
    label.setSize(220, 24);
    // The label is pinned 10 pixels in from the canvas's left edge and 70 below its top;
    // applyAnchors then puts both into effect.
    label.setAnchor(ui::Edge::Left, refOf(*canvas.component<ui::Widget>()), 0.0f, 10);
    label.setAnchor(ui::Edge::Top, refOf(*canvas.component<ui::Widget>()), 1.0f, -70);
    label.applyAnchors();
    SCROLL_Show& show = readOut->attach<SCROLL_Show>();
    show.log = refOf(label);
    // The scroll view is reached through the manager's object list, so this helper has to run
    // after the list has been built. Without a list the label stays and has nothing to follow.
    if (GestoUISelectorController* list = m.myModels_UISelector.get()) {
        if (ui::ScrollView* scroll = list->main_scrollViewController.get()) show.nomarlModelT = scroll->nodeRef();
    }
}

// The lower main menu's buttons hand their index to the manager.
void bindMainMenuButtons(const ui::Layout& layout) {
    // Pairs a button's name in the layout with the index the manager receives. Another menu button
    // needs a row here, and names the layout lacks are skipped.
    static constexpr std::pair<const char*, int> kButtons[] = {{"ButtonAddModel", 0}};
    for (const auto& [name, index] : kButtons) {
        ui::Button* button = layout.find<ui::Button>(name);
        if (!button) continue;
        GestoButtonController& c = button->node().attach<GestoButtonController>();
        c.buttonIndex = index;
        // The caption and the icon are looked for among the button's direct children, not deeper.
        for (const Ref<Node>& child : button->node().children()) {
            if (ui::Label* label = child->component<ui::Label>()) c.labelIconName = refOf(*label);
            if (ui::Sprite* icon = child->component<ui::Sprite>()) c.spriteIcon = refOf(*icon);
        }
        // The callback is set before the click is connected, so the controller is complete when a
        // click first reaches it.
        c.onMainMenuButton = [](int i) {
            if (gestoMainManager* manager = gestoMainManager::instance.get()) manager->OnClickMainMenuButton(i);
        };
        button->onClick.add([controller = refOf(c)] {
            if (GestoButtonController* b = controller.get()) b->OnClickThis();
        });
    }
}

// The work-mode caption is a fixed string once the layout's labels are.
void bindModeLabel(gestoMainManager& m, const ui::Layout& layout) {
    if (GestoFixedString* label = layout.find<GestoFixedString>("labelControlModeCurrent")) {
        m.labelControlModeCurrent = refOf(*label);
    }
}

// Button rows take the buttons other panels add to them: the lower main menu stays centred and
// the top right row ends at the right margin, whatever their number.
void alignButtonRows(const ui::Layout& layout) {
    // Gives an empty reference for a widget without a canvas.
    const auto canvasOf = [](ui::Widget& w) {
        ui::Widget* canvas = w.canvas();
        return canvas ? refOf(*canvas) : Ref<ui::Widget>{};
    };
    // Counts by each button's own active flag. A hidden parent therefore does not bring the count
    // to zero, which matters because the rows are aligned while the start menu keeps the editing
    // layer hidden.
    const auto shownCells = [](const ui::Grid& row) {
        int n = 0;
        for (const Ref<Node>& child : row.node().children()) n += child->ownActive() ? 1 : 0;
        return n;
    };
    if (ui::Grid* under = layout.find<ui::Grid>("UnderMainMenuRow")) {
        // The gap after the last button is taken off, so the visible buttons are centred and not
        // the cells. With cells of 100, a width() of 90 and five buttons shown, the width is 500 -
        // 10 = 490 and the left edge goes 245 left of the middle.
        const int width = shownCells(*under) * under->cellSize().x - (under->cellSize().x - under->width());
        under->setAnchor(ui::Edge::Left, canvasOf(*under), 0.5f,
                         -width / 2);
        under->applyAnchors();
    }
    if (ui::Grid* right = layout.find<ui::Grid>("TopButtonsRight")) {
        const int cells = shownCells(*right);
        // The anchor is moved left by every cell but the first, so the last button ends at the
        // margin. Four cells of 80 give -24 - 240 = -264. The max keeps an empty row from being
        // pushed right by a whole cell.
        right->setAnchor(ui::Edge::Right, canvasOf(*right), 1.0f,
                         -kRowMargin - std::max(0, cells - 1) * right->cellSize().x);
        right->applyAnchors();
    }
}

// Labels given a text id in the layout show it until they are texted: each becomes a fixed string
// of that id, so the language change re-texts it.
void attachFixedStrings(Node& root) {
    // Inactive labels are included, since popups and panels that are still hidden need their texts
    // too.
    for (ui::Label* label : root.componentsInSubtree<ui::Label>(Include::All)) {
        const std::string& id = label->text();
        int index = 0;
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), index);
        // The whole text has to be a number: "443" is taken, while "12 px", an empty text and a
        // number too large for an int are passed over. A label that merely shows a number would be
        // taken for an id as well.
        if (id.empty() || ec != std::errc{} || end != id.data() + id.size()) continue;
        GestoFixedString::attach(*label, index);
    }
}

// The toast, the save/load popup and the confirmation popup go on top of the interface; the popups
// answer the manager.
void buildMessageSurfaces(gestoMainManager& m, const Ref<Node>& uiRoot) {
    ui::LayoutOptions options;
    options.parent = uiRoot;
    // The four layouts that follow share these options, so they have the same parent and the same
    // atlas.
    options.atlas = ::content::uiAtlas();
    const ui::Layout toast = gestoToastMessageController::build(options);
    if (Node* n = toast.root().get()) m.toastMessageController = refOf(*n->component<gestoToastMessageController>());
    const ui::Layout slots = GestoSaveLoadPopupManager::build(options);
    if (Node* n = slots.root().get()) {
        // The controller is looked for on the layout's root node, so
        // GestoSaveLoadPopupManager::build has to attach it there. The other popups below are
        // found in the same way.
        GestoSaveLoadPopupManager& controller = *n->component<GestoSaveLoadPopupManager>();
        controller.owner = Ref<Component>(&m);
        m.mySaveLoadPopup = refOf(controller);
    }
    const ui::Layout menu = gestoMainPopupController::build(options);
    if (Node* n = menu.root().get()) {
        // These popups are built after build has run attachFixedStrings over the interface, so
        // each one with text ids needs a pass of its own.
        attachFixedStrings(*n);
        m.mainPopupManager = refOf(*n->component<gestoMainPopupController>());
    }
    const ui::Layout help = gestoPopupShortcutHelp::build(options);
    if (Node* n = help.root().get()) {
        attachFixedStrings(*n);
        m.popupShortCutHelpManager = refOf(*n->component<gestoPopupShortcutHelp>());
    }
    const ui::Layout popup = gestoPopupController::build(options);
    if (Node* n = popup.root().get()) {
        gestoPopupController& controller = *n->component<gestoPopupController>();
        // The receiver is the manager, held as a plain Component.
        controller.receiver = Ref<Component>(&m);
        m.popupManager = refOf(controller);
    }
}

// data/ui/rotation_anchors.json: which widgets of the interface take the ten corner roles of the
// rotation checker, the group it places and the rotate button with its icon (names; "" for none).
struct RotationAnchors {
    std::string AnchorLeftTop, AnchorRightTop, AnchorLeftBottom, AnchorRightBottom, AnchorLeftTop2, AnchorRightTop2,
        AnchorLeftBottom2, AnchorleftBottom3, AnchorLeftTop3, AnchorRightTop3, RePositionGroup, screen_rotButton,
        screen_rotSprite;
    // json::fromText fills the struct through this list, so a new role has to be added here as
    // well as above. The spelling counts, including the small l in AnchorleftBottom3.
    PLAT_FIELDS(RotationAnchors, AnchorLeftTop, AnchorRightTop, AnchorLeftBottom, AnchorRightBottom, AnchorLeftTop2,
                AnchorRightTop2, AnchorLeftBottom2, AnchorleftBottom3, AnchorLeftTop3, AnchorRightTop3, RePositionGroup,
                screen_rotButton, screen_rotSprite)
};

// The checker on the interface's root, with the widgets the layout names for its roles.
void buildRotationChecker(gestoMainManager& m, Node& uiRoot) {
    // Attached and stored before the file is read, so a missing or unreadable file leaves a
    // checker without anchors and not an empty reference in the manager.
    GestoRotationChecker& checker = uiRoot.attach<GestoRotationChecker>();
    m.rotaionChecker = refOf(checker);
    const std::optional<std::string> text = ::content::readDataFile("ui/rotation_anchors.json");
    const std::optional<RotationAnchors> names = text ? json::fromText<RotationAnchors>(*text) : std::nullopt;
    if (!names) return;
    // Returns the first node of that name the walk meets and stops there, so a duplicate further
    // on is ignored. Inactive nodes are searched too, and an empty name gives an empty reference.
    const auto node = [&uiRoot](const std::string& name) {
        Ref<Node> found;
        if (name.empty()) return found;
        uiRoot.forEachInSubtree(
            [&](Node& n) {
                if (n.name() != name) return Walk::Continue;
                found = refOf(n);
                return Walk::Stop;
            },
            Include::All);
        return found;
    };
    // A node that exists but has no widget counts as not found, and its role stays empty.
    const auto widget = [&node](const std::string& name) {
        Node* n = node(name).get();
        ui::Widget* w = n ? n->component<ui::Widget>() : nullptr;
        return w ? refOf(*w) : Ref<ui::Widget>{};
    };
    checker.AnchorLeftTop = widget(names->AnchorLeftTop);
    checker.AnchorRightTop = widget(names->AnchorRightTop);
    checker.AnchorLeftBottom = widget(names->AnchorLeftBottom);
    checker.AnchorRightBottom = widget(names->AnchorRightBottom);
    checker.AnchorLeftTop2 = widget(names->AnchorLeftTop2);
    checker.AnchorRightTop2 = widget(names->AnchorRightTop2);
    checker.AnchorLeftBottom2 = widget(names->AnchorLeftBottom2);
    checker.AnchorleftBottom3 = widget(names->AnchorleftBottom3);
    checker.AnchorLeftTop3 = widget(names->AnchorLeftTop3);
    checker.AnchorRightTop3 = widget(names->AnchorRightTop3);
    checker.RePositionGroup = node(names->RePositionGroup);
    checker.screen_rotButton = node(names->screen_rotButton);
    Node* icon = node(names->screen_rotSprite).get();
    ui::Sprite* sprite = icon ? icon->component<ui::Sprite>() : nullptr;
    if (sprite) checker.screen_rotSprite = refOf(*sprite);
}

// The start menu over the editing layer, which shows once the user starts, and the consent popup
// over both.
void buildStartMenu(gestoMainManager& m, const Ref<Node>& uiRoot) {
    // Stores the start menu in the manager, where buildAccount picks it up, and hides the editing
    // layer behind it.
    ui::LayoutOptions options;
    options.parent = uiRoot;
    options.atlas = ::content::uiAtlas();
    const ui::Layout menu = GestoStartMenu::build(options);
    Node* n = menu.root().get();
    // Leaving here keeps the editing layer visible, as there would be no menu to bring it back.
    if (!n) return;
    GestoStartMenu& start = *n->component<GestoStartMenu>();
    start.host = Ref<Component>(&m);
    m.startMenu = refOf(start);
    if (m.groupLayer1) m.groupLayer1->setActive(false);
    const ui::Layout consent = GestoPrivacyPolicyPopup::build(options);
    if (Node* popup = consent.root().get()) {
        GestoPrivacyPolicyPopup& privacy = *popup->component<GestoPrivacyPolicyPopup>();
        privacy.host = Ref<Component>(&m);
        m.privacyPolicyPopup = refOf(privacy);
    }
}

// The account: the server and the sign-in services from configuration, the account manager on
// the manager's object, the login popup and the account selection above the start menu.
void buildAccount(gestoMainManager& m, const Ref<Node>& uiRoot, Node& managerNode) {
    // The server and the sign-in clients are configured first, so they are set even when the
    // popups below cannot be built.
    const GestoServerConfig config = GestoServerConfig::Read();
    GestoPacketManager::Configure(config);
    // Turns the configuration's record into the platform's. The values are matched by position, so
    // their order has to follow the members of signin::OAuthClient.
    const auto client = [](const GestoOAuthClient& c) {
        return signin::OAuthClient{c.clientId, c.clientSecret, c.authorizeUrl, c.tokenUrl, c.graphUrl, c.scope};
    };
    signin::setDesktopClients(client(config.google), client(config.facebook));
    ui::LayoutOptions options;
    options.parent = uiRoot;
    options.atlas = ::content::uiAtlas();
    const ui::Layout select = GestoSelectAccount::build(options);
    const ui::Layout login = GestoLoginPopup::build(options);
    Node* selectNode = select.root().get();
    Node* loginNode = login.root().get();
    // The two popups and the account manager refer to one another, so if either popup is missing
    // none of them is connected and no account manager is attached.
    if (!selectNode || !loginNode) return;
    GestoSelectAccount& selectPopup = *selectNode->component<GestoSelectAccount>();
    GestoLoginPopup& loginPopup = *loginNode->component<GestoLoginPopup>();
    GestoUserAccountManager& accounts = managerNode.attach<GestoUserAccountManager>();
    // The client id has to be in place before Init_GooglePlus runs.
    accounts.webClientId_Adnroid = accounts.webClientId_IOS = config.google.clientId;
    accounts.Init_GooglePlus();
    accounts.popup = refOf(loginPopup);
    // A copy of the manager's reference, so buildStartMenu has to run before this; otherwise the
    // account manager and the login popup would hold an empty one.
    accounts.startMenu = m.startMenu;
    accounts.host = Ref<Component>(&m);
    selectPopup.accountManager = refOf(accounts);
    selectPopup.host = Ref<Component>(&m);
    loginPopup.startMenu = m.startMenu;
    loginPopup.selectAccountPopup = refOf(selectPopup);
    loginPopup.host = Ref<Component>(&m);
    // Cancelling the login popup aborts the connection in progress, through a reference that is
    // checked at the time of the click.
    loginPopup.onCancel = [manager = refOf(accounts)] {
        if (GestoUserAccountManager* a = manager.get()) a->Abortconnect();
    };
    m.userAccountManager = refOf(accounts);
    m.selectAccountPopup = refOf(selectPopup);
}

// The group popup and the folder choice, with the built-in group presets they place.
void buildGroupPopups(gestoMainManager& m, const Ref<Node>& uiRoot) {
    ui::LayoutOptions options;
    options.parent = uiRoot;
    options.atlas = ::content::uiAtlas();
    // The presets are in the manager before the popups that offer them are built.
    m.dbGroupPresets = groupPresetCategories();
    const ui::Layout group = GestoGroupCreatePopup::build(options);
    if (Node* n = group.root().get()) {
        // As with the message popups, the pass over the whole interface is already done by now, so
        // both group popups turn their own ids into fixed strings.
        attachFixedStrings(*n);
        m.popupGroupManager = refOf(*n->component<GestoGroupCreatePopup>());
    }
    const ui::Layout select = GestoGroupSelectPopup::build(options);
    if (Node* n = select.root().get()) {
        attachFixedStrings(*n);
        m.popupFolderSelect = refOf(*n->component<GestoGroupSelectPopup>());
    }
}

// The orbit pivot on the camera's line of sight, as deep as the origin, so that the first orbit
// turns the view about what it looks at.
void placePivot(const TactraOrbitScript& orbit) {
    const Node* cam = orbit.Orbiter.get();
    Node* pivot = orbit.OrbitTarget.get();
    if (!cam || !pivot) return;
    const Vec3 from = cam->worldPosition();
    const Vec3 forward = cam->forward();
    // The dot product is the origin's depth along the view direction. A camera at (0, 3, -10)
    // looking along +z gets a depth of 10 and a pivot at (0, 3, 0), so the view itself does not
    // move. forward has to have length 1 for this.
    pivot->setWorldPosition(from + forward * dot(-from, forward));
}

// The joint panel over the interface, with the manager's gizmo answers and commands.
void buildJointPanel(gestoMainManager& m, const Ref<Node>& uiRoot) {
    // The panel keeps plain pointers to these two objects, so they are static and outlast any one
    // panel or scene.
    static ManagerGizmoHooks gizmoHooks;
    static ManagerPanelCommands commands;
    m.mainJointController = GestoJointSliderController::Create(uiRoot);
    GestoJointSliderController* panel = m.mainJointController.get();
    if (!panel) return;
    panel->gizmoHooks = &gizmoHooks;
    panel->commands = &commands;
    // The panel's head-prop, shoe, hand and shoulder buttons open the pickers, its foot button the
    // dragon foot editor.
    const auto onManager = [](void (gestoMainManager::*call)()) {
        // Wraps a manager method as a click callback that looks the manager up on each click and
        // does nothing without one.
        return [call] {
            if (gestoMainManager* manager = gestoMainManager::instance.get()) (manager->*call)();
        };
    };
    if (ui::Button* head = panel->buttonHeadProp.get()) head->onClick.add(onManager(&gestoMainManager::OnClickHeadProps));
    if (ui::Button* shoes = panel->buttonShoeProp.get()) shoes->onClick.add(onManager(&gestoMainManager::OnClickShoe));
    if (ui::Button* hand = panel->buttonHandPose.get()) hand->onClick.add(onManager(&gestoMainManager::OnClickOpenHandPosePopup));
    if (ui::Button* shoulder = panel->buttonShoulderPreset.get())
        shoulder->onClick.add(onManager(&gestoMainManager::OnClickShoulder));
    if (ui::Button* foot = panel->buttonDragonFoot.get()) foot->onClick.add(onManager(&gestoMainManager::OpenDragonFootManager));
    // Comes last, after the hooks, the commands and the buttons are in place.
    panel->InitVexa();
}

// The figures read the skirt-drag mode and the touch-over-UI test from the manager.
void bindFigureTouch() {
    // Replaces two of the hooks that registerMainScene filled in earlier. Both answer false when
    // there is no manager.
    figures::FigurePartServices& services = figures::partServices();
    services.skirtDragModeOn = [] {
        const gestoMainManager* manager = gestoMainManager::instance.get();
        return manager && manager->skirtDragModeOn;
    };
    services.isTouchUI = [] {
        const gestoMainManager* manager = gestoMainManager::instance.get();
        return manager && manager->isTouchUI();
    };
}

// Runs when the scene is started. The 3D part and the manager come first, because the interface
// helpers write into the manager's fields.
void build() {
    const std::optional<std::string> text = ::content::readDataFile(kLayoutFile);
    const std::optional<MainSceneLayout> layout = text ? parseMainSceneLayout(*text) : std::nullopt;
    // A missing or refused layout leaves the scene empty; parseMainSceneLayout logs the reason
    // when it refuses one.
    if (!layout) return;

    Ref<Node> camera = makeCamera(layout->camera);
    FishEyeEffect& fishEye = camera->attach<FishEyeEffect>();
    // The first record is the key light and the second the back light. Both indexes are valid
    // because parseMainSceneLayout accepts exactly two lights.
    Ref<Node> key = makeLight(layout->lights[0]);
    Ref<Node> back = makeLight(layout->lights[1]);
    Ref<Node> floor = makeFloor(layout->floor);
    render::settings().setFog(layout->fog);
    render::settings().setFogColor(layout->fogColor);

    Ref<Node> managerNode = Node::create("gestoMainManager");
    gestoMainManager& m = managerNode->attach<gestoMainManager>();
    m.FishEyeController = refOf(fishEye);
    m.gestureCameraConroller = TactraOrbitScript::Create(camera);
    // The pivot is placed from the camera's position and direction, which makeCamera has already
    // set.
    placePivot(*m.gestureCameraConroller.get());
    m.lightDirection = key;
    m.lightBack = back;
    m.floorObject = floor;
    m.folderManager = Node::create("folderManager");
    GestoCursorController& cursor = managerNode->attach<GestoCursorController>();
    cursor.myCursor = makeCursor();
    // The cursor node is given to the controller before the manager gets its reference, so the
    // manager finds a controller with its mark in place.
    m.cursorController = refOf(cursor);
    setCatalogue(m);
    setPropMaterials(m, *layout);
    setFigureMaterials(m);

    // Fonts by script family, as GetFont picks them: others, Japanese, Korean and English.
    m.myFonts = {Font::noto(CjkVariant::ChineseSimplified), Font::noto(CjkVariant::Japanese),
                 Font::noto(CjkVariant::Korean)};

    // The layout keeps its text ids; the manager texts every label when it starts.
    ui::LayoutOptions options;
    options.atlas = ::content::uiAtlas();
    const auto onManager = [](void (gestoMainManager::*call)()) {
        return [call] {
            if (gestoMainManager* manager = gestoMainManager::instance.get()) (manager->*call)();
        };
    };
    // Like onManager, but one step further: the preset manager is taken from the manager at the
    // click, and if either is missing nothing happens.
    const auto onCameraPresets = [](void (GestoCameraPresetManager::*call)()) {
        return [call] {
            gestoMainManager* manager = gestoMainManager::instance.get();
            if (GestoCameraPresetManager* presets = manager ? manager->myCameraPresetManager.get() : nullptr) (presets->*call)();
        };
    };
    // The keys are the handler names used in the interface layout. They need not match the method:
    // OnClickUndo runs UndoWork and OnClickRedo runs RedoWork.
    const ui::Handlers handlers{{"OnClickOpenMenu", onManager(&gestoMainManager::OnClickOpenMenu)},
                                {"OnClickShortCutHelp", onManager(&gestoMainManager::OnClickShortCutHelp)},
                                {"OnClickChangeWorkMode", onManager(&gestoMainManager::OnClickChangeWorkMode)},
                                {"OnClickControlLight", onManager(&gestoMainManager::OnClickControlLight)},
                                {"OnClickControlCamera", onManager(&gestoMainManager::OnClickControlCamera)},
                                {"OnClickScreenRotate", onManager(&gestoMainManager::OnClickScreenRotate)},
                                {"OnClickOpenPresetPosesAndGroup", onManager(&gestoMainManager::OnClickOpenPresetPosesAndGroup)},
                                {"OnClickOpenAnimationPopup", onManager(&gestoMainManager::OnClickOpenAnimationPopup)},
                                {"OnClickUndo", onManager(&gestoMainManager::UndoWork)},
                                {"OnClickGroup_SaveGroup", onManager(&gestoMainManager::OnClickGroup_SaveGroup)},
                                {"OnClickRedo", onManager(&gestoMainManager::RedoWork)},
                                {"OnClickSaveProject", onManager(&gestoMainManager::OnClickSaveProject)},
                                {"OnClickObjectList", onManager(&gestoMainManager::OnClickObjectList)},
                                {"OnClickCameraMode", onManager(&gestoMainManager::OnClickCameraMode)},
                                {"OnClickChangeMaterial", onManager(&gestoMainManager::OnClickChangeMaterial)},
                                {"OnClickLoadProject", onManager(&gestoMainManager::OnClickLoadProject)},
                                {"OnclickTakeScreenShotNormal", onManager(&gestoMainManager::OnclickTakeScreenShotNormal)},
                                {"OnClickTakeScreenShotTransparent",
                                 onManager(&gestoMainManager::OnClickTakeScreenShotTransparent)},
                                {"OnClickButtonSaveCamera", onCameraPresets(&GestoCameraPresetManager::OnClickButtonSaveCamera)},
                                {"OnClickButtonLoadCamera", onCameraPresets(&GestoCameraPresetManager::OnClickButtonLoadCamera)},
                                {"NativeShare", onManager(&gestoMainManager::NativeShare)},
                                {"OpenColorPopupOfSelection", onManager(&gestoMainManager::OpenColorPopupOfSelection)},
                                {"OnClickHeadProps", onManager(&gestoMainManager::OnClickHeadProps)},
                                {"OnClickShoe", onManager(&gestoMainManager::OnClickShoe)},
                                {"OnClickSkirtPhysics", onManager(&gestoMainManager::OnClickSkirtPhysics)},
                                {"TwitterShare", onManager(&gestoMainManager::TwitterShare)}};
    const std::optional<std::string> uiText = ::content::readDataFile(layout->ui);
    // Without the interface's text the scene still has its camera, lights, floor and manager, but
    // no panels.
    if (!uiText) return;
    const ui::Layout screen = ui::Layout::fromText(*uiText, layout->ui, handlers, options);
    bindInterface(m, screen);
    bindMainMenuButtons(screen);
    Node* uiRoot = screen.root().get();
    // Everything below hangs its nodes under this root or searches it, so there is no going on
    // without it.
    if (!uiRoot) return;
    objectlist::buildObjectList(m, screen.root());
    viewlayer::buildViewLayer(m);
    objectlist::buildObjectMenus(m, screen.root());
    pickers::buildPickers(m, screen.root());
    buildRotationChecker(m, *uiRoot);
    // Has to come before buildAccount, which copies the manager's startMenu reference.
    buildStartMenu(m, screen.root());
    buildAccount(m, screen.root(), *managerNode.get());
    // Covers the interface and what has been added under it so far, the start menu and account
    // popups included. Surfaces built further down see to their own labels.
    attachFixedStrings(*uiRoot);
    // Has to follow attachFixedStrings, because the component it looks for does not exist on the
    // label until then.
    bindModeLabel(m, screen);
    // Placed after the object list, the view layer and the pickers, so that buttons they add to
    // the rows are counted.
    alignButtonRows(screen);
    buildJointPanel(m, screen.root());
    posing::buildEditors(m, screen.root());
    buildGroupPopups(m, screen.root());
    // Built after the other panels and popups, so that messages and confirmations lie above them.
    buildMessageSurfaces(m, screen.root());
    bindFigureTouch();
    buildDebugOverlays(m, *uiRoot);
    // Gets the interface's root once all the surfaces above have been built.
    m.myLabelsManager = refOf(managerNode->attach<GestoUILabels>(screen.root()));
}

}  // namespace

// Reads the layout and checks what build relies on. Either failure is logged and gives no layout,
// so a caller has one case to handle.
std::optional<MainSceneLayout> parseMainSceneLayout(std::string_view jsonText) {
    std::optional<MainSceneLayout> layout = json::fromText<MainSceneLayout>(jsonText);
    if (!layout) {
        log::error("mainScene", std::string(kLayoutFile) + " is not JSON");
        return std::nullopt;
    }
    // Checked here because build reads lights[0] and lights[1] directly; a layout with one light
    // or three is refused.
    if (layout->lights.size() != 2) {
        log::error("mainScene", std::string(kLayoutFile) + " needs the key light and the back light");
        return std::nullopt;
    }
    return layout;
}

// Call it before the scene starts, as buildDebugOverlays reads the flag once during the build.
void setDebugOverlays(bool on) { debugOverlays = on; }

// Registers what the scene draws on before the scene itself, so that content, templates and figure
// services are ready when build runs.
void registerMainScene() {
    ::content::registerBuiltInContent();
    pickers::registerPickerTemplates();
    objectlist::registerObjectListTemplates();
    // The manager overrides the hooks it answers itself when the scene starts.
    ::content::fillPartServices(figures::partServices());
    // Hands over the function without calling it; nothing of the scene exists until the registry
    // runs build.
    scene::registerScene(kMainScene, build);
}

}  // namespace editor
