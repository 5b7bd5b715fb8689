/*
 * Builds the three joint editors of the editing scene and hands each to the manager. For each one
 * the layout is loaded first, with handlers that point at a component not yet made; then the
 * component is attached to the layout's root, its fields are filled with widgets found by name,
 * its tabs are created and BindWidgets is called. The manager's reference is set last, so an
 * editor whose layout has no root never reaches it.
 */
#include "posing/posing_editors.h"

#include "content/ui_sprites.h"
#include "editor/gesto_main_manager.h"
#include "pickers/icon_atlases.h"
#include "pickers/picker_scene.h"
#include "platform/content.h"
#include "platform/ui.h"
#include "platform/ui_grid.h"
#include "posing/joint_slider_helpers.h"
#include "shell/gesto_fixed_string.h"

#include <charconv>
#include <memory>

using namespace plat;

namespace posing {
namespace {

constexpr const char* kTabTemplate = "PoseTabElement";
// Text id of the first finger tab. Tab i shows id 271 + i, so the third gets 273 and the ids have
// to be consecutive.
constexpr int kTextThumb = 271;
const Color kFingerGuide{1.0f, 0.85f, 0.2f, 1.0f};

// A name missing from the layout gives an empty Ref instead of stopping the build, so code that
// uses these fields has to test them.
template <class T>
Ref<T> found(const ui::Layout& layout, const std::string& name) {
    T* c = layout.find<T>(name);
    return c ? refOf(*c) : Ref<T>{};
}

// The handlers of an editor reach its component once it exists.
template <class T>
struct Binder {
    // Cell shared by the Binder and its handlers, empty at first and filled by attach. A plain Ref
    // copied into each handler would stay empty, as the handlers are made before the component.
    std::shared_ptr<Ref<T>> self = std::make_shared<Ref<T>>();
    std::function<void()> operator()(void (T::*call)()) const {
        // Captures the cell by value, so the handler can outlive the Binder, which is a local of
        // the build function.
        return [s = self, call] {
            // Looked up at each call; with no component there, the handler does nothing.
            if (T* c = s->get()) (c->*call)();
        };
    }
    // Returns null when the layout has no root. The cell then stays empty, and the build functions
    // return without touching the manager.
    T* attach(const ui::Layout& layout) const {
        Node* root = layout.root().get();
        if (!root) return nullptr;
        T& c = root->attach<T>();
        *self = refOf(c);
        return &c;
    }
};

// Tabs made under the layout's grid `grid`; `caption` labels tab i (a text id when it gives one).
template <std::size_t N>
void makeTabs(const ui::Layout& layout, const std::string& grid, std::array<Ref<GestoTapElementController>, N>& tabs,
              const std::function<void(ui::Label&, int)>& caption) {
    ui::Grid* g = layout.find<ui::Grid>(grid);
    if (!g) return;
    for (std::size_t i = 0; i < N; ++i) {
        const Asset<Template> source = plat::content::load<Template>(kTabTemplate);
        Node* made = source ? ui::addChild(refOf(g->node()), source).get() : nullptr;
        GestoTapElementController* tab = made ? made->component<GestoTapElementController>() : nullptr;
        // Ends the whole function: tabs already made stay in the array, later entries are left as
        // they were and layOut is skipped.
        if (!tab) return;
        if (ui::Label* label = tab->labelTitle.get()) caption(*label, static_cast<int>(i));
        tabs[i] = refOf(*tab);
    }
    g->layOut();
}

// Labels given a text id in the layout become fixed strings of it (the editors are built after the
// interface's labels were fixed).
void fixStrings(const ui::Layout& layout) {
    Node* root = layout.root().get();
    if (!root) return;
    for (ui::Label* label : root->componentsInSubtree<ui::Label>(Include::All)) {
        const std::string& id = label->text();
        int index = 0;
        const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), index);
        // The whole text must be a number. "271" is used up and becomes id 271, while "12 px"
        // stops at the space, fails the end test and keeps its text; a number too large for int
        // fails through ec.
        if (!id.empty() && ec == std::errc{} && end == id.data() + id.size()) GestoFixedString::attach(*label, index);
    }
}

// Tabs numbered from 1.
void numbered(ui::Label& label, int i) { label.setText(std::to_string(i + 1)); }

void buildFingerEditor(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<GestoFingerEditManager> on;
    const ui::Layout layout = pickers::buildLayout("finger_editor.json",
                                                   {{"ResetFinger", on(&GestoFingerEditManager::ResetFinger)},
                                                    {"ClosePopup", on(&GestoFingerEditManager::ClosePopup)}},
                                                   uiRoot);
    GestoFingerEditManager* e = on.attach(layout);
    if (!e) return;
    fixStrings(layout);
    e->sliderZ = found<ui::Slider>(layout, "sliderZ");
    e->sliderY = found<ui::Slider>(layout, "sliderY");
    e->sliderX_1 = found<ui::Slider>(layout, "sliderX_1");
    e->sliderX_2 = found<ui::Slider>(layout, "sliderX_2");
    e->sliderX_3 = found<ui::Slider>(layout, "sliderX_3");
    e->labelRot_Z = found<ui::Label>(layout, "labelRot_Z");
    e->labelRot_Y = found<ui::Label>(layout, "labelRot_Y");
    e->labelRot_X1 = found<ui::Label>(layout, "labelRot_X1");
    e->labelRot_X2 = found<ui::Label>(layout, "labelRot_X2");
    e->labelRot_X3 = found<ui::Label>(layout, "labelRot_X3");
    e->spriteOrgHandIcon = found<ui::Sprite>(layout, "HandIcon");
    if (ui::Sprite* icon = e->spriteOrgHandIcon.get()) icon->setAtlas(pickers::iconAtlas(pickers::IconAtlas::PoseIcons));
    makeTabs(layout, "FingerTabs", e->fingerTabs, [](ui::Label& label, int i) { GestoFixedString::attach(label, kTextThumb + i); });
    e->axisGuide = joint_slider::makeAxisGuide("FingerAxisGuide", kFingerGuide);
    e->BindWidgets();
    m.FingerEditManager = refOf(*e);
}

