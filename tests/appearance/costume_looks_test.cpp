// Costume, armour, collaboration and skeleton figures as the user sees them: made in the editing scene, recoloured
// through the colour button's costume tab, and drawn. A costume colour changes the piece its tables
// name and nothing else; picks hit what is drawn (a skeleton's bones, an armour's plates). The
// pictures are kept under $GESTO_ARTIFACT_DIR.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"

#include "content/pack_content.h"
#include "online/dlc_asset_index.h"
#include "platform/content.h"
#include "platform/image.h"
#include "platform/testing/pictures.h"

#include <string>

using namespace plat;

namespace {

constexpr int kBodyTab = 0;
constexpr int kCostumeTab = 9;

class CostumeLooksTest : public EditorTest {
protected:
    CostumeLooksTest() : EditorTest(plat::testing::Harness::Render::Gl) {}

    const ui::Widget* appearanceButton(const gestoMainManager& m, const std::string& name) {
        const Node* group = m.groupAppearanceButtons.get();
        const Node* button = group ? group->findChild(name) : nullptr;
        return button && button->activeInTree() ? picker_road::widgetIn(button) : nullptr;
    }
    // The armour pack as the pack build makes it: the armour figures and the armour colours.
    void loadArmourPack(gestoMainManager& m) {
        const auto entries = ::content::packEntries(eArmorPack1);
        ASSERT_TRUE(entries);
        const std::string path = harness.dataFolder() + "/armour.bundle";
        ASSERT_TRUE(ContentBundle::write(path, *entries));
        m.myDownloadedBundle[eArmorPack1] = ContentBundle::open(path);
    }
    // Colour button, tab, swatch; then the picker closes so that it hides nothing.
    void pickColour(gestoMainManager& m, int tab, int swatch) {
        ASSERT_TRUE(clickWidget(appearanceButton(m, "ButtonColour")));
        GestoColorPickPopup& p = *m.myColorPopup_skin.get();
        ASSERT_TRUE(p.isShown());
        ASSERT_TRUE(p.tapList[static_cast<std::size_t>(tab)]->node().activeInTree()) << "no tab " << tab;
        ASSERT_TRUE(clickWidget(p.tapList[static_cast<std::size_t>(tab)]->thisButton.get()));
        ASSERT_LT(swatch, static_cast<int>(p.colorPicks.size()));
        ASSERT_TRUE(clickWidget(p.colorPicks[static_cast<std::size_t>(swatch)]->button.get()));
        p.ClosePopup();
        harness.frame();
    }
    void pickCostumeColour(gestoMainManager& m, int swatch) { pickColour(m, kCostumeTab, swatch); }
    // The screen point between two joints (`share` of the way from the first).
    static Vec2 between(const gestoModelController& rig, const char* a, const char* b, float share) {
        const Vec3 p = glm::mix(rig.GetJointAtName(a)->worldPosition(), rig.GetJointAtName(b)->worldPosition(), share);
        const Vec3 px = render::mainCamera()->worldToPixel(p);
        return {px.x, px.y};
    }
    static float difference(const Image& a, const Image& b, Vec2 at) {
        float sum = 0.0f;
        int n = 0;
        for (int y = int(at.y) - 1; y <= int(at.y) + 1; ++y)
            for (int x = int(at.x) - 1; x <= int(at.x) + 1; ++x, ++n) {
                const Color p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        return sum / float(n);
    }
};

// Per type: a point on the part the costume colour reaches, a point it must leave alone (the face
// or, under a helmet, the hand; beside a skeleton's thigh bone, where a body would be), and two
// swatches whose colours differ there.
struct Case {
    int type;
    const char* what;
    const char* from;
    const char* to;
    float share;
    const char* keep;  // the joint the untouched point is taken from; none: the middle of from-to
    Vec3 untouched;
    int first;
    int second;
};

TEST_F(CostumeLooksTest, TheCostumeColourRecoloursItsOwnPieceOnly) {
    if (!harness.rendering()) GTEST_SKIP() << "no headless GL context here";
    const Case cases[] = {
        {20, "trousers", "Rot_LeftUpLeg", "Rot_LeftLeg", 0.5f, "Rot_Head", {0.0f, 0.1f, 0.06f}, 0, 3},
        {21, "vest over the chest", "Rot_Spine1", "Rot_Neck", 0.3f, "Rot_Head", {0.0f, 0.1f, 0.06f}, 0, 3},
        {22, "breastplate", "Rot_Spine1", "Rot_Neck", 0.35f, "Rot_LeftHand", {0.0f, -0.04f, 0.0f}, 0, 1},
        {30, "armour plates on the thigh", "Rot_LeftUpLeg", "Rot_LeftLeg", 0.4f, "Rot_LeftHand", {0.0f, -0.04f, 0.0f}, 0, 1},
        {29, "pants", "Rot_LeftUpLeg", "Rot_LeftLeg", 0.3f, "Rot_Head", {0.0f, 0.1f, 0.06f}, 0, 1},
        {32, "thigh bone", "Rot_LeftUpLeg", "Rot_LeftLeg", 0.5f, nullptr, {0.06f, 0.0f, 0.0f}, 0, 2},
        {23, "long coat", "Rot_Spine1", "Rot_Neck", 0.3f, "Rot_Head", {0.0f, 0.1f, 0.06f}, 0, 3},
        {26, "jeans", "Rot_LeftUpLeg", "Rot_LeftLeg", 0.5f, "Rot_LeftHand", {0.0f, -0.04f, 0.0f}, 0, 2},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + ", " + c.what);
        gestoMainManager& m = first ? open() : restart();
        first = false;
        loadArmourPack(m);
        gestoModelController& rig = addFigure(m, c.type);
        ASSERT_TRUE(rig.isCostumeModel);
        m.SetSelectModel(rig.uniqueID, false, true);
        harness.frame();
        pickCostumeColour(m, c.first);
        EXPECT_EQ(rig.costumeMaterialIndex, c.first);
        const Image before = plat::testing::drawFrame(harness);
        pickCostumeColour(m, c.second);
        EXPECT_EQ(rig.costumeMaterialIndex, c.second);
        const Image after = plat::testing::drawFrame(harness);
        plat::testing::keepArtifact(after, "costume_colour_" + std::to_string(c.type) + ".png");
        EXPECT_GT(difference(before, after, between(rig, c.from, c.to, c.share)), 0.08f) << "the piece kept its colour";
        const Vec3 kept = (c.keep ? rig.GetJointAtName(c.keep)->worldPosition()
                                  : glm::mix(rig.GetJointAtName(c.from)->worldPosition(), rig.GetJointAtName(c.to)->worldPosition(), 0.5f)) +
                          c.untouched;
        const Vec3 px = render::mainCamera()->worldToPixel(kept);
        EXPECT_LT(difference(before, after, {px.x, px.y}), 0.02f) << "a part the colour does not name changed";
    }
}

// A skeleton has no skin: the body colour reaches its bones, as on every other figure the body.
TEST_F(CostumeLooksTest, TheBodyColourRecoloursASkeletonsBones) {
    if (!harness.rendering()) GTEST_SKIP() << "no headless GL context here";
    gestoMainManager& m = open();
    loadArmourPack(m);
    gestoModelController& rig = addFigure(m, 32);
    m.SetSelectModel(rig.uniqueID, false, true);
    harness.frame();
    pickColour(m, kBodyTab, 1);
    EXPECT_EQ(rig.materialIndex, 1);
    const Image before = plat::testing::drawFrame(harness);
    pickColour(m, kBodyTab, 5);
    EXPECT_EQ(rig.materialIndex, 5);
    const Image after = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(after, "body_colour_32.png");
    EXPECT_GT(difference(before, after, between(rig, "Rot_LeftUpLeg", "Rot_LeftLeg", 0.5f)), 0.08f) << "the thigh bone kept its colour";
    const Vec3 skull = render::mainCamera()->worldToPixel(rig.GetJointAtName("Rot_Head")->worldPosition() + Vec3(0.0f, 0.1f, 0.0f));
    EXPECT_GT(difference(before, after, {skull.x, skull.y}), 0.08f) << "the skull kept its colour";
}

// The joint whose pick part a ray through a world point hits; empty for none.
std::string jointPickedAt(const gestoModelController& rig, const Vec3& at) {
    const Vec3 px = render::mainCamera()->worldToPixel(at);
    const auto hit = physics::castRay(render::mainCamera()->rayThroughPixel({px.x, px.y}), kInfinity, layerBit(30));
    const GestoHighlightController* part = hit ? hit->node->component<GestoHighlightController>() : nullptr;
    return part ? rig.GetJointName(part->myPartsIndex) : std::string();
}

TEST_F(CostumeLooksTest, PicksFindWhatIsDrawn) {
    gestoMainManager& m = open();
    m.DeselectAllObjects();
    // A skeleton's thigh is picked on its bone, not where a body's flesh would be.
    gestoModelController& bones = addFigure(m, 32);
    const Vec3 hip = bones.GetJointAtName("Rot_LeftUpLeg")->worldPosition();
    const Vec3 thigh = glm::mix(hip, bones.GetJointAtName("Rot_LeftLeg")->worldPosition(), 0.5f);
    EXPECT_EQ(jointPickedAt(bones, thigh), "Rot_LeftUpLeg");
    EXPECT_EQ(jointPickedAt(bones, thigh + Vec3(-0.07f, 0.0f, 0.0f)), "") << "picked beside the bone";
    // Nor is the belly picked where a skeleton has none, between the pelvis and the ribs.
    const Vec3 waist = glm::mix(bones.GetJointAtName("Rot_Hips")->worldPosition(), bones.GetJointAtName("Rot_Spine1")->worldPosition(), 0.5f);
    EXPECT_EQ(jointPickedAt(bones, waist + Vec3(-0.1f, 0.0f, 0.0f)), "") << "picked in the belly";

    // An armour's shoulder plate stands well off the arm and is picked as the arm.
    gestoModelController& armour = addFigure(restart(), 22);
    const Vec3 shoulder = armour.GetJointAtName("Rot_LeftArm")->worldPosition();
    const Vec3 elbow = armour.GetJointAtName("Rot_LeftForeArm")->worldPosition();
    const Vec3 along = glm::normalize(elbow - shoulder);
    const Vec3 out = glm::normalize(glm::cross(along, kForward));  // across the arm, away from the trunk
    const Vec3 outward = glm::dot(out, Vec3(-1.0f, 0.0f, 0.0f)) > 0.0f ? out : -out;
    const Vec3 onPlate = glm::mix(shoulder, elbow, 0.3f) + outward * 0.09f;
    EXPECT_EQ(jointPickedAt(armour, onPlate), "Rot_LeftArm");

    // A long coat's skirts are picked as the thigh behind them, out to their edge beside it.
    gestoModelController& coat = addFigure(restart(), 23);
    for (const char* side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        const std::string hipJoint = std::string("Rot_") + side + "UpLeg", knee = std::string("Rot_") + side + "Leg";
        const Vec3 hipAt = coat.GetJointAtName(hipJoint)->worldPosition();
        const Vec3 upper = glm::mix(hipAt, coat.GetJointAtName(knee)->worldPosition(), 0.3f);
        const Vec3 out(hipAt.x < 0.0f ? -0.1f : 0.1f, 0.0f, 0.0f);
        EXPECT_EQ(jointPickedAt(coat, upper), hipJoint);
        EXPECT_EQ(jointPickedAt(coat, upper + out), hipJoint) << "the skirt beside the thigh";
    }
}

}  // namespace
