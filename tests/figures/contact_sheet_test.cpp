// Contact sheets an artist would look at: every human type from the front, the side and three
// quarters in a few poses, and every animal and vehicle from the same three sides. Each cell is
// drawn headless on its own; the sheets are kept under $GESTO_ARTIFACT_DIR and compared loosely with
// the references in fixtures/, so a broken or missing mesh shows as a changed cell.
#include "content/animal_rigs.h"
#include "content/human_figures.h"
#include "content/figure_parts.h"
#include "content/part_tables.h"
#include "content/template_sink.h"
#include "content/vehicle_rigs.h"
#include "figures/gesto_model_controller.h"
#include "platform/render.h"
#include "platform/testing/harness.h"
#include "platform/testing/pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace plat;

// Both sides must divide by 8, since keepAndCompare works in blocks of 8 pixels: this cell is 16
// by 28 blocks.
constexpr Vec2i kCell{128, 224};
constexpr int kHumanTypes = 33;
constexpr float kViews[] = {0.0f, 90.0f, 45.0f};  // front, side, three-quarter: the camera's turn about the figure

// Only the camera is held, because aim() moves it before each shot. The lights and the floor stay
// as the constructor sets them, so cells differ only by figure and view.
struct Studio {
    Ref<Node> camera;

    Studio() {
        camera = Node::create("Camera");
        camera->attach<Camera>().setMain(true);
        Ref<Node> key = Node::create("Main Light");
        key->setLocalEuler({45.0f, 160.0f, 0.0f});
        auto& light = key->attach<Light>();
        light.setIntensity(0.8f);
        light.setCastsShadows(true);
        Ref<Node> back = Node::create("Back Light");
        // Opposite the key light in yaw, 160 + 180 = 340, and weaker, so the side turned away from
        // the key is not left black.
        back->setLocalEuler({25.0f, 340.0f, 0.0f});
        back->attach<Light>().setIntensity(0.45f);
        auto floor = Mesh::create();
        // A level square of 60 by 60 units at height 0, where the figures stand. The order of the
        // corners decides which side is the front, so the indices have to keep it facing up.
        floor->positions = {{-30, 0, -30}, {-30, 0, 30}, {30, 0, 30}, {30, 0, -30}};
        floor->normals.assign(4, kUp);
        floor->uvs.assign(4, Vec2(0.0f));
        floor->indices = {0, 1, 2, 0, 2, 3};
        auto material = Material::create();
        material->set("_Color", Color{0.62f, 0.62f, 0.63f, 1.0f});
        material->set("_GridSize", 0.5f);
        material->set("_GridColor", Color{0.4f, 0.41f, 0.43f, 0.55f});
        Ref<Node> ground = Node::create("Floor");
        ground->attach<Renderer>().setMesh(floor);
        ground->component<Renderer>()->setMaterialAsset(0, material);
    }

    // Looks at `target` from `distance` away, turned `yaw` degrees round it from the front (+Z).
    void aim(Vec3 target, float distance, float yaw, float fov, float pitch = 8.0f) {
        const float y = glm::radians(yaw), p = glm::radians(pitch);
        // A unit vector, so `distance` is exact. With a pitch of 8, yaw 0 gives (0, 0.14, 0.99),
        // in front of the target and a little above it, and yaw 90 gives (0.99, 0.14, 0), on its
        // +X side.
        const Vec3 dir(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p));
        camera->setLocalPosition(target + dir * distance);
        // Has to follow the move, as the direction to the target depends on where the camera
        // stands.
        camera->lookAt(target);
        camera->component<Camera>()->setVerticalFov(fov);
    }
};

// Copies a cell into the grid without scaling, so every cell of a sheet must have the same size.
// Row 0 is the top one while pixel y counts up from the bottom: in a sheet 672 high with cells of
// 224, row 0 starts at y = (3 - 1 - 0) * 224 = 448 and row 2 at 0.
void paste(Image& sheet, const Image& cell, int column, int row) {
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            sheet.setPixel(column * cell.width() + x, (sheet.height() / cell.height() - 1 - row) * cell.height() + y,
                           cell.pixel(x, y));
}

