/*
 * Lists the icons of each atlas as recipes, then makes, frames and draws them one at a time into a
 * PNG with a JSON description beside it. Control runs from renderIconAtlases, which prepares the
 * scene, through writeAtlas, which asks iconsOf for the list and places the pictures, to draw,
 * which runs one recipe. The recipes are closures over plain indices and look their presets up
 * only when run. They share one harness, one manager and one main camera, so draw starts a new
 * project before each icon, and the pictures come out one after another.
 */
#include "app/icons/icon_renderer.h"

#include "content/anim_clips_catalogue.h"
#include "editor/gesto_main_manager.h"
#include "editor/group_presets.h"
#include "editor/main_scene.h"
#include "figures/human_family.h"
#include "online/dlc_asset_index.h"
#include "pickers/head_prop_icons.h"
#include "figures/preset_dragon_controller.h"
#include "figures/preset_horse_controller.h"
#include "pickers/gesto_pose_pack_ui.h"
#include "pickers/icon_atlases.h"
#include "pickers/pose_library.h"
#include "platform/physics.h"
#include "pickers/picker_catalogue.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/render_settings.h"
#include "platform/testing/harness.h"
#include "platform/testing/pictures.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

using namespace plat;

namespace pickers {
namespace {

// The default icon side in pixels, and also the least cell side in writeAtlas, even where an
// atlas's own icons are smaller.
constexpr int kIcon = 88;
// Drawn at twice the icon's size and scaled down, which smooths the edges.
constexpr int kDrawn = 2 * kIcon;
// The group presets' pictures are also their large preview: drawn at full size.
constexpr int kGroupIcon = kDrawn;
// Atlas width in cells. Readers find an icon by the x and y in the description, so this can change
// without renaming anything.
constexpr int kColumns = 16;
// Vertical field of view in degrees. frame() both sets it and derives the camera's distance from
// it, so the two stay in step.
constexpr float kFov = 30.0f;
// iconsOf indexes the model catalogue's tabs up to this count without a bounds check, so the
// catalogue must hold at least this many.
constexpr int kModelTabs = 6;
// This and the next constant are positions in the model catalogue's tabs; modelMaker picks the
// loader by them, so they must follow the catalogue's order.
constexpr int kAnimalTab = 3;
constexpr int kVehicleTab = 4;
// Hair is drawn brown in its icons, so that it stands out from the pale head it sits on.
constexpr int kIconHairColour = 14;
// Where in its loop a clip's icon shows it.
constexpr float kClipIconTime = 0.3f;

using Make = std::function<Ref<Node>(gestoMainManager&)>;
// What the camera frames of the object made; none: all it shows.
using Focus = std::function<std::optional<Aabb>(Node&)>;

// One atlas entry: how to make the object and how to look at it. The lists below fill it by
// position in braces, so the order of the fields matters.
struct Icon {
    // The key in the atlas description; if two icons of one atlas share a name, the later entry
    // replaces the earlier one.
    std::string name;
    // Run by draw after a new project has been started; an empty node means there is nothing to
    // frame.
    Make make;
    // Final size in pixels. It should be no wider than tall, since fitted() only cuts the sides of
    // the square drawing.
    Vec2i size{kIcon, kIcon};
    // When empty, draw frames the shown renderers below the node instead.
    Focus focus;
    Vec3 view{0.45f, 0.3f, 1.0f};  // from the object towards the camera
};

// Slot icons of the pose library at these sizes: the pickers show them scaled up.
constexpr Vec2i kHandIcon{48, 48};
constexpr Vec2i kShoulderIcon{50, 50};
// Taller than kIcon, so it sets the cell height of the whole pose atlas: cells there are 88 x 104.
constexpr Vec2i kPortrait{72, 104};
// A fixed count, not read from the preset group: a slot without a preset still gets an icon, of
// the figure unposed.
constexpr int kShoulderIcons = 15;
// A figure type of each base body family, from 0.
constexpr int kFamilyType[] = {0, 1, 2, 3, 4, 9, 10, 11};

// The bounds of a rig's pick shapes, which follow its pose (the skinned meshes keep their rest
// bounds); none without them.
std::optional<Aabb> posedBounds(Node& root) {
    // Starts empty rather than as a zero box, which would drag the origin into the result.
    std::optional<Aabb> bounds;
    // Inactive shapes count as well, unlike in shownBounds.
    for (HitShape* shape : root.componentsInSubtree<HitShape>(Include::All)) {
        const Aabb b = shape->worldBounds();
        bounds = bounds ? Aabb{glm::min(bounds->min, b.min), glm::max(bounds->max, b.max)} : b;
    }
    return bounds;
}

gestoModelController* figureOf(const Ref<Node>& n) { return n ? n->component<gestoModelController>() : nullptr; }

// A figure of `type` in human pose preset `index` of group `group`.
Make humanPose(int type, int group, int index) {
    // Captures by value, because the closure runs long after humanPose has returned.
    return [=](gestoMainManager& m) {
        Ref<Node> made = m.LoadNewModel(type, false, 0, 0, 1);
        gestoModelController* figure = figureOf(made);
        // A group that is out of range or empty gives null, and the figure is then returned in its
        // starting pose.
        const gestoBodyPresetGorupController* g =
            group < static_cast<int>(m.BodyPresetCategory.size()) ? m.BodyPresetCategory[static_cast<std::size_t>(group)].get() : nullptr;
        if (figure && g) m.SetModelPreset_Debug(*figure, group, index, g->isAttachedProps);
        return made;
    };
}

// Preset is the component looked for on the pose's holder node and Rig the controller looked for
// on the loaded animal; the two must be a pair that SetPresetPose accepts.
template <class Preset, class Rig>
Make animalPose(std::function<Ref<Node>(gestoMainManager&)> load, std::size_t group, int index) {
    return [=](gestoMainManager& m) {
        Ref<Node> made = load(m);
        Rig* rig = made ? made->component<Rig>() : nullptr;
        const gestoBodyPresetGorupController* g = group < m.AnimalPresetCategory.size() ? m.AnimalPresetCategory[group].get() : nullptr;
        const Node* holder = g && index >= 0 && index < static_cast<int>(g->myChildrenPose.size())
                                 ? g->myChildrenPose[static_cast<std::size_t>(index)].get() : nullptr;
        // If the animal, the holder or its preset is absent, the animal is still returned, only
        // unposed.
        if (const Preset* preset = holder ? holder->component<Preset>() : nullptr; rig && preset) rig->SetPresetPose(*preset);
        return made;
    };
}

Ref<Node> loadHorse(gestoMainManager& m) { return m.LoadNewHorse(1, false, false, 0); }
Ref<Node> loadDragon(gestoMainManager& m) { return m.LoadNewDragon(1, false, 0); }

// Needs the live manager because the number of icons follows the preset groups it holds; the poses
// themselves are applied later, when each recipe runs.
std::vector<Icon> poseIcons(gestoMainManager& m) {
    std::vector<Icon> icons;
    const Focus posed = [](Node& n) { return posedBounds(n); };
    // Indexed directly by pack number, 1 to 11; entry 0 is unused.
    std::vector<bool> packDrawn(12, false);
    for (std::size_t g = 0; g < m.BodyPresetCategory.size(); ++g) {
        const gestoBodyPresetGorupController* group = m.BodyPresetCategory[g].get();
        if (!group) continue;
        for (std::size_t i = 0; i < group->myChildrenPose.size(); ++i) {
            const int gi = static_cast<int>(g), ii = static_cast<int>(i);
            // Names count from 1 while indices count from 0, so pose 0 is named with 01.
            icons.push_back({group->iconName + format("{0:00}", ii + 1), humanPose(0, gi, ii), {kIcon, kIcon}, posed});
            // A pack's icon is the first pose of its first group.
            const int pack = group->category;
            // The range test also guards the index into packDrawn. A null or poseless group never
            // gets here, so it leaves the pack's icon to a later group of the same pack.
            if (i == 0 && pack >= 1 && pack <= 11 && !packDrawn[static_cast<std::size_t>(pack)]) {
                packDrawn[static_cast<std::size_t>(pack)] = true;
                icons.push_back({GestoPosePackUI::IconName(1, pack), humanPose(0, gi, 0), {kIcon, kIcon}, posed});
            }
        }
    }
    // Adds one icon per pose of animal group g and then the pack's icon. `make` turns a pose index
    // into a recipe.
    const auto animal = [&](std::size_t g, auto make, const std::string& packIcon) {
        const gestoBodyPresetGorupController* group = g < m.AnimalPresetCategory.size() ? m.AnimalPresetCategory[g].get() : nullptr;
        if (!group) return;
        for (std::size_t i = 0; i < group->myChildrenPose.size(); ++i)
            icons.push_back({group->iconName + format("{0:00}", static_cast<int>(i) + 1), make(static_cast<int>(i)), {kIcon, kIcon}, posed});
        // Added even when the group has no poses; make(0) then finds no preset and shows the
        // animal unposed.
        icons.push_back({packIcon, make(0), {kIcon, kIcon}, posed});
    };
    // The group number appears twice, once for counting the poses and once inside the recipe for
    // finding them, and the two must agree. The same holds for the dragon below.
    animal(0, [](int i) { return animalPose<PresetHorseController, gestoHorseController>(loadHorse, 0, i); },
           GestoPosePackUI::IconName(3, 1));
    animal(1, [](int i) { return animalPose<PresetDragonController, GestoDragonController>(loadDragon, 1, i); },
           GestoPosePackUI::IconName(4, 1));
    // Hand poses on a left hand, seen from the front and outside.
    const int hands = m.ModelHandsPosePreset.empty() || !m.ModelHandsPosePreset[0] ? 0 : m.ModelHandsPosePreset[0]->GetCount();
    // Hand icons are named from 0, unlike the body poses above.
    for (int i = 0; i < hands; ++i) {
        const Make make = [i](gestoMainManager& mm) {
            Ref<Node> made = mm.LoadNewModel(0, false, 0, 0, 1);
            if (gestoModelController* figure = figureOf(made)) figure->SetHandPresetLeft(i);
            return made;
        };
        // Frames a box 0.14 on a side near the hand joint, not the whole figure. The offset is
        // along the world axes, so it does not turn with the hand.
        const Focus hand = [](Node& n) -> std::optional<Aabb> {
            const gestoModelController* figure = n.component<gestoModelController>();
            const Ref<Node> joint = figure ? figure->GetJointAtName("Rot_LeftHand") : Ref<Node>();
            if (!joint) return std::nullopt;
            const Vec3 c = joint->worldPosition() + Vec3(-0.035f, -0.07f, 0.02f);
            return Aabb{c - Vec3(0.07f), c + Vec3(0.07f)};
        };
        icons.push_back({format("Img_GestoUI_Icon_HandPose_{0:00}", i), make, kHandIcon, hand, {-0.6f, 0.15f, 1.0f}});
    }
    // Starting-pose portraits: the figure's own pose, then its family's starting poses.
    const std::vector<std::string>& families = portraitFamilies();
    // Stops at the shorter of the two lists, so a family without an entry in kFamilyType gets no
    // portraits.
    for (std::size_t f = 0; f < families.size() && f < std::size(kFamilyType); ++f) {
        for (int k = 0; k < kStartPortraits; ++k) {
            const int type = kFamilyType[f];
            const Make make = [type, k](gestoMainManager& mm) { return mm.LoadNewModel(type, false, 0, k, 1); };
            icons.push_back({"Img_GestoUI_Icon_Poseset_" + families[f] + "_Initial" + format("{0:00}", k + 1), make, kPortrait, posed});
        }
    }
    return icons;
}

// The shoulder presets on a figure's right side.
std::vector<Icon> shoulderIcons() {
    std::vector<Icon> icons;
    for (int i = 0; i < kShoulderIcons; ++i) {
        // The preset is looked up when the icon is drawn. If it is absent the figure is returned
        // as loaded, so the slot keeps its picture and its name.
        const Make make = [i](gestoMainManager& m) {
            Ref<Node> made = m.LoadNewModel(0, false, 0, 0, 1);
            const gestoBodyPresetGorupController* group = m.ShoulderPresetCategory.empty() ? nullptr : m.ShoulderPresetCategory[0].get();
            const Node* holder = group && i < static_cast<int>(group->myChildrenPose.size()) ? group->myChildrenPose[static_cast<std::size_t>(i)].get() : nullptr;
            const RenewalGestoPresetController* preset = holder ? holder->component<RenewalGestoPresetController>() : nullptr;
            if (gestoModelController* figure = figureOf(made); figure && preset) figure->CopyModelShoulderPreset(*preset, 1);
            return made;
        };
        icons.push_back({format("Img_GestoUI_Icon_Posepreset_Shoulder{0:00}", i), make, kShoulderIcon,
                         [](Node& n) { return posedBounds(n); }, {0.2f, 0.1f, 1.0f}});
    }
    return icons;
}

// Maps a catalogue button to a loader. In the animal tab 0 is the horse, 1 the dragon and the rest
// dinosaurs, whose own numbers start at 1: button 2 loads dinosaur 1. Tabs other than the animal
// and vehicle ones take the index as a figure type.
Make modelMaker(int tab, int index) {
    if (tab == kAnimalTab) {
        if (index == 0) return [](gestoMainManager& m) { return m.LoadNewHorse(1, false, false, 0); };
        if (index == 1) return [](gestoMainManager& m) { return m.LoadNewDragon(1, false, 0); };
        return [index](gestoMainManager& m) { return m.LoadNewDino(index - 1, false, 0); };
    }
    if (tab == kVehicleTab) return [index](gestoMainManager& m) { return m.LoadNewVehicle(index, false, 0); };
    return [index](gestoMainManager& m) { return m.LoadNewModel(index, false, 0, 0, 1); };
}

// A figure of `modelType` wearing what `dress` puts on; the icon frames what `part` returns.
Make wornPart(int modelType, std::function<Ref<Node>(gestoModelController&)> dress) {
    // The whole figure stays in the scene and is drawn; returning only the part makes the camera
    // close in on it.
    return [modelType, dress](gestoMainManager& m) -> Ref<Node> {
        Ref<Node> made = m.LoadNewModel(modelType, false, 0, 0, 1);
        gestoModelController* figure = made ? made->component<gestoModelController>() : nullptr;
        return figure ? dress(*figure) : Ref<Node>();
    };
}

// Takes a pointer to member so that one function can fetch the hair, the glasses or the hair
// accessory. It reads the field after dressing, when the new part is in place.
Ref<Node> headPart(gestoModelController& figure, Ref<Node> gestoModelHeadController::*part) {
    gestoModelHeadController* head = figure.myHeadController.get();
    return head ? head->*part : Ref<Node>();
}

// Slot 0 of each list stands for none: its icon is the plain backdrop.
std::vector<Icon> headPropIcons(IconAtlas which) {
    std::vector<Icon> icons;
    const auto none = [](gestoMainManager&) { return Ref<Node>(); };
    // Hair has an atlas of its own; for other values the function returns glasses, hair
    // accessories and shoes together.
    if (which == IconAtlas::HairIcons) {
        for (const HairRow& row : hairRows()) {
            // The figures of the last row wear no hair: their slots show the backdrop.
            const bool worn = figures::wearsHair(row.modelType);
            // Starts at 1, so slot 0 of a hair row gets no entry here.
            for (int i = 1; i < row.slots; ++i) {
                icons.push_back({hairIcon(row, i), !worn ? Make(none) : wornPart(row.modelType, [i](gestoModelController& f) {
                                     f.materialIndex_Hair = kIconHairColour;
                                     f.SetHairProp(i);
                                     return headPart(f, &gestoModelHeadController::myHair);
                                 })});
            }
        }
        return icons;
    }
    for (int i = 0; i < kGlassesSlots; ++i) {
        icons.push_back({kGlassesIcon + format("{0:00}", i), i == 0 ? Make(none) : wornPart(0, [i](gestoModelController& f) {
            // Slot 0 is no hair, so no strands hang in front of the glasses.
            f.SetHairProp(0);
            f.SetGlassesProp(i);
            return headPart(f, &gestoModelHeadController::myFaceAcce1);
        })});
    }
    for (int i = 0; i < kHairAcceSlots; ++i) {
        icons.push_back({kHairAcceIcon + format("{0:00}", i), i == 0 ? Make(none) : wornPart(1, [i](gestoModelController& f) {
            f.SetHairAcceProp(i);
            return headPart(f, &gestoModelHeadController::myHairAcce1);
        })});
    }
    for (int i = 0; i < kShoeSlots; ++i) {
        // The shoes are held by the figure itself, so headPart is not involved.
        icons.push_back({kShoeIcon + format("{0:00}", i), i == 0 ? Make(none) : wornPart(0, [i](gestoModelController& f) {
            f.SetChangeShoe(i);
            return f.myShoeObject;
        })});
    }
    return icons;
}

// The hand props on their own, seen from the side their blades and heads face; slot 0 of each tab,
// the empty hand, is the plain backdrop. Each hangs far above a figure, which the next icon's new
// project takes away with it.
std::vector<Icon> handPropIcons() {
    std::vector<Icon> icons;
    const HandPropCatalogue* hands = handPropCatalogue();
    // Without a catalogue the loop ends at once and the list stays empty.
    for (int c = 0; hands && c < static_cast<int>(hands->tabs.size()); ++c) {
        for (int i = 0; i < handPropSlots(c); ++i) {
            const Make prop = [c, i](gestoMainManager& m) -> Ref<Node> {
                // Slot 0 gives no template, and the next line then skips loading a figure at all.
                const Asset<Template> source = i > 0 ? GestoModelHandController::FindPropTemplate(c, i) : nullptr;
                const Ref<Node> holder = source ? m.LoadNewModel(0, false, 0, 0, 1) : Ref<Node>();
                if (!holder) return {};
                // Made as a child of the figure, so that it goes when the figure goes.
                Ref<Node> made = instantiate(source, holder);
                // Set in world space after parenting, so the figure's own placement does not
                // count. At 20 up, the figure stays far below the small box that the camera
                // frames.
                made->setWorldPosition({0.0f, 20.0f, 0.0f});
                // Cancels whatever rotation comes from the parent, so one view direction suits the
                // props of every tab.
                made->setWorldRotation(identityQuat());
                return made;
            };
            icons.push_back({hands->tabs[static_cast<std::size_t>(c)].icon + format("{0:00}", i), prop, {kIcon, kIcon}, {},
                             {1.0f, 0.35f, 0.45f}});
        }
    }
    return icons;
}

// A preset placed as the group popup places it; its folder is what is drawn.
Make presetMaker(int category, int slot) {
    return [category, slot](gestoMainManager& m) -> Ref<Node> {
        // The folder just loaded is taken to be the last in the list; a failed load gives an empty
        // node.
        if (!m.LoadGroupPresetData(category, slot) || m.myLoadedFolderList.empty()) return {};
        return m.myLoadedFolderList.back()->nodeRef();
    };
}

// The object a category's clips play on, selected, playing clip `clip` held a third of the way in.
Ref<Node> playing(gestoMainManager& m, const std::string& rig, int category, int clip) {
    // Clips play on the selected object, so each branch loads a rig and selects it by its uniqueID
    // before SetAnim is called.
    Ref<Node> made;
    if (rig == "human") {
        made = m.LoadNewModel(1, false, 0, 0, 1);
        if (made) m.SetSelectModel(made->component<gestoModelController>()->uniqueID, false, true);
    } else if (rig == "horse") {
        made = m.LoadNewHorse(1, false, false, 0);
        if (made) m.SetSelectHorse(made->component<gestoHorseController>()->uniqueID, false, true);
    } else if (rig == "dragon") {
        made = m.LoadNewDragon(1, false, 0);
        if (made) m.SetSelectDragon(made->component<GestoDragonController>()->uniqueID, false, true);
    } else {
        // For other rigs the number is read from the fifth character on, so a name ending in 3
        // after four letters loads dinosaur 3. The name must have at least four characters.
        made = m.LoadNewDino(std::atoi(rig.c_str() + 4), false, 0);
        if (made) m.SetSelectDino(made->component<GestoDinoController>()->uniqueID, false, true);
    }
    if (!made) return made;
    m.bPrevBackupAnimation = false;
    // Must come before currentStateName is read below, since this call chooses the clip.
    m.SetAnim(category, clip);
    GestoAnimationManager* animation = m.myAnimationManager.get();
    if (AnimPlayer* player = animation ? animation->targetModelAnimator.get() : nullptr) {
        // Playback is stopped first and the state then entered at a fixed point, so the picture
        // does not depend on how far the clip had run.
        animation->StopAnim();
        player->playState(animation->currentStateName, 0, kClipIconTime);
    }
    m.HideJointPanel();
    return made;
}

// The row and clip positions in the table become the category and clip numbers given to SetAnim,
// so the table's order must match what the manager expects.
std::vector<Icon> animationIcons() {
    std::vector<Icon> icons;
    const std::vector<::content::AnimationCategoryRow>* rows = ::content::animationCategories();
    for (std::size_t c = 0; rows && c < rows->size(); ++c) {
        const ::content::AnimationCategoryRow& row = (*rows)[c];
        for (std::size_t i = 0; i < row.clipNames.size(); ++i) {
            // The rig name is copied into the closure, while the icon's name comes from putting
            // the clip name into the row's pattern.
            icons.push_back({format(row.icon, row.clipNames[i]), [c, i, rig = row.rig](gestoMainManager& m) {
                                 return playing(m, rig, static_cast<int>(c), static_cast<int>(i));
                             }});
        }
    }
    return icons;
}

// Chooses the list for one atlas. The first cases return at once; the two preset atlases fall
// through to the prop tabs, and PresetIcons1 also gets head props before them and shoulder presets
// after.
std::vector<Icon> iconsOf(IconAtlas which, gestoMainManager& m) {
    if (which == IconAtlas::PoseIcons) return poseIcons(m);
    if (which == IconAtlas::AnimationIcons) return animationIcons();
    if (which == IconAtlas::HandPropIcons) return handPropIcons();
    if (which == IconAtlas::GroupPresets) {
        std::vector<Icon> icons;
        const std::vector<GroupPresetInfo>& categories = groupPresetCategories();
        for (int c = 0; c < static_cast<int>(categories.size()); ++c) {
            const GroupPresetInfo& category = categories[static_cast<std::size_t>(c)];
            // No focus is given, so the camera frames everything shown in the preset's folder.
            for (int s = 0; s < category.GetChildCount(); ++s) icons.push_back({groupPresetIconName(category, s), presetMaker(c, s), {kGroupIcon, kGroupIcon}});
        }
        return icons;
    }
    if (which == IconAtlas::HairIcons) return headPropIcons(which);
    std::vector<Icon> icons = which == IconAtlas::PresetIcons1 ? headPropIcons(which) : std::vector<Icon>{};
    if (which == IconAtlas::Models) {
        const ModelCatalogue* models = modelCatalogue();
        // From the last tab back: software GL has crashed now and then drawing the first
        // collaboration figure straight after the cars.
        for (int t = kModelTabs - 1; models && t >= 0; --t) {
            for (const ModelButtonRow& b : models->tabs[static_cast<std::size_t>(t)].buttons) icons.push_back({b.portrait, modelMaker(t, b.index)});
        }
        return icons;
    }
    // The catalogue marks each prop tab with an atlas number: 2 goes to PresetIcons1 and 3 to
    // PresetIcons2. Tabs with another number are skipped.
    const int atlasIndex = which == IconAtlas::PresetIcons1 ? 2 : 3;
    const PropCatalogue* props = propCatalogue();
    for (int c = 0; props && c < static_cast<int>(props->tabs.size()); ++c) {
        const PropTabRow& tab = props->tabs[static_cast<std::size_t>(c)];
        if (tab.atlas != atlasIndex) continue;
        // Props count from 1, both in the name and in the call to LoadNewProp.
        for (int i = 1; i <= tab.props; ++i) {
            icons.push_back({tab.icon + format("{0:00}", i), [c, i](gestoMainManager& mm) { return mm.LoadNewProp(c, i, false, 0); }});
        }
    }
    if (which == IconAtlas::PresetIcons1) {
        for (Icon& icon : shoulderIcons()) icons.push_back(std::move(icon));
    }
    return icons;
}

// The world bounds of the shown renderers below `root`; none when nothing is drawn.
std::optional<Aabb> shownBounds(Node& root) {
    // Used for objects without a focus. It works from the meshes' own bounds, so a skinned mesh
    // counts in its rest shape.
    std::optional<Aabb> bounds;
    for (RendererBase* r : root.componentsInSubtree<RendererBase>(Include::ActiveOnly)) {
        const Asset<Mesh> mesh = r->mesh();
        // A mesh without positions has no real extent, and its box would distort the union.
        if (!r->enabled() || !mesh || mesh->positions.empty()) continue;
        const Aabb local = mesh->bounds();
        // The three low bits choose max or min per axis: corner 5, binary 101, is max x, min y,
        // max z. All eight are needed because after a rotation the local min and max need not be
        // the world ones.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                         (corner & 4) ? local.max.z : local.min.z);
            const Vec3 w = r->node().localToWorldPoint(p);
            bounds = bounds ? Aabb{glm::min(bounds->min, w), glm::max(bounds->max, w)} : Aabb{w, w};
        }
    }
    return bounds;
}

// The camera in front of the object, a little to its side and above, filling the frame with it.
void frame(const Aabb& bounds, const Vec3& view) {
    Camera* camera = render::mainCamera();
    if (!camera) return;
    // Treats the box as a sphere, so the object fits from whichever side it is viewed. The floor
    // of 0.01 keeps the camera off the centre when the box is a single point, where lookAt would
    // have no direction.
    const float radius = std::max(glm::length(bounds.extents()), 0.01f);
    // Sine rather than tangent, because the edge of the view must touch the sphere: at 30 degrees,
    // radius 1 gives 1 / sin 15° = about 3.86.
    const float distance = radius / std::sin(glm::radians(kFov) * 0.5f);
    const Vec3 centre = bounds.center();
    camera->setVerticalFov(kFov);
    // The view vector is normalised, so only its direction matters and its length does not change
    // the distance.
    camera->node().setWorldPosition(centre + glm::normalize(view) * distance);
    camera->node().lookAt(centre);
}

// The centre of a square picture cut to the icon's aspect, at the icon's size.
Image fitted(const Image& square, Vec2i size) {
    const int h = square.height();
    // For a portrait of 72 x 104 from a 176 square: 176 * 72 / 104 = 121, so the middle 121
    // columns are kept, from x0 = 27. A square icon keeps the full width.
    const int w = std::min(square.width(), h * size.x / size.y);
    Image cut(w, h, PixelFormat::Rgb24);
    const int x0 = (square.width() - w) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) cut.setPixel(x, y, square.pixel(x0 + x, y));
    return cut.resized(size.x, size.y);
}

