// The confirmation popup drawn headless through the frame loop and the GL renderer, in Korean and
// in Arabic from the shipped table, compared loosely with stored references (another Mesa or
// FreeType version may move pixels a little). The images are saved under $GESTO_ARTIFACT_DIR.
#include "fake_manager.h"

#include "content/ui_sprites.h"
#include "platform/image.h"
#include "platform/render.h"
#include "platform/testing/harness.h"
#include "platform/ui.h"
#include "shell/gesto_popup_controller.h"
#include "shell/mono_xml_parser.h"
#include "platform/testing/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using plat::Image;
using plat::RectI;

constexpr plat::Vec2i kScreen{1280, 720};
// The popup's window and a margin of the dimmed view, in screen pixels.
constexpr RectI kCrop{340, 190, 600, 340};

// Light pixels: the text (the window, the buttons and the dimmed view are all darker or coloured).
int inkPixels(const Image& img, RectI area) {
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            const auto p = img.pixel(x, y);
            n += p.r > 0.6f && p.g > 0.6f && p.b > 0.6f;
        }
    }
    return n;
}

TEST(PopupPass, DrawsTheQuestionInKoreanAndInArabic) {
    plat::testing::Harness h(plat::testing::Harness::Render::Gl, kScreen);
    if (!h.rendering()) GTEST_SKIP() << "no headless GL context here";
    FakeManager& manager = plat::Node::create("Manager")->attach<FakeManager>();
    manager.dbStringAll = MonoXmlParser::Read<xmlSystemStrings>("xmlData/StringAll", false, false);
    gestoTextSource::setInstance(plat::refOf<plat::Component>(manager));
    plat::ui::LayoutOptions options;
    options.parent = plat::ui::createCanvas("Canvas");
    options.atlas = content::uiAtlas();
    const plat::ui::Layout layout = gestoPopupController::build(options);
    ASSERT_TRUE(layout.ok());
    gestoPopupController& popup = *layout.root()->component<gestoPopupController>();

    struct Case {
        int language;
        const char* file;
    };
    for (const Case& c : {Case{0, "popup_korean.png"}, Case{13, "popup_arabic.png"}}) {
        SCOPED_TRACE(c.file);
        manager.curLanguage = c.language;
        popup.InitPopup(5, manager.GetXmlString(4), manager.GetXmlString(19), 0);
        h.frame();
        const Image shot = plat::render::readScreen(kCrop);
        plat::testing::keepArtifact(shot, c.file);

        // Crop coordinates (bottom-left origin): the popup's centre is at (300, 170).
        EXPECT_GT(inkPixels(shot, {200, 260, 200, 30}), 40) << "title";
        EXPECT_GT(inkPixels(shot, {60, 175, 480, 30}), 80) << "text";
        EXPECT_GT(inkPixels(shot, {330, 60, 160, 30}), 15) << "Yes";
        EXPECT_GT(inkPixels(shot, {110, 60, 160, 30}), 15) << "No";
        EXPECT_EQ(inkPixels(shot, {0, 0, 15, kCrop.h}), 0) << "the dimmed view beside the window";
        const auto reference = plat::testing::loadPicture(std::string(GESTO_TEST_FIXTURES) + "/" + c.file);
        ASSERT_TRUE(reference);
        ASSERT_EQ(reference->width(), shot.width());
        ASSERT_EQ(reference->height(), shot.height());
        EXPECT_LT(plat::testing::meanDifference(shot, *reference), 4.0);
    }
    gestoTextSource::setInstance({});
}

}  // namespace