// The weights add up to 1, so white gives 1 and black 0; the limits of 0.03 and 0.1 below are on
// this scale.
float luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Keeps the sheet and a quarter-size copy, and compares that copy with the stored reference by
// blocks of 8 x 8 pixels of the sheet, cell by cell: one figure gone blank, torn or missing its
// body moves the blocks of its cell far even when the rest of the sheet matches.
void keepAndCompare(const Image& sheet, const std::string& name, Vec2i cell) {
    // Both pictures are kept before anything is asserted, so they are there to look at when the
    // reference is missing or a cell fails.
    plat::testing::keepArtifact(sheet, name + ".png");
    const Image small = sheet.resized(sheet.width() / 4, sheet.height() / 4);
    plat::testing::keepArtifact(small, name + "_small.png");
    const auto reference = plat::testing::loadPicture(std::string(GESTO_TEST_FIXTURES) + "/" + name + "_reference.png");
    ASSERT_TRUE(reference) << "reference missing; the artefact " << name << "_small.png can serve as one";
    const int w = sheet.width() / 8, h = sheet.height() / 8;
    // The new picture is reduced by way of the quarter-size copy, the same form in which a
    // reference is stored, so both sides lose the same detail. For the human sheet, 4224 by 672
    // pixels become 528 by 84 blocks.
    const Image a = small.resized(w, h);
    const Image b = reference->resized(w, h);
    const int cw = cell.x / 8, ch = cell.y / 8;
    // Rows are counted from the bottom here, the other way round from paste(): "row 0" in a
    // failure message is the last view and row 2 is the front view.
    for (int cy = 0; cy < h / ch; ++cy) {
        for (int cx = 0; cx < w / cw; ++cx) {
            float diff = 0.0f;
            int far = 0;
            for (int y = cy * ch; y < (cy + 1) * ch; ++y) {
                for (int x = cx * cw; x < (cx + 1) * cw; ++x) {
                    const float d = std::abs(luminance(a.pixel(x, y)) - luminance(b.pixel(x, y)));
                    diff += d;
                    if (d > 0.1f) ++far;
                }
            }
            // Two limits, since each misses what the other finds. The mean catches a slight change
            // over the whole cell, the count a strong one in a small part. In a human cell of 448
            // blocks, 20 blocks off by 0.2 give a mean of only 0.009, but the count allows at most
            // 16, as 448 / 25 is 17 and the test is strict.
            EXPECT_LT(diff / static_cast<float>(cw * ch), 0.03f) << name << ", cell " << cx << " in row " << cy;
            EXPECT_LT(far, cw * ch / 25) << name << ", cell " << cx << " in row " << cy;
        }
    }
}

using Pose = std::function<void(gestoModelController&)>;

// Sets the joint's local rotation outright and does not add to it. A rig without the named joint
// is left as it is, so one pose can serve every type.
void turn(gestoModelController& rig, const char* joint, Vec3 euler) {
    if (Node* j = rig.GetJointAtName(joint).get()) j->setLocalEuler(euler);
}

void curlFingers(gestoModelController& rig, int hand, float degrees) {
    for (int i = 0; i < 15; ++i) {
        // The list holds 15 finger joints of hand 0 and then 15 of hand 1, so hand 1 starts at
        // index 15. A rig with any other number of finger joints is left alone, as the index would
        // not be valid there.
        Node* j = rig.myFingerList.size() == 30 ? rig.myFingerList[hand * 15 + i].get() : nullptr;
        if (!j) continue;
        // A thumb bends about another axis and less far: a curl of 75 degrees turns it by 30 about
        // y, while the other fingers turn by 75 about z.
        const bool thumb = j->name().find("Thumb") != std::string::npos;
        j->setLocalEuler(thumb ? Vec3(0.0f, degrees * 0.4f, 0.0f) : Vec3(0.0f, 0.0f, degrees));
    }
}

