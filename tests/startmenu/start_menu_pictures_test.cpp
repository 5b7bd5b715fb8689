// The start menu drawn headless in English, Korean, Arabic and Japanese (start_menu_<lang>.png,
// with its language page and the consent popup in English), kept as artefacts and checked for
// drawn captions.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"
#include "../support/start_road.h"

#include "platform/testing/pictures.h"

using namespace plat;

namespace {

class StartMenuPicturesTest : public EditorTest {
protected:
    StartMenuPicturesTest() : EditorTest(plat::testing::Harness::Render::Gl) {}

    // How far the pixels over a widget stray from the one at its centre, at most.
    static float spread(const Image& shot, const ui::Widget& w) {
        const Vec2 c = picker_road::centreOf(w);
        const auto at = [&shot](Vec2 p) {
            const Color k = shot.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
            return Vec3(k.r, k.g, k.b) * 255.0f;
        };
        float most = 0.0f;
        for (int dy = -12; dy <= 12; dy += 2)
            for (int dx = -60; dx <= 60; dx += 3) most = std::max(most, distance(at(c), at(c + Vec2(dx, dy))));
        return most;
    }
};

struct LanguageCase {
    int language;
    const char* file;
};

TEST_F(StartMenuPicturesTest, TheMenuInFourLanguages) {
    if (!harness.rendering()) GTEST_SKIP() << "no GL context";
    gestoMainManager& m = openAtStartMenu();
    GestoStartMenu& menu = *m.startMenu.get();
    for (const LanguageCase& c : {LanguageCase{1, "start_menu_en.png"}, LanguageCase{0, "start_menu_ko.png"},
                                  LanguageCase{13, "start_menu_ar.png"}, LanguageCase{2, "start_menu_ja.png"}}) {
        menu.OnClickSetLanguage(c.language);
        harness.frames(2);
        const Image shot = plat::testing::drawFrame(harness);
        plat::testing::keepArtifact(shot, c.file);
        for (const char* name : {"ButtonStart", "ButtonHelp", "ButtonExit", "LoginLabel"}) {
            EXPECT_GT(spread(shot, *start_road::menuWidget(m, name)), 40.0f) << c.file << " " << name;
        }
    }
    menu.OnClickSetLanguage(1);
    menu.OnClickChangeLanguage();
    harness.frames(2);
    plat::testing::keepArtifact(plat::testing::drawFrame(harness), "start_menu_languages.png");
    menu.CloseAll();
    m.privacyPolicyPopup->OpenPopup();
    harness.frames(2);
    plat::testing::keepArtifact(plat::testing::drawFrame(harness), "privacy_popup_en.png");
}

}  // namespace
