// The generic widgets where the editing scene puts them: the joint panel's mode switches cycle
// with a slide and tell the panel, the view layer's settings
// panel folds to its left strip, the selected folder carries its member count on screen and the
// backdrop behind the pickers covers the screen whatever its size.
#include "object_list_fixture.h"

#include "platform/app.h"
#include "platform/render.h"
#include "platform/ui_canvas.h"
#include "platform/ui_panel.h"

using namespace plat;

namespace {

// Works the widgets through the manager, by clicks, selections and a few direct calls, and lets
// the harness run frames so that slides and folds can end. The tests then compare the widget's own
// state, such as the current mode, clip width or position, with what the canvas shows or which
// widget takes a click. Order matters throughout: a check made before enough frames have run sees
// a movement still under way, and some checks are placed there on purpose.
class WidgetsTest : public ObjectListTest {
protected:
    GestoJointSliderController& panel() const { return *m->mainJointController.get(); }
    // Null when the switch has no node, which is why the test asserts s.node before it clicks the
    // face.
    static ui::Button* face(const PanelSwitch& s) { return s.node ? s.node->component<ui::Button>() : nullptr; }
    // The switch's shown icon once its slide is over.
    void settle() { harness.frames(15); }
};

TEST_F(WidgetsTest, ModeSwitchesCycleSlideAndTellThePanel) {
    m->SetSelectProp(prop->uniqueID, false, true);
    harness.frame();
    const PanelSwitch& s = panel().objSwitchButton;
    ASSERT_TRUE(s.node && s.node->activeInTree());
    GestoSwitchButton& sw = *s.button.get();
    // Copied by value, so the later comparisons use the list as it stood before the first click.
    const std::vector<std::string> icons = sw.buttonNameList;
    const int titles[] = {198, 199, 200};
    const int start = sw.currentID;
    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        // The cycle may begin at any mode: from start 2 the three clicks give modes 0, 1 and 2,
        // and titles 198, 199 and 200.
        const int mode = (start + click) % 3;
        ASSERT_TRUE(clickWidget(face(s)));
        // The message goes out as the slide starts: the panel is in the new mode already.
        EXPECT_EQ(sw.currentID, mode);
        EXPECT_EQ(panel().labelJointName.label->text(), m->GetXmlString(titles[mode]));
        ASSERT_TRUE(sw.isChanging);
        EXPECT_TRUE(sw.spriteNext->enabled());
        EXPECT_EQ(sw.spriteNext->spriteName(), icons[mode]);
        // The gap between the two icons is compared, not their positions, so the result does not
        // depend on how far the pair has already slid.
        EXPECT_FLOAT_EQ(sw.spriteNext->node().localPosition().x - sw.spriteCurrent->node().localPosition().x,
                        sw.distanceButtons);
        settle();
        EXPECT_FALSE(sw.isChanging);
        // Once the slide is over the current sprite carries the new icon at the origin and the
        // next sprite is hidden, which is the state the following click starts from.
        EXPECT_EQ(sw.spriteCurrent->spriteName(), icons[mode]);
        EXPECT_EQ(sw.spriteCurrent->node().localPosition(), Vec3(0.0f));
        EXPECT_FALSE(sw.spriteNext->enabled());
        EXPECT_EQ(sw.labelButtonName->textIndex, titles[mode]);
    }
    EXPECT_EQ(sw.currentID, start) << "three clicks come back round";
}

