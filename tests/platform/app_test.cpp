/*
 * Exercises the application services: naming the language of a locale, handing links to the
 * system, choosing data folders and switching scenes. Most tests build a Harness, which supplies a
 * temporary data folder, a record of the links opened and frames that run only when asked for.
 * Environment variables belong to the whole process, so a test that changes one restores or unsets
 * it before it returns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app.h"
#include "platform/folders.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"
#include "trace.h"

using namespace plat;

TEST(AppLanguage, LocalesTellTheChineseVariantsApart) {
    using L = app::Language;
    // A script subtag outranks the region: zh-Hant-CN is Traditional although zh_CN is Simplified.
    // A bare zh settles neither, so it keeps its own value.
    const std::pair<const char*, L> cases[] = {
        {"zh_CN.UTF-8", L::ChineseSimplified}, {"zh_SG", L::ChineseSimplified},
        {"zh-Hans", L::ChineseSimplified},     {"zh_TW.UTF-8", L::ChineseTraditional},
        {"zh_HK", L::ChineseTraditional},      {"zh-Hant-CN", L::ChineseTraditional},
        {"zh", L::Chinese},                    {"ko_KR.UTF-8", L::Korean},
        {"pt_BR", L::Portuguese},              {"fi_FI@euro", L::Finnish},
        {"C", L::Unknown},                     {"", L::Unknown},
    };
    for (auto [locale, lang] : cases) EXPECT_EQ(app::languageFromLocale(locale), lang) << locale;

    // LC_ALL outranks the other locale variables, so the result does not depend on the machine's
    // own settings.
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(app::systemLanguage(), L::Japanese);
    unsetenv("LC_ALL");
}

TEST(AppLinks, OnlyHttpsMailtoAndStoreLinksAreHandedOn) {
    plat::testing::Harness h;
    EXPECT_TRUE(app::openLink("https://example.com/a?b=c d"));
    EXPECT_TRUE(app::openLink("mailto:someone@example.com"));
    EXPECT_TRUE(app::openLink("market://details?id=x"));
    EXPECT_FALSE(app::openLink("http://example.com"));
    EXPECT_FALSE(app::openLink("file:///etc/passwd"));
    EXPECT_FALSE(app::openLink("; rm -rf ~"));
    EXPECT_FALSE(app::openLink("https://"));
    // Comparing the whole list also proves that the refused links never reached the opener, and
    // that the space in the first one was passed on unchanged.
    EXPECT_EQ(h.openedLinks(), (std::vector<std::string>{"https://example.com/a?b=c d", "mailto:someone@example.com",
                                                         "market://details?id=x"}));
}

TEST(AppLinks, TheDesktopOpenerDoesNotHoldTheFrame) {
    plat::testing::Harness h;
    const std::string bin = h.dataFolder() + "/bin";
    std::filesystem::create_directories(bin);
    const std::string go = h.dataFolder() + "/go";
    const std::string late = h.dataFolder() + "/late";
    {
        // Waits until the test says go (or gives up after five seconds), then leaves a mark.
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\nfor i in $(seq 50); do [ -e '" << go << "' ] && break; sleep 0.1; done\ntouch '" << late
               << "'\n";
    }
    // The block above has closed the script by now; a file still open for writing cannot be
    // executed. It also needs the execute bit to be found through PATH.
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH");
    // Put in front, the fake xdg-open is found first, while sh, seq, sleep and touch still come
    // from the old entries.
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    app::setLinkOpener(nullptr);
    EXPECT_TRUE(app::openLink("https://example.com/"));
    // The go file does not exist yet, so the script can leave its mark only after 50 waits of 0.1
    // s. A mark seen here means the call blocked that long.
    EXPECT_FALSE(std::filesystem::exists(late)) << "openLink waited for the opener";
    // Opening the temporary stream creates the empty file that lets the background script finish.
    std::ofstream{go};
    setenv("PATH", path.c_str(), 1);
}

TEST(AppFolders, DataFoldersFollowTheEnvironment) {
    std::string inHarness;
    {
        plat::testing::Harness h;
        inHarness = app::userDataFolder();
        EXPECT_EQ(inHarness, h.dataFolder());
        EXPECT_TRUE(std::filesystem::is_directory(inHarness));
    }
    // The harness went out of scope with the block above and took its folder with it.
    EXPECT_FALSE(std::filesystem::exists(inHarness));
    const char* saved = std::getenv("GESTO_DATA_DIR");
    unsetenv("GESTO_DATA_DIR");
    // The trailing slash must not be doubled in the result.
    setenv("XDG_DATA_HOME", "/tmp/xdg/", 1);
    EXPECT_EQ(app::userDataFolder(), "/tmp/xdg/gesto");
    unsetenv("XDG_DATA_HOME");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(app::userDataFolder(), "/home/u/.local/share/gesto");
    setenv("HOME", home.c_str(), 1);
    if (saved) setenv("GESTO_DATA_DIR", saved, 1);
    setenv("GESTO_SHIPPED_DIR", "/opt/data/", 1);
    EXPECT_EQ(app::shippedDataFolder(), "/opt/data");
    unsetenv("GESTO_SHIPPED_DIR");
    EXPECT_FALSE(app::shippedDataFolder().empty());
}

TEST(AppScenes, SwitchDestroysTheOldSceneWithHooksAndMatchesNamesCaselessly) {
    plat::testing::Harness h;
    plat::test::trace().clear();
    int builds = 0;
    scene::registerScene("Main", [&] {
        ++builds;
        Node::create("Root")->attach<plat::test::Tracer>("New");
    });
    Ref<Node> old = Node::create("Old");
    old->attach<plat::test::Tracer>("Old");
    // Lets Old go through its start-up hooks first, so that after the clear the trace holds only
    // what the switch causes.
    h.frame();
    plat::test::trace().clear();
    app::SceneSwitch sw = app::switchScene("MAIN");
    h.frame();
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(old);
    const auto& t = plat::test::trace();
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[0], "Old.disabled");
    EXPECT_EQ(t[1], "Old.destroyed");
    EXPECT_EQ(t[2], "New.create");
    EXPECT_TRUE(sw.isDone());
    // The name is reported as the caller spelled it, not as it was registered.
    EXPECT_EQ(app::currentScene(), "MAIN");
}
