// The rotation checker on the editing scene's interface: the fitted axis and reference size for
// each screen shape, the corner widgets after a resize, the lock operations and their icon.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"

#include "platform/app.h"
#include "platform/input.h"

using namespace plat;

namespace {

// Each test opens the editing scene through the fixture, changes the window through the input
// backend and lets frames run until the checker's poll has refitted the canvas. The results are
// read from the canvas, the widgets' anchors and the checker's own fields. Gaps are measured in
// canvas units from the screen's edge, so they can be compared across screens of different scale.
// The last test sets the checker's init flag by hand to see the layout call held back, then works
// the locks on a sprite of its own.
class LayoutTest : public EditorTest {
protected:
    // The screen changes size; the checker's poll sees it within 1.5 s.
    void resize(int w, int h) {
        input::backend().resize(w, h);
        // Twenty frames of 0.1 s make 2 s, which is past the poll's interval whatever phase it is
        // in.
        harness.frames(20, 0.1);
    }
    // Widget rectangles are measured from the canvas centre, so the right edge lies at half the
    // width in canvas units. A 1280 px screen at scale 1 has its edge at 640, and a widget ending
    // at 600 has a gap of 40.
    static float rightGap(const ui::Widget& w) {
        const ui::Canvas& c = *w.canvas();
        return c.screenSize().x / c.scale() * 0.5f - w.rect().max.x;
    }
    static float topGap(const ui::Widget& w) {
        const ui::Canvas& c = *w.canvas();
        return c.screenSize().y / c.scale() * 0.5f - w.rect().max.y;
    }
};

struct ShapeCase {
    const char* name;
    Vec2i screen;
    int uiMode;
    ui::ScaleMode mode;
    int reference;
};

TEST_F(LayoutTest, TheShorterSideSpansTheReferenceSize) {
    gestoMainManager& m = open();
    GestoRotationChecker& checker = *m.rotaionChecker.get();
    ASSERT_TRUE(checker.isInit);
    const ShapeCase cases[] = {
        {"portrait", {720, 1280}, 0, ui::ScaleMode::FitWidth, 720},
        {"landscape", {1280, 720}, 0, ui::ScaleMode::FitHeight, 720},
        {"square", {1080, 1080}, 0, ui::ScaleMode::FitHeight, 720},
        {"large portrait", {1080, 1920}, 1, ui::ScaleMode::FitWidth, 960},
        {"large landscape", {1920, 1080}, 1, ui::ScaleMode::FitHeight, 960},
    };
    for (const ShapeCase& c : cases) {
        resize(c.screen.x, c.screen.y);
        m.myOptionData.DPI_Mode = c.uiMode;
        // The resize alone is picked up by the poll, but the option has just been changed behind
        // its back, so the refit is asked for here before the canvas is read.
        m.RefreshDPI();  // the UI mode applies at once
        const ui::Canvas& canvas = *checker.myRoot.get();
        EXPECT_EQ(canvas.scaleMode(), c.mode) << c.name;
        EXPECT_EQ(canvas.referenceSize(), c.reference) << c.name;
        const float shorter = static_cast<float>(std::min(c.screen.x, c.screen.y));
        // On 1080x1920 with reference 960 the scale is 1.125, and 1080 / 1.125 gives 960 again.
        // The square screen takes the landscape branch, FitHeight.
        EXPECT_NEAR(shorter / canvas.scale(), static_cast<float>(c.reference), 0.5f) << c.name;
        EXPECT_EQ(checker.oldScreenWidth, static_cast<float>(c.screen.x)) << c.name;
    }
}

TEST_F(LayoutTest, CornerWidgetsKeepTheirOffsetsAfterAResize) {
    gestoMainManager& m = open();
    GestoRotationChecker& checker = *m.rotaionChecker.get();
    const ui::Widget& row = *checker.AnchorRightTop.get();
    const float right = rightGap(row);
    const float top = topGap(row);
    EXPECT_NEAR(top, 24.0f, 0.5f);
    // The gaps taken on the opening screen are the yardstick for all three sizes, which go from
    // portrait to landscape and so switch the fitted axis on the way.
    for (const Vec2i screen : {Vec2i{720, 1280}, Vec2i{1600, 900}, Vec2i{1280, 720}}) {
        resize(screen.x, screen.y);
        EXPECT_NEAR(rightGap(row), right, 0.5f) << screen.x << "x" << screen.y;
        EXPECT_NEAR(topGap(row), top, 0.5f) << screen.x << "x" << screen.y;
        EXPECT_EQ(row.anchor(ui::Edge::Right).relative, 1.0f);
        EXPECT_EQ(row.anchor(ui::Edge::Top).relative, 1.0f);
    }
    // The second left-bottom widget takes the first one's offsets, whatever its own were.
    ui::Widget& second = *checker.AnchorLeftTop2.get();
    // The first left-bottom widget's stored offsets are set to known numbers, so the comparison
    // below can only hold if the second one received them.
    checker.leftBottomOrig = AnchorOrig(10, 62, 72, 20);
    // The widget moves from the left-top slot to the left-bottom one. The old slot is emptied so
    // that just one of them names it when SetUIRoot lays the corners out; the reference was bound
    // before that.
    checker.AnchorLeftTop2 = {};
    checker.AnchorLeftBottom2 = refOf(second);
    checker.SetUIRoot();
    EXPECT_EQ(GestoRotationChecker::SetOrig(&second), checker.leftBottomOrig);
    EXPECT_EQ(second.anchor(ui::Edge::Bottom).relative, 0.0f);
    EXPECT_EQ(second.anchor(ui::Edge::Left).relative, 0.0f);
}

TEST_F(LayoutTest, ALayoutBeforeTheSetUpChangesNothingAndTheLocksSetTheIcon) {
    gestoMainManager& m = openAtStartMenu();
    GestoRotationChecker& checker = *m.rotaionChecker.get();
    checker.isInit = false;
    input::backend().resize(720, 1280);
    harness.frame();
    // Read after the resized frame, so the comparison covers what SetUIRoot does and nothing the
    // frame did.
    const ui::ScaleMode before = checker.myRoot->scaleMode();
    checker.SetUIRoot();
    EXPECT_EQ(checker.myRoot->scaleMode(), before);
    checker.isInit = true;
    input::backend().resize(1280, 720);
    harness.frame();

    Ref<Node> holder = Node::create("RotateIcon");
    // The icon is pointed at a fresh sprite on a separate node, so its name can come from the lock
    // calls alone.
    checker.screen_rotSprite = refOf(holder->attach<ui::Sprite>());
    checker.LockPortrait();
    // Kept as a copy, because the next lock writes another name to the same sprite.
    const std::string portrait = checker.screen_rotSprite->spriteName();
    checker.LockLandscapeLeft();
    const std::string left = checker.screen_rotSprite->spriteName();
    checker.LockLandscapeRight();
    EXPECT_EQ(checker.screen_rotSprite->spriteName(), portrait) << "portrait and landscape-right share the icon";
    EXPECT_NE(left, portrait);
    EXPECT_EQ(checker.lockedOrientation(), app::Orientation::LandscapeRight);
    EXPECT_EQ(app::screenWidth(), 1280) << "a lock never turns the desktop's window";
    // The lock stands at LandscapeRight here, so Portrait afterwards must come from index 1.
    checker.LockByRotation(1);
    EXPECT_EQ(checker.lockedOrientation(), app::Orientation::Portrait);
    EXPECT_EQ(app::screenWidth(), 1280);
}

}  // namespace
