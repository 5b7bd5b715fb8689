#include "app/icons/icon_renderer.h"

#include "content/anim_clips_catalogue.h"

#include "editor/gesto_main_manager.h"
#include "editor/main_scene.h"
#include "figures/human_family.h"
#include "online/dlc_asset_index.h"
#include "pickers/head_prop_icons.h"
#include "pickers/icon_atlases.h"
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

constexpr int kIcon = 88;
// Drawn at twice the icon's size and scaled down, which smooths the edges.
constexpr int kDrawn = 2 * kIcon;
constexpr int kColumns = 16;
constexpr float kFov = 30.0f;
constexpr int kModelTabs = 6;
constexpr int kAnimalTab = 3;
constexpr int kVehicleTab = 4;
// Where in its loop a clip's icon shows it.
constexpr float kClipIconTime = 0.3f;

using Make = std::function<Ref<Node>(gestoMainManager&)>;

struct Icon {
    std::string name;
    Make make;
};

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
    return [modelType, dress](gestoMainManager& m) -> Ref<Node> {
        Ref<Node> made = m.LoadNewModel(modelType, false, 0, 0, 1);
        gestoModelController* figure = made ? made->component<gestoModelController>() : nullptr;
        return figure ? dress(*figure) : Ref<Node>();
    };
}

Ref<Node> headPart(gestoModelController& figure, Ref<Node> gestoModelHeadController::*part) {
    gestoModelHeadController* head = figure.myHeadController.get();
    return head ? head->*part : Ref<Node>();
}

