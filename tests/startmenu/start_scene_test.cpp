// The start scene: the storage permission dialogue against a scripted permission service, the
// loading of the editing scene behind the button-less popup, and the scene's own texts.
#include "editor/gesto_main_manager.h"
#include "editor/main_scene.h"
#include "shell/korvid_obb_manager.h"
#include "shell/start_scene.h"
#include "../support/picker_road.h"

#include "platform/app.h"
#include "platform/permissions.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"
#include "platform/testing/scripted_permissions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace plat;

namespace {

// A scripted service stands in for the system's permission dialogue, and each test sets its answer
// before the start scene opens, because the first frame already checks the permission. From there
// the tests press the popup's buttons and run a frame for the answer to arrive. The popup's texts
// and buttons, the depth counter and the requests counted by the service show which step was
// reached. A grant ends in the editing scene, which replaces the start scene, so the manager must
// not be touched after that.
constexpr const char* kRead = KorvidObbManager::READ_EXTERNAL_STORAGE;

class StartSceneTest : public ::testing::Test {
protected:
    // The raw pointer is taken before ownership moves to the permissions module, so the tests can
    // go on scripting the service. The locale is fixed to English to make the texts independent of
    // the machine.
    StartSceneTest() {
        auto service = std::make_unique<plat::testing::ScriptedPermissions>();
        permissions_ = service.get();
        permissions::setService(std::move(service));
        setenv("LC_ALL", "en_US.UTF-8", 1);
    }
    // The scenes go while the service is still installed. Removing the service then frees the
    // scripted one, and unsetting LC_ALL keeps the locale from reaching other tests.
    ~StartSceneTest() override {
        scene::destroyAll();
        closePrefs();
        permissions::setService(nullptr);
        unsetenv("LC_ALL");
    }

