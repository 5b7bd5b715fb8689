// Screenshots from the editing scene's keys and buttons (drawn with GL): the transparent shot has
// no background and no floor and both come back, a failed write says so and restores the
// interface, a share hands the captured view to the share service; and the resampling rule of
// the thumbnails, and the screenshot-and-share component.
#include "save_load_fixture.h"

#include "platform/native.h"
#include "platform/testing/pictures.h"
#include "platform/testing/scripted_sharing.h"
#include "shell/gesto_screen_shot.h"
#include "shell/scale_texture.h"

#include <filesystem>
#include <fstream>

using namespace plat;

namespace {

// Runs the scene with GL drawing, triggers shots by key or button and checks the pictures that
// come out as files, as share requests or as textures. A shot takes several frames: the interface
// is hidden first, the view is captured, then everything is put back and a toast reports the
// result, so the tests look both during and after those frames. takePicture reads and removes the
// written file, which keeps one shot from being mistaken for the next. Two further tests cover the
// scaling function and the component that stores its own picture.
class ScreenShotTest : public SaveLoadTest {
protected:
    ScreenShotTest() : SaveLoadTest(plat::testing::Harness::Render::Gl) {}

    // Lies below the harness's data folder and is not created here, so it may be missing until a
    // shot writes to it.
    std::filesystem::path pictures() const { return std::filesystem::path(harness.dataFolder()) / "Pictures" / "gesto"; }

    // The one picture the shot wrote, decoded; removed, so that the next shot is read alone.
    std::optional<Image> takePicture() {
        std::optional<Image> found;
        // With an error code, a missing folder gives an empty iteration and not an exception, so
        // the caller gets an empty optional.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(pictures(), ec)) {
            if (entry.path().extension() != ".png") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            // The extra parentheses around the first argument keep the line from being parsed as a
            // function declaration.
            const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            found = Image::decode(bytes);
            std::filesystem::remove(entry.path(), ec);
        }
        return found;
    }
};

TEST_F(ScreenShotTest, ATransparentShotLeavesTheBackgroundOutAndTheFloorComesBack) {
    gestoMainManager& m = open();
    ASSERT_TRUE(harness.rendering());
    gestoModelController& figure = addFigure(m);
    // Taken before the shots, so the hip gives a pixel that surely lies on the figure.
    const Vec3 body = render::mainCamera()->worldToPixel(figure.RootHip->worldPosition());
    const Vec2 floorPx{640.0f, 40.0f};  // low on the screen: the floor in front of the figure

    harness.pressKey(input::Key::F7);
    harness.frames(4);
    const std::optional<Image> normal = takePicture();
    ASSERT_TRUE(normal);
    // The normal shot has no alpha channel; the transparent one below must have it.
    EXPECT_EQ(normal->format(), PixelFormat::Rgb24);
    EXPECT_EQ(toastText(m), m.GetXmlString(gestoMainManager::kTextScreenShotSaved));

    // Both shots report with the same text, so the first message has to go before the second can
    // be checked.
    clearToast(m);
    harness.pressKey(input::Key::F8);
    harness.frame();
    // One frame after the key the scene is in its hidden state; the three frames that follow
    // finish the capture and bring the floor and the interface back.
    EXPECT_FALSE(m.floorObject->activeInTree());
    EXPECT_FALSE(m.groupLayer1->activeInTree());
    harness.frames(3);
    const std::optional<Image> clear = takePicture();
    ASSERT_TRUE(clear);
    ASSERT_EQ(clear->format(), PixelFormat::Rgba32);
    plat::testing::keepArtifact(*clear, "screenshot_transparent.png");
    EXPECT_EQ(clear->pixel(int(floorPx.x), int(floorPx.y)).a, 0.0f) << "the floor is left out";
    // Rows count from the bottom: y 715 of 720 is just under the upper edge, while the floor pixel
    // at y 40 is low in the view.
    EXPECT_EQ(clear->pixel(640, 715).a, 0.0f) << "the background is left out";
    EXPECT_EQ(clear->pixel(int(body.x), int(body.y)).a, 1.0f) << "the figure is in the picture";
    EXPECT_TRUE(m.floorObject->activeInTree());
    EXPECT_TRUE(m.groupLayer1->activeInTree());
    EXPECT_EQ(m.ScreenShotFlag, 0);
    EXPECT_EQ(toastText(m), m.GetXmlString(gestoMainManager::kTextScreenShotSaved));
    // The interface never reached either picture: the top bar's corner is the view behind it.
    EXPECT_EQ(clear->pixel(1280 - 24 - 26, 720 - 24 - 26).a, 0.0f);
}