// Built on the first call and kept, so the returned reference stays valid. Each name becomes part
// of a sheet's file name, so a renamed or added pose needs a reference picture of that name.
const std::vector<std::pair<const char*, Pose>>& poses() {
    static const std::vector<std::pair<const char*, Pose>> list = {
        {"rest", [](gestoModelController&) {}},
        {"contrapposto",
         [](gestoModelController& rig) {
             turn(rig, "Rot_LeftArm", {0, 0, 38});
             turn(rig, "Rot_RightArm", {0, 0, -30});
             turn(rig, "Rot_RightForeArm", {0, -40, 0});
             turn(rig, "Rot_LeftUpLeg", {-12, 0, 0});
             turn(rig, "Rot_LeftLeg", {22, 0, 0});
             turn(rig, "Rot_Spine1", {0, 0, 5});
             turn(rig, "Rot_Head", {0, 25, -6});
             curlFingers(rig, 0, 25);
             curlFingers(rig, 1, 40);
         }},
        {"reach",
         [](gestoModelController& rig) {
             turn(rig, "Rot_RightArm", {0, 0, 70});
             turn(rig, "Rot_LeftArm", {0, 60, 20});
             turn(rig, "Rot_LeftForeArm", {0, -60, 0});
             turn(rig, "Rot_RightUpLeg", {-50, 0, 0});
             turn(rig, "Rot_RightLeg", {70, 0, 0});
             turn(rig, "Rot_Spine", {10, 0, 0});
             turn(rig, "Rot_Neck", {-10, 0, 0});
             curlFingers(rig, 0, 75);
             curlFingers(rig, 1, 10);
         }},
    };
    return list;
}

TEST(ContactSheet, EveryHumanTypeFromThreeSidesInAFewPoses) {
    // The harness draws at the size of one cell, so a frame goes into the sheet pixel for pixel.
    plat::testing::Harness h(plat::testing::Harness::Render::Gl, kCell);
    ASSERT_TRUE(h.rendering());
    Studio studio;
    for (const auto& [poseName, pose] : poses()) {
        Image sheet(kCell.x * kHumanTypes, kCell.y * 3, PixelFormat::Rgb24);
        for (int type = 0; type < kHumanTypes; ++type) {
            // Up to type 12 the odd types are dressed and the even ones bare; from 13 on all are
            // dressed. The same flag goes into the build and into SetID, so the two agree.
            const bool dressed = type % 2 == 1 || type > 12;
            Ref<Node> figure = instantiate(::content::buildHumanFigure(type, {dressed, false}));
            ASSERT_TRUE(figure) << type;
            auto* rig = figure->component<gestoModelController>();
            rig->SetID(type, type + 1, dressed ? 1 : 0);
            pose(*rig);
            for (int view = 0; view < 3; ++view) {
                // At 6 units a vertical field of 19 degrees shows 2 * 6 * tan(9.5) = 2.0 units, so
                // aiming at 0.92 takes in a standing figure from just under the feet to about 1.9.
                studio.aim({0.0f, 0.92f, 0.0f}, 6.0f, kViews[view], 19.0f);
                paste(sheet, plat::testing::drawFrame(h), type, view);
            }
            // All figures stand at the origin, so each has to go before the next is built or the
            // two would share a cell.
            destroyNow(figure);
        }
        keepAndCompare(sheet, std::string("contact_sheet_humans_") + poseName, kCell);
    }
}

// The visible bounds of an object as it stands, from its renderers' meshes.
Aabb boundsOf(Node& root) {
    // Starts inside out, so the first corner sets both ends. If no renderer qualifies it stays
    // that way, with min above max.
    Aabb out{Vec3(1e9f), Vec3(-1e9f)};
    for (RendererBase* r : root.componentsInSubtree<RendererBase>(Include::ActiveOnly)) {
        // Renderers that are disabled, have no mesh or sit on a layer other than 0 do not count,
        // so they cannot push the camera away from the object.
        if (!r->enabled() || !r->mesh() || r->node().layer() != 0) continue;
        const Aabb b = r->mesh()->bounds();
        const Mat4 m = r->node().toWorldMatrix();
        // All eight corners are transformed, because under a rotation any of them can become the
        // outermost. The bits of k pick the ends: k = 5 is max x, min y, max z.
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z);
            const Vec3 p(m * Vec4(corner, 1.0f));
            out.min = glm::min(out.min, p);
            out.max = glm::max(out.max, p);
        }
    }
    return out;
}