// Makes one icon's object in an otherwise empty project and returns its picture at the icon's
// size. The order matters: clear, make, run a frame, drop the selection, measure, place the
// camera, draw.
Image draw(testing::Harness& h, gestoMainManager& m, const Icon& icon) {
    m.onProcessNewProject();
    // A frame runs between clearing and making, so the previous icon's objects are dealt with
    // before the new one appears.
    h.frame();
    Ref<Node> made = icon.make(m);
    // The bounds are read only after the new object has been through a frame, so that its pose has
    // had a chance to reach the shapes being measured.
    h.frame();
    // Some recipes select their object to play a clip on it; the selection is dropped before the
    // picture is taken.
    m.DeselectAllObjects();
    if (GestoCursorController* cursor = m.cursorController.get()) cursor->SetCursor({});
    std::optional<Aabb> bounds;
    if (made) bounds = icon.focus ? icon.focus(*made.get()) : shownBounds(*made.get());
    if (bounds) {
        frame(*bounds, icon.view);
    } else {
        // Also logged for the slots that stand for none. The picture is still taken, with the
        // camera left where the previous icon put it, so the slot keeps its entry.
        log::warning("Icons", icon.name + ": nothing to draw");
    }
    return fitted(testing::drawFrame(h), icon.size);
}

bool writeAtlas(testing::Harness& h, gestoMainManager& m, IconAtlas which, const std::string& folder) {
    // The full list is needed before any drawing, because the cell size and the number of rows
    // depend on it.
    const std::vector<Icon> icons = iconsOf(which, m);
    // One cell per icon, as large as the largest icon; each icon sits at its cell's top left.
    Vec2i cell{kIcon, kIcon};
    for (const Icon& icon : icons) cell = {std::max(cell.x, icon.size.x), std::max(cell.y, icon.size.y)};
    // Rounds up: 17 icons give (17 + 15) / 16 = 2 rows. An empty list still gets one row, so the
    // image never has zero height.
    const int rows = std::max(1, (static_cast<int>(icons.size()) + kColumns - 1) / kColumns);
    Image atlas(kColumns * cell.x, rows * cell.y, PixelFormat::Rgb24);
    json::Value sprites = json::Value::object();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const Image picture = draw(h, m, icons[i]);
        const Vec2i size = icons[i].size;
        // The description counts rows from the top; the image's rows from the bottom.
        const int x = static_cast<int>(i % kColumns) * cell.x, top = static_cast<int>(i / kColumns) * cell.y;
        // Turns the top-based row into a bottom-based one. In an atlas 176 high, an icon 48 high
        // with top = 88 fills image rows 40 to 87, the upper part of the lower row of cells.
        for (int py = 0; py < size.y; ++py)
            for (int px = 0; px < size.x; ++px) atlas.setPixel(x + px, atlas.height() - top - size.y + py, picture.pixel(px, py));
        // Records the icon's own size, not the cell's, so the unused rest of a larger cell is
        // never shown.
        sprites[icons[i].name] = {{"x", x}, {"y", top}, {"w", size.x}, {"h", size.y}};
    }
    const std::string stem = folder + "/" + iconAtlasStem(which);
    const json::Value description = {{"image", std::string(iconAtlasStem(which)) + ".png"}, {"sprites", sprites}};
    const std::string text = json::dump(description);
    // The description is written only once the image has been, so a failed image does not get a
    // new description.
    const bool written = files::writeAllBytes(stem + ".png", atlas.encodePng()) &&
                         files::writeAllBytes(stem + ".json", Bytes(text.begin(), text.end()));
    if (!written) log::error("Icons", "cannot write " + stem);
    return written;
}

}  // namespace