void buildFootEditor(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<DragonFootEditManager> on;
    const ui::Layout layout = pickers::buildLayout("dragon_foot_editor.json",
                                                   {{"OnClickClose", on(&DragonFootEditManager::OnClickClose)},
                                                    {"Reset", on(&DragonFootEditManager::Reset)},
                                                    {"Mirror", on(&DragonFootEditManager::Mirror)},
                                                    {"Undo", on(&DragonFootEditManager::Undo)},
                                                    {"Redo", on(&DragonFootEditManager::Redo)}},
                                                   uiRoot);
    DragonFootEditManager* e = on.attach(layout);
    if (!e) return;
    // Has to run before makeTabs: tabs captioned "1" or "2" would otherwise be taken for text ids
    // 1 and 2.
    fixStrings(layout);
    e->sliderToeX = found<ui::Slider>(layout, "sliderToeX");
    e->sliderToeY = found<ui::Slider>(layout, "sliderToeY");
    e->sliderToeZ = found<ui::Slider>(layout, "sliderToeZ");
    e->sliderClaw = found<ui::Slider>(layout, "sliderClaw");
    e->labelTitle = found<ui::Label>(layout, "Title");
    makeTabs(layout, "ToeGroups", e->ToeGroup, numbered);
    e->BindWidgets();
    m.dragonFootEditManager = refOf(*e);
}

// The joint markers sit on the wing picture where its joints are drawn.
void placeWingMarkers(GestoWingEditManager& e) {
    ui::Sprite* picture = e.spriteMainImage.get();
    if (!picture) return;
    for (int g = 0; g < GestoWingEditManager::kGroups; ++g) {
        for (int j = 0; j < GestoWingEditManager::kJoints; ++j) {
            // Markers are numbered across groups, three to a group: group 1, joint 2 gives Marker5
            // and slot 5 of spriteJoint. The literal 3 has to agree with kJoints, or slots would
            // collide or be skipped.
            const Ref<Node> marker = Node::create("Marker" + std::to_string(g * 3 + j), picture->nodeRef());
            ui::Sprite& dot = marker->attach<ui::Sprite>();
            dot.setAtlas(::content::uiAtlas());
            dot.setSprite("dot");
            dot.setSize(14, 14);
            dot.setColor({0.95f, 0.7f, 0.2f, 1.0f});
            dot.setDepth(picture->depth() + 1);
            // Relative to the picture, which is the marker's parent, so the dots go along when it
            // moves.
            dot.setLocalPosition(::content::wingJointPoint(g, j));
            marker->setActive(false);
            e.spriteJoint[static_cast<std::size_t>(g * 3 + j)] = marker;
        }
    }
}

void buildWingEditor(gestoMainManager& m, const Ref<Node>& uiRoot) {
    const Binder<GestoWingEditManager> on;
    const ui::Layout layout = pickers::buildLayout("wing_editor.json",
                                                   {{"OnClickClose", on(&GestoWingEditManager::OnClickClose)},
                                                    {"Reset", on(&GestoWingEditManager::Reset)},
                                                    {"MirrorWings", on(&GestoWingEditManager::MirrorWings)},
                                                    {"Undo", on(&GestoWingEditManager::Undo)},
                                                    {"Redo", on(&GestoWingEditManager::Redo)}},
                                                   uiRoot);
    GestoWingEditManager* e = on.attach(layout);
    if (!e) return;
    fixStrings(layout);
    e->sliderX = found<ui::Slider>(layout, "sliderX");
    e->sliderY = found<ui::Slider>(layout, "sliderY");
    e->sliderZ = found<ui::Slider>(layout, "sliderZ");
    e->labelTitle = found<ui::Label>(layout, "Title");
    e->spriteMainImage = found<ui::Sprite>(layout, "WingImage");
    // Needs spriteMainImage from the line above; without the picture no markers are made.
    placeWingMarkers(*e);
    makeTabs(layout, "GroupTabs", e->GroupSelector, numbered);
    makeTabs(layout, "JointTabs", e->JointSelector, numbered);
    e->BindWidgets();
    m.wingEditManager = refOf(*e);
}

}  // namespace

// The three builds are independent: one that gives up early doesn't keep the others from running.
void buildEditors(gestoMainManager& m, const Ref<Node>& uiRoot) {
    buildFingerEditor(m, uiRoot);
    buildFootEditor(m, uiRoot);
    buildWingEditor(m, uiRoot);
}

}  // namespace posing
