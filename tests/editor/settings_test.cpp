// Start-up order and the settings keys: first-run defaults, stored values, values out of range or
// stored with another type, and the write-back.
#include "editor_fixture.h"

#include "platform/app.h"
#include "platform/render_settings.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace plat;

namespace {

// Starts the program on a settings store prepared by each test and compares the options it reads
// with the state of the camera and renderer. Values are written with prefs(), committed, and read
// during start-up; to see them again, the scene is torn down and started anew. The system language
// is forced to German, so that a language taken from the system can be told apart from a stored
// one. The last two tests need no full scene and check mappings of language, font and colour.
class SettingsTest : public EditorTest {
protected:
    // Sets the locale in the constructor, before any test body opens a scene, because the language
    // is chosen during start-up. The earlier value is kept for the destructor.
    SettingsTest() {
        if (const char* all = std::getenv("LC_ALL")) previousLocale_ = all;
        setenv("LC_ALL", "de_DE.UTF-8", 1);
    }
    ~SettingsTest() override {
        // LC_ALL belongs to the whole process, so it is put back for the tests that follow. An
        // empty saved value means there was nothing to restore.
        if (previousLocale_.empty()) unsetenv("LC_ALL");
        else setenv("LC_ALL", previousLocale_.c_str(), 1);
    }
    std::string previousLocale_;
};

TEST_F(SettingsTest, FirstRunReadsTheDefaultsAndAppliesThem) {
    gestoMainManager& m = openAtStartMenu(false);
    const gestoOptionData& o = m.myOptionData;
    EXPECT_FALSE(m.dbStringAll.empty());
    EXPECT_FLOAT_EQ(o.FOV, 30.0f);
    EXPECT_FALSE(o.bHasShadow);
    EXPECT_FLOAT_EQ(o.sliderPower, 5.0f);
    EXPECT_FLOAT_EQ(o.sliderAcce, 1.7f);
    EXPECT_EQ(o.cntRunApp, 2);  // 1 read, plus this start
    EXPECT_TRUE(o.bReverseDragMode);
    EXPECT_EQ(o.AAStep, 0);
    EXPECT_EQ(o.DPI_Mode, 0);
    EXPECT_FLOAT_EQ(o.screen_rot, 1.0f);
    EXPECT_FLOAT_EQ(o.FogStart, 200.0f);
    EXPECT_FLOAT_EQ(o.FogEnd, 400.0f);
    EXPECT_FLOAT_EQ(o.ShadowDistance, 80.0f);
    EXPECT_TRUE(o.isGizmoToggle);
    EXPECT_FLOAT_EQ(o.VexaScale, 100.0f);
    EXPECT_FLOAT_EQ(o.MouseSensitivity, 1.32f);
    EXPECT_FLOAT_EQ(o.WASDSensitivity, 1.32f);
    EXPECT_TRUE(o.isSensitiveContents);
    EXPECT_EQ(o.curLanguage, 7);  // German from the system
    EXPECT_EQ(m.GetXmlString(31), "Modell hinzufügen");

    EXPECT_FLOAT_EQ(render::mainCamera()->verticalFov(), 30.0f);
    EXPECT_FALSE(render::settings().shadows());
    EXPECT_FLOAT_EQ(render::settings().shadowDistance(), 80.0f);
    EXPECT_FLOAT_EQ(render::settings().fogStart(), 200.0f);
    EXPECT_FLOAT_EQ(render::settings().fogEnd(), 400.0f);
    EXPECT_EQ(render::settings().antiAliasing(), 0);
    EXPECT_EQ(render::settings().vSyncCount(), 0);
    EXPECT_FALSE(m.FishEyeController->enabled());
    EXPECT_FALSE(m.privacyPolicy);

    // Only the density mode is written at once; the run counter waits for the next save.
    EXPECT_EQ(prefs().readInt("curUIMode_DPI", -1), 0);
    EXPECT_EQ(prefs().readInt("CountRuntime", -1), -1);
    EXPECT_EQ(prefs().readInt("curLanguage_new", -1), -1);
}

TEST_F(SettingsTest, StoredValuesAreUsedWithinTheRangesTheControlsOffer) {
    struct Case {
        const char* what;
        std::function<void()> store;
        std::function<void(const gestoOptionData&)> check;
    };
    // Out-of-range values are handled in two ways. Field of view, shadow distance and fog move to
    // the nearest limit: 500 becomes 60 and 1 becomes 25. Language and density fall back to their
    // defaults instead: 99 gives the system's column 7, and 9 gives 0. Anti-aliasing drops to a
    // supported step, so 3 becomes 2 and 16 becomes 4. A key stored with another type counts as
    // missing.
    const Case cases[] = {
        {"sensitivities kept", [] { prefs().writeFloat("MouseSensitivity", 2.5f); prefs().writeFloat("KeyboardSensitivity", 0.5f); },
         [](const gestoOptionData& o) { EXPECT_FLOAT_EQ(o.MouseSensitivity, 2.5f); EXPECT_FLOAT_EQ(o.WASDSensitivity, 0.5f); }},
        {"field of view too wide", [] { prefs().writeFloat("CameraFOV", 500.0f); },
         [](const gestoOptionData& o) { EXPECT_FLOAT_EQ(o.FOV, 60.0f); }},
        {"field of view too narrow", [] { prefs().writeFloat("CameraFOV", 1.0f); },
         [](const gestoOptionData& o) { EXPECT_FLOAT_EQ(o.FOV, 25.0f); }},
        {"anti-aliasing 3", [] { prefs().writeInt("curAntiAlias", 3); },
         [](const gestoOptionData& o) { EXPECT_EQ(o.AAStep, 2); }},
        {"anti-aliasing 16", [] { prefs().writeInt("curAntiAlias", 16); },
         [](const gestoOptionData& o) { EXPECT_EQ(o.AAStep, 4); }},
        {"anti-aliasing negative", [] { prefs().writeInt("curAntiAlias", -4); },
         [](const gestoOptionData& o) { EXPECT_EQ(o.AAStep, 0); }},
        {"shadow distance", [] { prefs().writeFloat("ShadowDistance", -5.0f); },
         [](const gestoOptionData& o) { EXPECT_FLOAT_EQ(o.ShadowDistance, 25.0f); }},
        {"fog", [] { prefs().writeFloat("FogStart", 50.0f); prefs().writeFloat("FogEnd", 20.0f); },
         [](const gestoOptionData& o) { EXPECT_FLOAT_EQ(o.FogStart, 100.0f); EXPECT_FLOAT_EQ(o.FogEnd, 100.0f); }},
        {"stored language", [] { prefs().writeInt("curLanguage_new", 5); },
         [](const gestoOptionData& o) { EXPECT_EQ(o.curLanguage, 5); }},
        {"language with no column", [] { prefs().writeInt("curLanguage_new", 99); },
         [](const gestoOptionData& o) { EXPECT_EQ(o.curLanguage, 7); }},
        {"density stored", [] { prefs().writeInt("curUIMode_DPI", 1); },
         [](const gestoOptionData& o) { EXPECT_EQ(o.DPI_Mode, 1); }},
        {"density out of range", [] { prefs().writeInt("curUIMode_DPI", 9); },
         [](const gestoOptionData& o) { EXPECT_EQ(o.DPI_Mode, 0); }},
        {"another type on the key", [] { prefs().writeString("CameraFOV", "wide"); prefs().writeInt("ShadowNew", 1); },
         [](const gestoOptionData& o) { EXPECT_FLOAT_EQ(o.FOV, 30.0f); EXPECT_FALSE(o.bHasShadow); }},
        {"run counter", [] { prefs().writeInt("CountRuntime", 41); },
         [](const gestoOptionData& o) { EXPECT_EQ(o.cntRunApp, 42); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene goes first and the store is closed next, so that neither still holds settings
        // when the folder is deleted.
        scene::destroyAll();
        closePrefs();
        // A fresh store for each case.
        std::filesystem::remove_all(harness.dataFolder());
        c.store();
        // Committed before the restart, so that the values are in the store when start-up reads
        // them.
        ASSERT_TRUE(prefs().commit());
        c.check(restart().myOptionData);
    }
}

TEST_F(SettingsTest, WrittenSettingsReadBackOnTheNextRun) {
    gestoMainManager& m = open();
    // Each value set here differs from its first-run default and lies within the accepted range,
    // so neither a default nor a clamp could produce the results checked below.
    m.myOptionData.FOV = 45.0f;
    m.myOptionData.bHasShadow = true;
    m.myOptionData.curLanguage = 2;
    m.myOptionData.ShadowDistance = 120.0f;
    m.myOptionData.MouseSensitivity = 1.8f;
    m.ToggleReverseDrag(false);
    ASSERT_TRUE(m.SaveFile_Setup());

    // The restart builds a new manager, so the checks go through this reference and no longer
    // through m.
    const gestoMainManager& again = restart();
    EXPECT_FLOAT_EQ(again.myOptionData.FOV, 45.0f);
    EXPECT_TRUE(again.myOptionData.bHasShadow);
    EXPECT_TRUE(render::settings().shadows());
    EXPECT_FLOAT_EQ(render::mainCamera()->verticalFov(), 45.0f);
    EXPECT_EQ(again.myOptionData.curLanguage, 2);
    EXPECT_FLOAT_EQ(again.myOptionData.ShadowDistance, 120.0f);
    EXPECT_FLOAT_EQ(again.myOptionData.MouseSensitivity, 1.8f);
    EXPECT_FALSE(again.myOptionData.bReverseDragMode);
    // The first start counted to 2 in memory, the save stored that 2, and this start adds one.
    EXPECT_EQ(again.myOptionData.cntRunApp, 3);
    // The screen-rotation setting is read only.
    EXPECT_FLOAT_EQ(prefs().readFloat("curScreen_Rot", -7.0f), -7.0f);
}

TEST_F(SettingsTest, ConsentIsStoredAtOnce) {
    gestoMainManager& m = openAtStartMenu(false);
    EXPECT_FALSE(m.privacyPolicy);
    m.privacyPolicy = true;
    // No SaveFile_Setup() follows, so the consent has to reach the store through this call alone.
    m.SavePrivacyPolicy();
    plat::scene::destroyAll();
    plat::closePrefs();
    EXPECT_TRUE(openAtStartMenu(false).privacyPolicy);
}

TEST(SettingsLanguage, SystemLanguagesMapToColumns) {
    using L = app::Language;
    // Chinese without a script, Dutch and an unknown language share column 1 with English, so each
    // system language ends up with a usable column.
    const std::pair<L, int> cases[] = {
        {L::Korean, 0},   {L::English, 1},  {L::Japanese, 2},   {L::ChineseSimplified, 3}, {L::ChineseTraditional, 4},
        {L::Chinese, 1},  {L::Arabic, 13},  {L::Finnish, 14},   {L::Hungarian, 15},        {L::Italian, 16},
        {L::Polish, 10},  {L::Dutch, 1},    {L::Unknown, 1},    {L::Vietnamese, 12},       {L::Portuguese, 9},
    };
    for (const auto& [system, column] : cases) EXPECT_EQ(gestoMainManager::LanguageForSystem(system), column);
}

TEST(ManagerCore, FontsAndColours) {
    plat::testing::Harness h;
    // Attaches a manager to a bare node instead of opening the editing scene, so the font list has
    // to be filled by hand.
    gestoMainManager& m = Node::create("Manager")->attach<gestoMainManager>();
    m.myFonts = {Font::noto(CjkVariant::ChineseSimplified), Font::noto(CjkVariant::Japanese), Font::noto(CjkVariant::Korean)};
    // Pairs a language column with an index into the list above: 0 and 1 use the Korean font, 2
    // the Japanese one, and 3 as well as the out-of-range -1 and 99 use element 0.
    const std::pair<int, int> fonts[] = {{0, 2}, {1, 2}, {2, 1}, {3, 0}, {-1, 0}, {99, 0}};
    for (const auto& [language, element] : fonts) EXPECT_EQ(m.GetFont(language), m.myFonts[element]) << language;
    // Channels are scaled from 0..255 to 0..1, so 51 becomes 51 / 255 = 0.2.
    EXPECT_EQ(gestoMainManager::GetColor(255, 0, 51, 255).b, 0.2f);
    EXPECT_EQ(gestoMainManager::GetVersionString(), "V 1.5.35A (2021.03.03)");
}

}  // namespace