bool renderIconAtlases(const std::string& packsFolder, const std::string& outputFolder) {
    // The drawing surface is square, which frame() relies on when it derives the distance from the
    // vertical angle alone.
    testing::Harness h(testing::Harness::Render::Gl, {kDrawn, kDrawn});
    if (!h.rendering()) {
        log::error("Icons", "no GL context: the pickers keep their placeholder icons");
        return false;
    }
    editor::registerMainScene();
    if (!scene::loadScene(editor::kMainScene)) return false;
    // One frame runs before the manager's instance is looked up, so that the freshly loaded scene
    // has been through its first update.
    h.frame();
    gestoMainManager* m = gestoMainManager::instance.get();
    if (!m || !files::createDirectories(outputFolder)) return false;
    // The packs just built, as if they had been downloaded.
    for (int pack = 0; pack < gestoMainManager::kPackCount; ++pack) {
        // Built-in packs have no bundle file to open.
        if (isBuiltInPack(pack)) continue;
        m->myDownloadedBundle[pack] = ContentBundle::open(packsFolder + "/" + m->GetBundleName(pack) + ".ovb");
        // Only a warning: the run goes on, and a missing pack alone does not make the result
        // false.
        if (!m->myDownloadedBundle[pack]) log::warning("Icons", "pack " + m->GetBundleName(pack) + " is missing");
    }
    // The object alone on the backdrop: no interface, floor, fog or orbit camera.
    ui::setCameraEnabled(false);
    if (Node* floor = m->floorObject.get()) floor->setActive(false);
    // Left enabled, it could move the camera away from where frame() places it for each icon.
    if (TactraOrbitScript* orbit = m->gestureCameraConroller.get()) orbit->setEnabled(false);
    render::settings().setFog(false);
    bool ok = true;
    for (IconAtlas which : {IconAtlas::Models, IconAtlas::PresetIcons1, IconAtlas::PresetIcons2, IconAtlas::HairIcons,
                            IconAtlas::GroupPresets, IconAtlas::PoseIcons, IconAtlas::AnimationIcons,
                            IconAtlas::HandPropIcons}) {
        // writeAtlas stands before `ok` so that it runs even after an earlier atlas has failed;
        // the other way round, && would skip the remaining ones.
        ok = writeAtlas(h, *m, which, outputFolder) && ok;
    }
    return ok;
}

}  // namespace pickers
