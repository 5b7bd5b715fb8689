// The headless runner's scripts on the editing scene: a chord with Control held undoes a slider
// edit, and a screenshot writes the drawn frame.
#include "editor_fixture.h"
#include "../support/picker_road.h"

#include "platform/files.h"
#include "platform/image.h"
#include "platform/testing/input_script.h"
#include "platform/ui_canvas.h"

#include <filesystem>
#include <sstream>

using namespace plat;

namespace {

// Runs text commands through an InputScript on the editing scene and checks what they did to it.
// State carries from step to step: four taps add a figure, a tap on its head binds the joint
// panel, a drag on the X slider turns that joint, and the chord takes the turn back. Points are
// read from live widgets and at() turns them into script text.
class InputScriptTest : public EditorTest {
protected:
    InputScriptTest() : EditorTest(plat::testing::Harness::Render::Gl) {}

    static std::string at(Vec2 p) {
        std::ostringstream s;
        s << p.x << ' ' << p.y;
        return s.str();
    }
    plat::testing::InputScript script;
};

TEST_F(InputScriptTest, AControlChordUndoesAndAScreenshotKeepsTheFrame) {
    // Without a context the whole test is skipped, not just the screenshot at its end.
    if (!harness.rendering()) GTEST_SKIP() << "no headless GL context here";
    gestoMainManager& m = open();
    // The figure comes through the add menu and the model picker, as the README's example taps it.
    ASSERT_TRUE(script.run("tap " + at(picker_road::centreOf(*picker_road::addModelButton(m)))));
    ASSERT_TRUE(script.run("tap " + at(picker_road::centreOf(*picker_road::addMenuEntry(m, "AddFigure")))));
    const ui::Widget& second = *picker_road::modelButton(m.myPopupUI_ModelSelector->myChildren, 1);
    // The taps follow the widget wherever it lies, so only this check and the portrait's notice a
    // moved layout.
    EXPECT_EQ(picker_road::centreOf(second), Vec2(360.0f, 430.0f));
    ASSERT_TRUE(script.run("tap " + at(picker_road::centreOf(second))));
    const ui::Widget& portrait = *picker_road::startPortrait(m, 0);
    EXPECT_EQ(picker_road::centreOf(portrait), Vec2(230.0f, 350.0f));
    ASSERT_TRUE(script.run("tap " + at(picker_road::centreOf(portrait))));
    ASSERT_TRUE(script.run("frame 2"));
    ASSERT_EQ(m.myLoadedModelList.size(), 1u);
    gestoModelController& figure = *m.myLoadedModelList[0].get();
    Node& head = *figure.GetJointAtName("Rot_Head").get();
    // A copy taken before the drag, because head is the live node and turns with the slider.
    const Quat before = head.localRotation();
    ASSERT_TRUE(script.run("tap " + at(pixelOf(figure, "Rot_Head"))));
    ASSERT_EQ(m.mainJointController->targetJoint.get(), &head);

    const ui::Slider& x = *m.mainJointController->sliderXAxis.get();
    // The rect is in canvas units, while the script's drag takes screen pixels.
    const Vec2 slider = x.canvas()->uiToScreen(x.rect().centre());
    ASSERT_TRUE(script.run("drag " + at(slider) + " " + at(slider + Vec2(80.0f, 0.0f)) + " 20"));
    ASSERT_FALSE(sameRotation(head.localRotation(), before)) << "the slider turned the head";

    ASSERT_TRUE(script.run("key Ctrl+Z"));
    ASSERT_TRUE(script.run("frame"));
    EXPECT_TRUE(sameRotation(head.localRotation(), before)) << "Ctrl+Z undid the turn";
    ASSERT_TRUE(script.run("frame"));
    EXPECT_FALSE(input::keyHeld(input::Key::LeftControl)) << "the chord lets go of Control";

    const std::string file = (std::filesystem::path(harness.dataFolder()) / "shot.png").string();
    ASSERT_TRUE(script.run("screenshot " + file));
    const std::optional<Bytes> bytes = files::readAllBytes(file);
    ASSERT_TRUE(bytes);
    const std::optional<Image> shot = Image::decode(*bytes);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 720);

    // In turn: an unknown key, a chord with no key, a missing path, a zero count and an unknown
    // command. Each must return false.
    for (const char* bad : {"key Nope", "key Ctrl+", "screenshot", "frame 0", "fly 1 2"}) {
        EXPECT_FALSE(script.run(bad)) << bad;
    }
    EXPECT_TRUE(script.run("# a comment"));
}

}  // namespace