TEST_F(WidgetsTest, TheViewSettingsPanelFoldsToItsStripAndOpensAgain) {
    ASSERT_TRUE(clickWidget(buttonNamed(m->groupLayer1.get(), "ButtonViewMode")));
    GestoUIClipController& clip = *m->viewPanelClip.get();
    const ui::Panel& viewPanel = *clip.panel.get();
    const ui::Widget* fold = buttonNamed(m->groupLayer2.get(), "ViewPanelFold");
    const ui::Widget* reset = buttonNamed(m->groupLayer2.get(), "FovReset");
    harness.frames(4);
    ASSERT_EQ(clip.curState, GestoUIClipController::ClipState::eOpened);
    EXPECT_FLOAT_EQ(clip.curH, clip.maxH);
    // Asks again at each call which widget lies under the centre of the reset button, so the same
    // lambda shows the clip taking effect and being lifted.
    const auto atReset = [&] { return ui::widgetAt(reset->canvas()->uiToScreen(reset->rect().centre())); };
    EXPECT_EQ(atReset(), reset);

    ASSERT_TRUE(clickWidget(fold));
    harness.frames(8);
    ASSERT_EQ(clip.curState, GestoUIClipController::ClipState::eClosed);
    EXPECT_FLOAT_EQ(clip.curH, clip.minH);
    ASSERT_TRUE(viewPanel.clipRect());
    // The clip rectangle is tested for null first because this line dereferences it.
    EXPECT_FLOAT_EQ(viewPanel.clipRect()->size().x, clip.minH);
    EXPECT_NE(atReset(), reset) << "the folded part takes no clicks";
    // The cast holds only while the widget named ViewPanelFold is a ui::Sprite. Its arrow points
    // right when folded and left when open.
    EXPECT_EQ(static_cast<const ui::Sprite*>(fold)->spriteName(), "icon_arrow_right");

    ASSERT_TRUE(clickWidget(fold));
    ASSERT_EQ(clip.curState, GestoUIClipController::ClipState::eOpening);
    // Called directly, before the test runs more frames, while the state is still eOpening as just
    // asserted.
    clip.OnClickOpen();
    EXPECT_EQ(clip.curState, GestoUIClipController::ClipState::eOpening) << "a click while it moves changes nothing";
    harness.frames(4);
    EXPECT_EQ(clip.curState, GestoUIClipController::ClipState::eOpened);
    EXPECT_EQ(atReset(), reset);
    EXPECT_EQ(static_cast<const ui::Sprite*>(fold)->spriteName(), "icon_arrow_left");

    // Left folded, the panel opens again with the layer.
    ASSERT_TRUE(clickWidget(fold));
    // Lets the fold finish, so that the layer is closed with the panel fully folded and not
    // halfway.
    harness.frames(8);
    ASSERT_TRUE(clickWidget(buttonNamed(m->groupLayer2.get(), "ButtonCloseViewMode")));
    ASSERT_TRUE(clickWidget(buttonNamed(m->groupLayer1.get(), "ButtonViewMode")));
    harness.frames(4);
    EXPECT_EQ(clip.curState, GestoUIClipController::ClipState::eOpened);
}

TEST_F(WidgetsTest, TheSelectedFolderCarriesItsMemberCountOnScreen) {
    GestoFolderController& folder = folderWithEverything();
    GestoBillboardButton& badge = *m->folderBillboard.get();
    m->DeselectAllObjects();
    harness.frame();
    EXPECT_FALSE(badge.node().activeInTree());
    m->SetSelectFolder(folder.UniqueID, false, false);
    harness.frame();
    ASSERT_TRUE(badge.node().activeInTree());
    EXPECT_EQ(badge.labelNumber->text(), std::to_string(folder.myChildrenList.size()));
    // The expected place is the folder's world position plus the badge's offset, projected to
    // pixels by the main camera. The badge's own position is in canvas units and goes through
    // uiToScreen before the two are compared.
    const Vec3 want = render::mainCamera()->worldToPixel(folder.node().worldPosition() + badge.RepositionAtParent);
    const ui::Canvas& canvas = *badge.node().component<ui::Sprite>()->canvas();
    const Vec3 at = badge.node().localPosition();
    const Vec2 shown = canvas.uiToScreen({at.x, at.y});
    EXPECT_NEAR(shown.x, want.x, 1.0f);
    EXPECT_NEAR(shown.y, want.y, 1.0f);
    m->DeselectAllObjects();
    harness.frame();
    EXPECT_FALSE(badge.node().activeInTree());
}

TEST_F(WidgetsTest, ThePickerBackdropCoversTheScreenAsItChanges) {
    ASSERT_TRUE(clickWidget(buttonNamed(m->groupLayer1.get(), "ButtonSaveProject")));
    ASSERT_TRUE(m->popupsBG->activeInTree());
    const ui::Sprite& backdrop = *m->popupsBG->component<ui::Sprite>();
    const ui::Widget& canvas = *backdrop.canvas();
    // One wide and one tall screen. The backdrop is compared with the canvas, whose units need not
    // be screen pixels.
    for (const Vec2i size : {Vec2i{1280, 720}, Vec2i{600, 1000}}) {
        app::setScreenSize(size.x, size.y);
        harness.frame();
        EXPECT_EQ(backdrop.width(), canvas.width());
        EXPECT_EQ(backdrop.height(), canvas.height());
    }
    // The screen size is set for the whole app and not on the fixture, so it is put back here.
    app::setScreenSize(1280, 720);
}

}  // namespace