    // Looks at the root nodes alone and gives null once the start scene has been replaced, which a
    // test uses as proof of the change.
    KorvidObbManager* manager() {
        for (const Ref<Node>& root : scene::roots()) {
            if (Node* n = root.get(); n && n->component<KorvidObbManager>()) return n->component<KorvidObbManager>();
        }
        return nullptr;
    }
    // Builds the start scene and runs its first frame, in which the permission is checked.
    KorvidObbManager& open() {
        // Both scenes are registered, because the start scene loads the editing scene by itself
        // once the permission is there.
        editor::registerMainScene();
        shell::registerStartScene();
        EXPECT_TRUE(scene::loadScene(shell::kStartScene));
        harness.frame();
        KorvidObbManager* m = manager();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    static bool popupShown(const KorvidObbManager& m) { return m.popupNotice && m.popupNotice->ownActive(); }
    // The caption sits on a child node, so the button's visibility is the active flag of its
    // parent.
    static bool buttonShown(const Ref<ui::Label>& caption) {
        const ui::Label* l = caption.get();
        return l && l->node().parent()->ownActive();
    }
    static std::string desc(const KorvidObbManager& m) { return m.labelPopupDesc->text(); }
    // Presses the shown button whose caption this is, as the user does.
    void press(const Ref<ui::Label>& caption) {
        const ui::Widget* button = caption->node().parent()->component<ui::Widget>();
        harness.click(picker_road::centreOf(*button));
    }
    // The editing scene took over within a few frames.
    bool editingSceneLoaded() {
        // Stops at the first frame in which the manager exists, and gives up after four.
        for (int i = 0; i < 4 && !gestoMainManager::instance; ++i) harness.frame();
        return static_cast<bool>(gestoMainManager::instance);
    }

    plat::testing::Harness harness;
    plat::testing::ScriptedPermissions* permissions_ = nullptr;
};

TEST_F(StartSceneTest, GrantedAtLaunchShowsOnlyTheLoadingPopupAndLoadsTheEditingScene) {
    // Set before open(), whose first frame would otherwise find the permission missing and show
    // the explanation.
    permissions_->setGranted(kRead, true);
    KorvidObbManager& m = open();
    EXPECT_TRUE(popupShown(m));
    EXPECT_EQ(desc(m), m.GetXmlString(7));
    EXPECT_FALSE(buttonShown(m.labelPopupButton_Single));
    EXPECT_FALSE(buttonShown(m.labelPopupButton_Double1));
    EXPECT_FALSE(buttonShown(m.labelPopupButton_Double2));
    EXPECT_TRUE(editingSceneLoaded());
    EXPECT_EQ(permissions_->requestCount(), 0);
    EXPECT_EQ(manager(), nullptr) << "the editing scene replaced the start scene";
}

TEST_F(StartSceneTest, RefusalsLeadFromTheExplanationToTheSettingsPage) {
    // Scripts the answer to requests; the permission itself is not granted, so the popup opens
    // with the explanation.
    permissions_->setAnswer(kRead, false);
    KorvidObbManager& m = open();
    ASSERT_TRUE(popupShown(m));
    EXPECT_EQ(m.labelPopupTitle->text(), m.GetXmlString(5));
    EXPECT_EQ(desc(m), m.GetXmlString(1));
    EXPECT_EQ(m.labelPopupButton_Single->text(), m.GetXmlString(8));
    EXPECT_EQ(m.curCheckDepth, 0);

    press(m.labelPopupButton_Single);  // refused once
    harness.frame();
    EXPECT_EQ(desc(m), m.GetXmlString(6));
    // The first refusal moves the depth from 0 to 2, and from there another refusal leads to the
    // two buttons.
    EXPECT_EQ(m.curCheckDepth, 2);
    EXPECT_TRUE(buttonShown(m.labelPopupButton_Single));

    press(m.labelPopupButton_Single);  // refused again
    harness.frame();
    EXPECT_EQ(permissions_->requestCount(), 2);
    EXPECT_FALSE(buttonShown(m.labelPopupButton_Single));
    EXPECT_TRUE(buttonShown(m.labelPopupButton_Double1));
    EXPECT_TRUE(buttonShown(m.labelPopupButton_Double2));
    EXPECT_EQ(m.labelPopupButton_Double1->text(), m.GetXmlString(9));
    EXPECT_EQ(m.labelPopupButton_Double2->text(), m.GetXmlString(3));
    EXPECT_FALSE(harness.quit()) << "a refusal never ends the app by itself";

    press(m.labelPopupButton_Double1);  // the settings page
    EXPECT_EQ(permissions_->settingsOpened(), 1);
    // The flag marks that the user is away on the settings page. It is what lets the return of
    // focus trigger a new check.
    EXPECT_TRUE(m.waitPermission);
    EXPECT_FALSE(popupShown(m));

    permissions_->returnFromSettings(kRead, false);  // back, still refused
    harness.frame();
    EXPECT_FALSE(m.waitPermission);
    EXPECT_EQ(desc(m), m.GetXmlString(6));
    // The depth is still 2 after the return, so one more refusal is enough this time.
    press(m.labelPopupButton_Single);  // depth 2: a refusal offers the two buttons again
    harness.frame();
    EXPECT_TRUE(buttonShown(m.labelPopupButton_Double1));

    press(m.labelPopupButton_Double1);
    permissions_->returnFromSettings(kRead, true);  // back, granted there
    harness.frame();
    EXPECT_TRUE(editingSceneLoaded());
}

TEST_F(StartSceneTest, QuitButtonQuitsAndStrayEventsChangeNothing) {
    permissions_->setAnswer(kRead, false);
    KorvidObbManager& m = open();
    // A completion for another permission, and focus without the settings page, change nothing.
    m.PermissionGrantedCallback(KorvidObbManager::WRITE_EXTERNAL_STORAGE, true);
    // waitPermission is not set here, so gaining focus must not start a check.
    m.onFocus(true);
    EXPECT_EQ(desc(m), m.GetXmlString(1));
    EXPECT_EQ(gestoMainManager::instance.get(), nullptr);
    // Two refusals are needed before the quit button is offered.
    press(m.labelPopupButton_Single);
    harness.frame();
    press(m.labelPopupButton_Single);
    harness.frame();
    press(m.labelPopupButton_Double2);
    EXPECT_TRUE(harness.quit());
}

struct SystemCase {
    const char* locale;
    int textsOf;  // 0 English, 1 Korean, 2 Japanese
    std::size_t font;
};

TEST_F(StartSceneTest, TextsAndFontFollowTheSystemLanguage) {
    KorvidObbManager& m = open();
    // Only the locale changes between the cases and the scene stays open, so text and font must be
    // chosen anew at each call. French has no texts of its own and gets the English ones; Japanese
    // alone uses font 0.
    for (const SystemCase& c : {SystemCase{"ko_KR.UTF-8", 1, 1}, SystemCase{"ja_JP.UTF-8", 2, 0}, SystemCase{"fr_FR.UTF-8", 0, 1}}) {
        setenv("LC_ALL", c.locale, 1);
        const std::vector<std::string>& texts = c.textsOf == 1 ? m.noticeTextsKr : c.textsOf == 2 ? m.noticeTextsJp : m.noticeTextsEn;
        // Text numbers start at 1 and the lists at 0, so number 5 is entry 4.
        EXPECT_EQ(m.GetXmlString(5), texts[4]) << c.locale;
        EXPECT_EQ(m.GetFont(), m.myFonts[c.font]) << c.locale;
    }
    // The doubled backslash in the literal is a backslash followed by an n, two characters, and
    // each such pair becomes one real line break.
    EXPECT_EQ(KorvidObbManager::ManageText("a\\nb\\n\\nc"), "a\nb\n\nc");
    EXPECT_NE(m.GetXmlString(1).find('\n'), std::string::npos) << "the shipped text breaks its line";
}

}  // namespace
