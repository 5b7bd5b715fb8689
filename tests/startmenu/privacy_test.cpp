// The privacy-policy consent: asked on the first start over the start menu, agreed with the box
// ticked, stored, and never asked again; the text by language, with a built-in text when the
// table cannot be read.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"
#include "../support/start_road.h"

#include "platform/prefs.h"

using namespace plat;

namespace {

// The popup is driven by real clicks on its widgets, found by name, and judged by its own fields,
// the manager's flag and the stored preference. Passing false to openAtStartMenu leaves the
// consent unanswered, so the popup is up when a test begins. The text tests skip the clicks and
// call the popup's functions directly, one of them after pointing it at a table that does not
// exist.
class PrivacyTest : public EditorTest {
protected:
    // A failed ASSERT leaves just this helper; the calling test runs on with the failure recorded.
    void clickPopup(const gestoMainManager& m, const std::string& name) {
        const ui::Widget* w = start_road::privacyWidget(m, name);
        ASSERT_NE(w, nullptr) << name;
        harness.click(picker_road::centreOf(*w));
    }
    static bool agreeEnabled(const GestoPrivacyPolicyPopup& p) { return p.privacyPolicyButton->isEnabled(); }
};

TEST_F(PrivacyTest, AgreeingWithTheBoxTickedStoresTheConsentForGood) {
    gestoMainManager& m = openAtStartMenu(false);
    GestoPrivacyPolicyPopup& popup = *m.privacyPolicyPopup.get();
    ASSERT_TRUE(popup.isShown()) << "first start";
    EXPECT_TRUE(m.isKeyboardBlocked());
    EXPECT_FALSE(agreeEnabled(popup));
    EXPECT_FALSE(popup.toggleSprite->ownActive());

    clickPopup(m, "ButtonAgree");
    EXPECT_TRUE(popup.isShown()) << "Agree does nothing while the box is unticked";
    clickPopup(m, "ToggleBox");
    EXPECT_TRUE(agreeEnabled(popup));
    EXPECT_TRUE(popup.toggleSprite->ownActive());
    clickPopup(m, "ToggleBox");
    EXPECT_FALSE(agreeEnabled(popup));
    // This third click ticks the box again after the second had cleared it, so Agree is now
    // accepted.
    clickPopup(m, "ToggleBox");
    clickPopup(m, "ButtonAgree");
    EXPECT_FALSE(popup.isShown());
    EXPECT_TRUE(popup.privacyPolicy.empty()) << "the table is dropped when the popup closes";
    EXPECT_TRUE(m.privacyPolicy);
    EXPECT_TRUE(m.startMenu->isShown()) << "the start menu comes next";

    // The scene goes first, then the store is closed, so the next start has to read the consent
    // back. The references m and popup must not be used from here on.
    plat::scene::destroyAll();
    plat::closePrefs();
    gestoMainManager& again = openAtStartMenu(false);
    EXPECT_FALSE(again.privacyPolicyPopup->isShown()) << "the next start does not ask again";
    // The default is false, so true can come from the stored key alone.
    EXPECT_TRUE(prefs().readBool("PrivacyPolicy", false));
}

struct PolicyCase {
    int language;
    const char* column;  // kr, jp or en
};

TEST_F(PrivacyTest, KoreanAndJapaneseReadTheirOwnTextEveryOtherLanguageEnglish) {
    gestoMainManager& m = openAtStartMenu(false);
    GestoPrivacyPolicyPopup& popup = *m.privacyPolicyPopup.get();
    ASSERT_FALSE(popup.privacyPolicy.empty());
    // A copy of the row, so the expected texts do not depend on the popup's table staying loaded.
    const xmlPrivacyPolicy row = popup.privacyPolicy[0];
    // Languages 0 and 2 have a column of their own; 1, 3, 7 and 10 share the English one.
    for (const PolicyCase& c : {PolicyCase{0, "kr"}, PolicyCase{2, "jp"}, PolicyCase{3, "en"}, PolicyCase{7, "en"},
                                PolicyCase{10, "en"}, PolicyCase{1, "en"}}) {
        m.myOptionData.curLanguage = c.language;
        const std::string& expected = std::string(c.column) == "kr" ? row.str_kr : std::string(c.column) == "jp" ? row.str_jp : row.str_en;
        EXPECT_EQ(popup.GetPrivacyPolicyLabel(), expected) << c.language;
    }
    EXPECT_FALSE(row.str_kr.empty());
    EXPECT_FALSE(row.str_jp.empty());
}

TEST_F(PrivacyTest, AnUnreadableTableShowsTheBuiltInText) {
    gestoMainManager& m = openAtStartMenu(false);
    GestoPrivacyPolicyPopup& popup = *m.privacyPolicyPopup.get();
    // The popup has already read its table, and closing drops it. The path is changed between
    // closing and opening, because OpenPopup is what reads the table again.
    popup.ClosePopup();
    popup.tablePath = "xmlData/NoSuchTable";
    popup.OpenPopup();
    EXPECT_TRUE(popup.privacyPolicy.empty());
    EXPECT_EQ(popup.GetPrivacyPolicyLabel(), GestoPrivacyPolicyPopup::kFallbackText);
    EXPECT_FALSE(popup.privacyPolicyLabel->text().empty());
}

TEST_F(PrivacyTest, LongTextsAreBrokenIntoLinesThatFit) {
    // At width 9 \"one two\" takes 7 columns and \"three\" would make it 13, so the line breaks.
    // \"four five\" is exactly 9 and still fits.
    const std::string wrapped = GestoPrivacyPolicyPopup::WrapText("one two three four five six", 9);
    EXPECT_EQ(wrapped, "one two\nthree\nfour five\nsix");
    // Two syllables fill the four columns, and the break falls between them although there is no
    // space.
    const std::string korean = GestoPrivacyPolicyPopup::WrapText("가나다라마바", 4);  // two columns each
    EXPECT_EQ(korean, "가나\n다라\n마바");
    // Existing line breaks are kept, the empty line between two of them included.
    EXPECT_EQ(GestoPrivacyPolicyPopup::WrapText("a\n\nb", 4), "a\n\nb");
}

}  // namespace