// Slot 0 of each list stands for none: its icon is the plain backdrop.
std::vector<Icon> headPropIcons(IconAtlas which) {
    std::vector<Icon> icons;
    const auto none = [](gestoMainManager&) { return Ref<Node>(); };
    if (which == IconAtlas::HairIcons) {
        for (const HairRow& row : hairRows()) {
            // The figures of the last row wear no hair: their slots show the backdrop.
            const bool worn = figures::wearsHair(row.modelType);
            for (int i = 1; i < row.slots; ++i) {
                icons.push_back({hairIcon(row, i), !worn ? Make(none) : wornPart(row.modelType, [i](gestoModelController& f) {
                                     f.SetHairProp(i);
                                     return headPart(f, &gestoModelHeadController::myHair);
                                 })});
            }
        }
        return icons;
    }
    for (int i = 0; i < kGlassesSlots; ++i) {
        icons.push_back({kGlassesIcon + format("{0:00}", i), i == 0 ? Make(none) : wornPart(0, [i](gestoModelController& f) {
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
        icons.push_back({kShoeIcon + format("{0:00}", i), i == 0 ? Make(none) : wornPart(0, [i](gestoModelController& f) {
            f.SetChangeShoe(i);
            return f.myShoeObject;
        })});
    }
    return icons;
}

// The object a category's clips play on, selected, playing clip `clip` held a third of the way in.
Ref<Node> playing(gestoMainManager& m, const std::string& rig, int category, int clip) {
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
        made = m.LoadNewDino(std::atoi(rig.c_str() + 4), false, 0);
        if (made) m.SetSelectDino(made->component<GestoDinoController>()->uniqueID, false, true);
    }
    if (!made) return made;
    m.bPrevBackupAnimation = false;
    m.SetAnim(category, clip);
    GestoAnimationManager* animation = m.myAnimationManager.get();
    if (AnimPlayer* player = animation ? animation->targetModelAnimator.get() : nullptr) {
        animation->StopAnim();
        player->playState(animation->currentStateName, 0, kClipIconTime);
    }
    m.HideJointPanel();
    return made;
}

std::vector<Icon> animationIcons() {
    std::vector<Icon> icons;
    const std::vector<::content::AnimationCategoryRow>* rows = ::content::animationCategories();
    for (std::size_t c = 0; rows && c < rows->size(); ++c) {
        const ::content::AnimationCategoryRow& row = (*rows)[c];
        for (std::size_t i = 0; i < row.clipNames.size(); ++i) {
            icons.push_back({format(row.icon, row.clipNames[i]), [c, i, rig = row.rig](gestoMainManager& m) {
                                 return playing(m, rig, static_cast<int>(c), static_cast<int>(i));
                             }});
        }
    }
    return icons;
}

std::vector<Icon> iconsOf(IconAtlas which) {
    if (which == IconAtlas::AnimationIcons) return animationIcons();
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
    const int atlasIndex = which == IconAtlas::PresetIcons1 ? 2 : 3;
    const PropCatalogue* props = propCatalogue();
    for (int c = 0; props && c < static_cast<int>(props->tabs.size()); ++c) {
        const PropTabRow& tab = props->tabs[static_cast<std::size_t>(c)];
        if (tab.atlas != atlasIndex) continue;
        for (int i = 1; i <= tab.props; ++i) {
            icons.push_back({tab.icon + format("{0:00}", i), [c, i](gestoMainManager& m) { return m.LoadNewProp(c, i, false, 0); }});
        }
    }
    return icons;
}

// The world bounds of the shown renderers below `root`; none when nothing is drawn.
std::optional<Aabb> shownBounds(Node& root) {
    std::optional<Aabb> bounds;
    for (RendererBase* r : root.componentsInSubtree<RendererBase>(Include::ActiveOnly)) {
        const Asset<Mesh> mesh = r->mesh();
        if (!r->enabled() || !mesh || mesh->positions.empty()) continue;
        const Aabb local = mesh->bounds();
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
void frame(const Aabb& bounds) {
    Camera* camera = render::mainCamera();
    if (!camera) return;
    const float radius = std::max(glm::length(bounds.extents()), 0.01f);
    const float distance = radius / std::sin(glm::radians(kFov) * 0.5f);
    const Vec3 centre = bounds.center();
    camera->setVerticalFov(kFov);
    camera->node().setWorldPosition(centre + glm::normalize(Vec3(0.45f, 0.3f, 1.0f)) * distance);
    camera->node().lookAt(centre);
}

Image draw(testing::Harness& h, gestoMainManager& m, const Icon& icon) {
    m.onProcessNewProject();
    h.frame();
    Ref<Node> made = icon.make(m);
    h.frame();
    m.DeselectAllObjects();
    if (GestoCursorController* cursor = m.cursorController.get()) cursor->SetCursor({});
    if (const std::optional<Aabb> bounds = made ? shownBounds(*made.get()) : std::nullopt) {
        frame(*bounds);
    } else {
        log::warning("Icons", icon.name + ": nothing to draw");
    }
    return testing::drawFrame(h).resized(kIcon, kIcon);
}

bool writeAtlas(testing::Harness& h, gestoMainManager& m, IconAtlas which, const std::string& folder) {
    const std::vector<Icon> icons = iconsOf(which);
    const int rows = std::max(1, (static_cast<int>(icons.size()) + kColumns - 1) / kColumns);
    Image atlas(kColumns * kIcon, rows * kIcon, PixelFormat::Rgb24);
    json::Value sprites = json::Value::object();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const Image picture = draw(h, m, icons[i]);
        // The description counts rows from the top; the image's rows from the bottom.
        const int x = static_cast<int>(i % kColumns) * kIcon, top = static_cast<int>(i / kColumns) * kIcon;
        for (int py = 0; py < kIcon; ++py)
            for (int px = 0; px < kIcon; ++px) atlas.setPixel(x + px, atlas.height() - top - kIcon + py, picture.pixel(px, py));
        sprites[icons[i].name] = {{"x", x}, {"y", top}, {"w", kIcon}, {"h", kIcon}};
    }
    const std::string stem = folder + "/" + iconAtlasStem(which);
    const json::Value description = {{"image", std::string(iconAtlasStem(which)) + ".png"}, {"sprites", sprites}};
    const std::string text = json::dump(description);
    const bool written = files::writeAllBytes(stem + ".png", atlas.encodePng()) &&
                         files::writeAllBytes(stem + ".json", Bytes(text.begin(), text.end()));
    if (!written) log::error("Icons", "cannot write " + stem);
    return written;
}

}  // namespace

bool renderIconAtlases(const std::string& packsFolder, const std::string& outputFolder) {
    testing::Harness h(testing::Harness::Render::Gl, {kDrawn, kDrawn});
    if (!h.rendering()) {
        log::error("Icons", "no GL context: the pickers keep their placeholder icons");
        return false;
    }
    editor::registerMainScene();
    if (!scene::loadScene(editor::kMainScene)) return false;
    h.frame();
    gestoMainManager* m = gestoMainManager::instance.get();
    if (!m || !files::createDirectories(outputFolder)) return false;
    // The packs just built, as if they had been downloaded.
    for (int pack = 0; pack < gestoMainManager::kPackCount; ++pack) {
        if (isBuiltInPack(pack)) continue;
        m->myDownloadedBundle[pack] = ContentBundle::open(packsFolder + "/" + m->GetBundleName(pack) + ".ovb");
        if (!m->myDownloadedBundle[pack]) log::warning("Icons", "pack " + m->GetBundleName(pack) + " is missing");
    }
    // The object alone on the backdrop: no interface, floor, fog or orbit camera.
    ui::setCameraEnabled(false);
    if (Node* floor = m->floorObject.get()) floor->setActive(false);
    if (TactraOrbitScript* orbit = m->gestureCameraConroller.get()) orbit->setEnabled(false);
    render::settings().setFog(false);
    bool ok = true;
    for (IconAtlas which : {IconAtlas::Models, IconAtlas::PresetIcons1, IconAtlas::PresetIcons2, IconAtlas::HairIcons,
                           IconAtlas::AnimationIcons}) {
        ok = writeAtlas(h, *m, which, outputFolder) && ok;
    }
    return ok;
}

}  // namespace pickers