TEST(ContactSheet, EveryAnimalAndVehicleFromThreeSides) {
    constexpr Vec2i cell{224, 160};
    plat::testing::Harness h(plat::testing::Harness::Render::Gl, cell);
    ASSERT_TRUE(h.rendering());
    Studio studio;
    // Kept as functions and not as built templates, so the loop below builds one object at a time;
    // each lambda captures its type by value, as the loop variable is gone by then.
    std::vector<std::function<Asset<Template>()>> kinds = {[] { return ::content::buildHorse(); },
                                                            [] { return ::content::buildDragon(); }};
    for (int type : ::content::dinosaurTypes()) kinds.push_back([type] { return ::content::buildDinosaur(type); });
    for (int type : ::content::vehicleTypes()) kinds.push_back([type] { return ::content::buildVehicle(type); });
    // The width follows the number of kinds. A new type widens the sheet, and an older reference,
    // stretched to the new width, no longer lines up cell by cell, so it has to be replaced.
    Image sheet(cell.x * static_cast<int>(kinds.size()), cell.y * 3, PixelFormat::Rgb24);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        Ref<Node> object = instantiate(kinds[k]());
        ASSERT_TRUE(object) << k;
        const Aabb b = boundsOf(*object.get());
        const float size = std::max({b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z});
        for (int view = 0; view < 3; ++view) {
            // The distance grows with the longest side, so a small and a large object fill their
            // cells alike. At 2.1 sizes a field of 30 degrees shows 4.2 * tan(15) = 1.125 sizes in
            // height and 1.575 in width.
            studio.aim(b.center(), size * 2.1f, kViews[view], 30.0f, 14.0f);
            paste(sheet, plat::testing::drawFrame(h), static_cast<int>(k), view);
        }
        destroyNow(object);
    }
    keepAndCompare(sheet, "contact_sheet_animals_and_vehicles", cell);
}

// Every hair style of every body family, on the head from the front, the side and the back, in a
// dark colour against the pale head: each style reads as its own shape and none covers the face.
TEST(ContactSheet, EveryHairStyleOfEveryFamily) {
    constexpr Vec2i cell{128, 128};
    constexpr int kFamilyTypes[] = {0, 1, 2, 3, 4, 9, 10, 11};  // a figure type of each family
    constexpr int kMostStyles = 6;
    constexpr float kHairViews[] = {0.0f, 90.0f, 180.0f};
    plat::testing::Harness h(plat::testing::Harness::Render::Gl, cell);
    ::content::registerBuiltInContent();
    ::content::fillPartServices(figures::partServices());
    const ::content::PartTables* tables = ::content::partTables();
    ASSERT_TRUE(tables);
    ASSERT_TRUE(h.rendering());
    Studio studio;
    Image sheet(cell.x * 8 * kMostStyles, cell.y * 3, PixelFormat::Rgb24);
    for (int family = 0; family < 8; ++family) {
        const int type = kFamilyTypes[family];
        // Styles count from 1. A family with fewer than six leaves its remaining columns
        // unpainted, and styles beyond the sixth are not drawn, as they would run into the next
        // family's columns.
        for (int style = 1; style <= std::min(tables->hairCount[static_cast<std::size_t>(family)], kMostStyles); ++style) {
            Ref<Node> figure = instantiate(::content::buildHumanFigure(type, {false, false}));
            ASSERT_TRUE(figure) << type;
            auto* rig = figure->component<gestoModelController>();
            rig->SetID(type, 1, 0);
            rig->materialIndex_Hair = 1;
            rig->SetHairProp(style);
            ASSERT_TRUE(rig->myHeadController->myHair) << "family " << family << " style " << style;
            const Node* headJoint = rig->GetJointAtName("Rot_Head").get();
            ASSERT_TRUE(headJoint);
            // The aim is 0.1 above the joint, and the view from 1.4 units away is about 0.47 units
            // high, so the head fills the cell.
            const Vec3 head = headJoint->worldPosition() + Vec3(0.0f, 0.1f, 0.0f);
            for (int view = 0; view < 3; ++view) {
                studio.aim(head, 1.4f, kHairViews[view], 19.0f, 4.0f);
                // Six columns for each family: family 2, style 3 goes to column 2 * 6 + 3 - 1 =
                // 14.
                paste(sheet, plat::testing::drawFrame(h), family * kMostStyles + style - 1, view);
            }
            destroyNow(figure);
        }
    }
    keepAndCompare(sheet, "contact_sheet_hair", cell);
}

}  // namespace
