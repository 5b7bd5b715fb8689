// account_fixture.h: the editing scene with the reference server and its OAuth provider configured,
// and the road a user takes to sign in: the start menu's account area, the account selection, the
// provider button, then the system browser (here a thread that follows the authorization page the
// program opened, as a browser would).
#pragma once

#include "../editor/editor_fixture.h"
#include "../net/local_server.h"
#include "../support/reference_server.h"
#include "platform/testing/scripted_dialogs.h"

#include <httplib.h>

#include <memory>
#include <thread>

class AccountTest : public EditorTest {
protected:
    void SetUp() override {
        server = std::make_unique<refserver::ReferenceServer>(harness.dataFolder());
        ASSERT_TRUE(server->ready());
        server->writeConfig(harness.dataFolder());
        auto owned = std::make_unique<plat::testing::ScriptedDialogs>();
        dialogs = owned.get();
        plat::native::setDialogs(std::move(owned));
    }
    void TearDown() override {
        server->release();
        if (browser.joinable()) browser.join();
        plat::native::setDialogs(nullptr);
    }

    static const GestoLoginPopup* loginPopup(const gestoMainManager& m) {
        const GestoUserAccountManager* a = m.userAccountManager.get();
        return a ? a->popup.get() : nullptr;
    }
    static bool shown(const plat::Component* c) { return c && c->node().activeInTree(); }
    static const plat::ui::Widget* widgetIn(const plat::Component* c, const std::string& name) {
        return c ? start_road::widgetNamed(&c->node(), name) : nullptr;
    }
    bool clickIn(const plat::Component* c, const std::string& name) {
        const plat::ui::Widget* w = widgetIn(c, name);
        EXPECT_TRUE(w && w->node().activeInTree()) << name << " is not shown";
        if (!w || !w->node().activeInTree()) return false;
        harness.click(picker_road::centreOf(*w));
        return true;
    }

    // The account area of the start menu, then a button of the account selection.
    bool chooseInAccountPopup(gestoMainManager& m, const std::string& button) {
        if (!clickIn(m.startMenu.get(), "ButtonAccount")) return false;
        EXPECT_TRUE(shown(m.selectAccountPopup.get()));
        return clickIn(m.selectAccountPopup.get(), button);
    }

    // Plays the browser for the authorization page the program opened last: the provider's page
    // answers with a redirect, which is followed to the program's loopback address.
    void followBrowser() {
        ASSERT_FALSE(harness.openedLinks().empty());
        const std::string page = harness.openedLinks().back();
        const std::string origin = server->url("");
        ASSERT_EQ(page.rfind(origin, 0), 0u) << "the page is the configured provider's";
        const std::string ca = server->certificate();
        if (browser.joinable()) browser.join();
        browserDone = false;
        browser = std::thread([this, path = page.substr(origin.size()), origin, ca] {
            httplib::Client provider(origin);
            provider.set_ca_cert_path(ca.c_str());
            provider.enable_server_certificate_verification(true);
            const httplib::Result answer = provider.Get(path);
            if (answer && answer->status == 302) {
                const std::string back = answer->get_header_value("Location");
                const auto slash = back.find('/', std::string("http://").size());
                httplib::Client loopback(back.substr(0, slash));
                loopback.set_read_timeout(5, 0);
                loopback.Get(back.substr(slash));
            }
            browserDone = true;
        });
    }

    // The whole sign-in with the Google button until the program is signed in or gave up.
    void signInWithGoogle(gestoMainManager& m) {
        ASSERT_TRUE(chooseInAccountPopup(m, "AccountGoogle"));
        followBrowser();
        nettest::framesUntil(harness, [&] { return browserDone.load(); });
        nettest::framesUntil(harness, [&] { return !shown(loginPopup(m)); });
    }

    std::unique_ptr<refserver::ReferenceServer> server;
    plat::testing::ScriptedDialogs* dialogs = nullptr;
    std::thread browser;
    std::atomic<bool> browserDone{false};
};