TEST_F(ScreenShotTest, AFailedWriteSaysSoAndRestoresTheInterface) {
    gestoMainManager& m = open();
    ASSERT_TRUE(harness.rendering());
    // A file where the pictures folder should be: the folder cannot be made.
    std::filesystem::create_directories(pictures().parent_path());
    // The temporary stream closes at the end of the statement and leaves a plain file with the
    // folder's name.
    std::ofstream(pictures()) << "in the way";
    clearToast(m);
    clickNamed("ButtonScreenShotTransparent");
    harness.frames(4);
    EXPECT_EQ(toastText(m), m.GetXmlString(gestoMainManager::kTextScreenShotFailed));
    EXPECT_TRUE(m.groupLayer1->activeInTree());
    EXPECT_TRUE(m.floorObject->activeInTree());
    // The toast must be visible again along with the interface, or the failure message would be
    // set but not seen.
    EXPECT_TRUE(m.toastMessageController->node().activeInTree());
    EXPECT_EQ(m.ScreenShotFlag, 0);
}

TEST_F(ScreenShotTest, TheGuidesAndTheCursorComeBackAsTheyWere) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    m.SetSelectModel(figure.uniqueID, false, true);
    harness.frame();
    GestoJointSliderController& panel = *m.mainJointController.get();
    // The guide may be null, so the test records "present and active" and compares the same
    // expression afterwards. The states are remembered and not assumed, because a shot must
    // restore what was hidden before as hidden.
    const bool guide = panel.AxisGuide && panel.AxisGuide->activeInTree();
    const bool panelShown = panel.node().activeInTree();
    const bool cursor = m.cursorController->myCursor->activeInTree();
    clickNamed("ButtonScreenShot");
    // Checked right after the click, without further frames: the cursor and the panel are already
    // hidden by then.
    EXPECT_FALSE(m.cursorController->myCursor->activeInTree());
    EXPECT_FALSE(panel.node().activeInTree());
    harness.frames(4);
    EXPECT_EQ(panel.AxisGuide && panel.AxisGuide->activeInTree(), guide);
    EXPECT_EQ(panel.node().activeInTree(), panelShown);
    EXPECT_EQ(m.cursorController->myCursor->activeInTree(), cursor);
}

TEST_F(ScreenShotTest, ShareHandsTheCapturedViewToTheShareService) {
    // Filled by the scripted service, so it has to outlive it.
    std::vector<plat::testing::ScriptedSharing::Request> requests;
    native::setSharing(std::make_unique<plat::testing::ScriptedSharing>(requests));
    gestoMainManager& m = open();
    addFigure(m);
    clickNamed("ButtonShareTwitter");
    harness.frames(2);
    clickNamed("ButtonShare");
    harness.frames(2);
    // Taken out before the first ASSERT, since a failing one returns from the test and would leave
    // a service behind that writes into a dead local.
    native::setSharing(nullptr);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, native::ShareTarget::Twitter);
    EXPECT_EQ(requests[1].target, native::ShareTarget::Sheet);
    EXPECT_EQ(requests[1].text, m.GetXmlString(133));
    // The shared image has the size of the whole view, 1280 by 720, and not that of a thumbnail.
    EXPECT_EQ(requests[1].image.width(), 1280);
    EXPECT_EQ(requests[1].image.height(), 720);
    EXPECT_TRUE(m.groupLayer1->activeInTree());
}

