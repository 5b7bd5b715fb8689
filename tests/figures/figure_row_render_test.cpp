// Every figure type in one row, posed and mirrored, drawn headless. The picture is kept under
// $GESTO_ARTIFACT_DIR and compared loosely with the reference in fixtures/.
#include "content/human_figures.h"
#include "figures/gesto_model_controller.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/testing/harness.h"
#include "platform/testing/pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace plat;

constexpr Vec2i kScreen{2048, 512};
constexpr int kTypes = 33;
// 33 figures at this spacing span 32 * 0.8 = 25.6 units. The camera in studio() sees 26.8 units
// across at their distance, so a wider spacing or more types would push the end figures out of the
// picture.
constexpr float kSpacing = 0.8f;

void studio() {
    Ref<Node> cam = Node::create("Camera");
    cam->setLocalPosition({0.0f, 1.0f, 12.5f});
    // The camera stands on the +Z side, where the figures' fronts are, and turns by 180 degrees to
    // look back at them. World +x therefore lies to the left in the picture.
    cam->setLocalEuler({0.0f, 180.0f, 0.0f});
    cam->attach<Camera>().setMain(true);
    cam->component<Camera>()->setVerticalFov(30.0f);
    Ref<Node> key = Node::create("Main Light");
    key->setLocalEuler({40.0f, 160.0f, 0.0f});
    auto& light = key->attach<Light>();
    light.setIntensity(0.8f);
    light.setCastsShadows(true);
    Ref<Node> back = Node::create("Back Light");
    back->setLocalEuler({20.0f, 340.0f, 0.0f});
    back->attach<Light>().setIntensity(0.4f);
    // A floor to catch the shadows (clockwise fronts seen from above).
    auto floor = Mesh::create();
    floor->positions = {{-20, 0, -8}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -8}};
    floor->normals.assign(4, kUp);
    floor->uvs.assign(4, Vec2(0.0f));
    floor->indices = {0, 1, 2, 0, 2, 3};
    auto material = Material::create();
    material->set("_Color", Color{0.5f, 0.5f, 0.51f, 1.0f});
    Ref<Node> ground = Node::create("Floor");
    ground->attach<Renderer>().setMesh(floor);
    ground->component<Renderer>()->setMaterialAsset(0, material);
}

// Picks one of four poses by type and mirrors every third type, so the combinations repeat after
// 12 types. Type 3, for one, takes the default pose and is then mirrored.
void pose(gestoModelController& rig, int type) {
    auto turn = [&](const char* name, Vec3 euler) {
        if (Node* j = rig.GetJointAtName(name).get()) j->setLocalEuler(euler);
    };
    switch (type % 4) {
        case 0: turn("Rot_RightArm", {0, 0, 60}); break;
        case 1: turn("Rot_LeftUpLeg", {-40, 0, 0}); turn("Rot_LeftLeg", {50, 0, 0}); break;
        case 2: turn("Rot_Spine1", {0, 0, 12}); turn("Rot_Head", {0, 30, 0}); break;
        default: turn("Rot_RightForeArm", {0, 0, 70}); turn("Rot_LeftArm", {0, 0, 320}); break;
    }
    // Comes last because it reflects the pose as it stands: type 0 raises the right arm by 60
    // degrees and ends with the left one raised.
    if (type % 3 == 0) rig.SetMirrorPose();
}

float luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

TEST(FigureRow, EveryTypePosedAndMirroredDrawsAsAMannequin) {
    plat::testing::Harness h(plat::testing::Harness::Render::Gl, kScreen);
    ASSERT_TRUE(h.rendering());
    studio();
    // Drawn before any figure exists; the coverage check below counts the pixels that differ from
    // this picture.
    const Image empty = plat::testing::drawFrame(h);
    std::vector<Ref<Node>> figures;
    for (int type = 0; type < kTypes; ++type) {
        const bool dressed = type % 2 == 1 || type > 12;
        Ref<Node> figure = instantiate(content::buildHumanFigure(type, {dressed, false}));
        ASSERT_TRUE(figure) << type;
        auto* rig = figure->component<gestoModelController>();
        rig->SetID(type, type + 1, dressed ? 1 : 0);
        // Centres the row on the camera: type 0 stands at x = -12.8, type 16 at 0 and type 32 at
        // 12.8.
        figure->setWorldPosition({(type - (kTypes - 1) * 0.5f) * kSpacing, 0.0f, 0.0f});
        pose(*rig, type);
        // Added in order of type, as the coverage loop looks figures up by type number.
        figures.push_back(figure);
    }
    const Image row = plat::testing::drawFrame(h);
    plat::testing::keepArtifact(row, "figure_row.png");
    const Image small = row.resized(256, 64);
    plat::testing::keepArtifact(small, "figure_row_small.png");

    // Each figure covers a good part of its slot: the pixels there differ from the empty studio.
    const Camera* cam = render::mainCamera();
    ASSERT_NE(cam, nullptr);
    for (int type = 0; type < kTypes; ++type) {
        const Vec3 feet = figures[type]->worldPosition();
        // The box is half a unit wide and reaches from 0.05 to 1.0 above the feet, narrower than
        // the spacing of 0.8, so neighbouring boxes do not overlap. At about 76 pixels to the unit
        // it is some 38 by 73 pixels.
        const Vec3 low = cam->worldToPixel(feet + Vec3(0.25f, 0.05f, 0.0f));
        const Vec3 high = cam->worldToPixel(feet + Vec3(-0.25f, 1.0f, 0.0f));
        int changed = 0, total = 0;
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
            // Sorts the two x values, because the corner with the larger world x is the one
            // further left in the picture.
            for (int x = static_cast<int>(std::min(low.x, high.x)); x < static_cast<int>(std::max(low.x, high.x)); ++x) {
                ++total;
                if (std::abs(luminance(row.pixel(x, y)) - luminance(empty.pixel(x, y))) > 0.02f) ++changed;
            }
        }
        ASSERT_GT(total, 0);
        // An eighth is enough, as a slim or posed figure leaves much of its box empty. Anything
        // that differs from the empty studio counts, shadows included.
        EXPECT_GT(changed, total / 8) << "type " << type;
    }

    // Loosely like the reference: block averages within a few per cent.
    const auto reference = plat::testing::loadPicture(std::string(GESTO_TEST_FIXTURES) + "/figure_row_reference.png");
    ASSERT_TRUE(reference) << "reference missing; the artefact figure_row_small.png can serve as one";
    // Each block stands for 16 by 16 pixels of the screen, so small shifts of an edge hardly
    // count.
    const Image a = small.resized(128, 32);
    const Image b = reference->resized(128, 32);
    float diff = 0.0f;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) diff += std::abs(luminance(a.pixel(x, y)) - luminance(b.pixel(x, y)));
    // A mean over all 4096 blocks of the row, which one changed figure moves only a little; the
    // check for each type above looks at the figures singly.
    EXPECT_LT(diff / (128 * 32), 0.03f);
}

}  // namespace