TEST(ScaleTexture, SamplesEachTargetPixelAtItsLowerLeftCorner) {
    Image source(340, 340, PixelFormat::Rgba32);
    // Red grows with x and green with y, so a colour tells where in the source it was sampled.
    for (int y = 0; y < 340; ++y)
        for (int x = 0; x < 340; ++x) source.setPixel(x, y, Color(x / 340.0f, y / 340.0f, 0.5f, 1.0f));
    const std::vector<Color> before = source.pixels();
    const Image scaled = ScaleTexture(source, 170, 170);
    ASSERT_EQ(scaled.width(), 170);
    EXPECT_EQ(scaled.format(), PixelFormat::Rgba32);
    // Sampling at the centre of a target pixel would lie 0.5 / 170, about 0.0029, further along
    // the gradient, which is more than the tolerance of 0.002.
    const auto same = [](const Color& a, const Color& b) { return std::abs(a.r - b.r) < 2e-3f && std::abs(a.g - b.g) < 2e-3f; };
    EXPECT_TRUE(same(scaled.pixel(1, 0), source.sampleBilinear(1.0f / 170.0f, 0.0f)));
    // Pixels are stored row by row, so index 170 is the first pixel of the second row.
    EXPECT_TRUE(same(scaled.pixels()[170], source.sampleBilinear(0.0f, 1.0f / 170.0f)));
    // The last pixel samples at 169/170 and not at 1, as the position is the index divided by the
    // size.
    EXPECT_TRUE(same(scaled.pixel(169, 169), source.sampleBilinear(169.0f / 170.0f, 169.0f / 170.0f)));
    EXPECT_TRUE(source.pixels() == before) << "the source is left as it was";
}

TEST_F(ScreenShotTest, TheScreenShotComponentKeepsStoresAndReadsBackItsPicture) {
    gestoMainManager& m = open();
    Ref<Node> holder = Node::create("ScreenShotHolder");
    GestoScreenShot& shot = holder->attach<GestoScreenShot>();
    Ref<Node> shown = Node::create("shown", m.groupLayer1);
    Ref<Node> read = Node::create("read", m.groupLayer1);
    shot.texture = refOf(shown->attach<ui::TextureWidget>());
    shot.loadTexture = refOf(read->attach<ui::TextureWidget>());
    // Nothing has been captured yet: Save must not write an empty entry, and Load must leave the
    // widget without a texture.
    shot.Save();
    shot.Load();
    harness.frames(2);
    EXPECT_TRUE(prefs().readBytes(GestoScreenShot::kStoreKey).empty());
    EXPECT_FALSE(shot.loadTexture->texture());

    shot.Screenshot();
    harness.frames(2);
    ASSERT_TRUE(shot.screenshotArray);
    EXPECT_EQ(shot.texture->width(), 200);
    shot.Save();
    // Goes through the store into the second widget, so the width of 200 there shows that the
    // picture survived being saved and read back.
    shot.Load();
    harness.frames(2);
    ASSERT_TRUE(shot.loadTexture->texture());
    EXPECT_EQ(shot.loadTexture->texture()->image().width(), 200);
}

}  // namespace

namespace {

TEST_F(ScreenShotTest, ThePopupDrawsItsSlotsOverTheDimmedScene) {
    gestoMainManager& m = open();
    ASSERT_TRUE(harness.rendering());
    addFigure(m);
    ASSERT_TRUE(m.SaveFile_ProjectData(0));
    // The thumbnail is made at the end of the save's frame, so it needs these frames before the
    // popup opens.
    harness.frames(2);
    storeSlot(1, "no picture", {});
    clickNamed("ButtonLoadProject");
    harness.frames(2);
    clickSlot(m, 0);
    const Image shot = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(shot, "save_load_popup.png");
    ASSERT_TRUE(popupShown(m));
    // The thumbnail of slot 0 is drawn where its element stands.
    const Vec2 at = screenOf(*m.mySaveLoadPopup->myChildren[0]->myThumbnail.get());
    const Color drawn = shot.pixel(int(at.x), int(at.y));
    // The middle of the 170 by 170 thumbnail, which matches the widget's centre used for the drawn
    // pixel.
    const Color stored = m.mySaveLoadPopup->myChildren[0]->myThumbnail->texture()->image().pixel(85, 85);
    // The tolerance leaves room for the picture being scaled down when drawn.
    EXPECT_NEAR(drawn.r, stored.r, 0.08f);
    EXPECT_NEAR(drawn.g, stored.g, 0.08f);
}

}  // namespace
