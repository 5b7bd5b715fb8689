// The confirmation popup in message mode: texts and captions, answers by button and key, the
// answer reaching the receiver after the popup is hidden.
#include "fake_manager.h"

#include "content/ui_sprites.h"
#include "platform/input.h"
#include "platform/testing/harness.h"
#include "platform/ui.h"
#include "shell/gesto_popup_controller.h"
#include "shell/mono_xml_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using plat::Node;
using plat::Ref;
using plat::input::Key;
using Answer = FakeManager::Answer;

// Records what later components still see of the keys the popup acts on.
class KeyProbe : public plat::Component {
public:
    // Both flags are overwritten on each update, so they tell about the last frame only; check
    // them right after the frame in question.
    bool sawEscape = false;
    bool sawReturn = false;
    void onUpdate() override {
        sawEscape = plat::input::keyReleased(Key::Escape);
        sawReturn = plat::input::keyReleased(Key::Return);
    }
};

// Builds the popup from the shipped string table with the FakeManager as both text source and
// receiver, so the answers end up in manager->answers.
class Popup : public ::testing::Test {
protected:
    void SetUp() override {
        h.frame();
        manager = &Node::create("Manager")->attach<FakeManager>();
        manager->dbStringAll = MonoXmlParser::Read<xmlSystemStrings>("xmlData/StringAll", false, false);
        gestoTextSource::setInstance(plat::refOf<plat::Component>(*manager));
        plat::ui::LayoutOptions options;
        options.parent = plat::ui::createCanvas("Canvas");
        options.atlas = content::uiAtlas();
        layout = gestoPopupController::build(options);
        // Lists the build problems one by one before the ASSERT below stops the test, so a failure
        // shows its cause.
        for (const std::string& p : layout.problems()) ADD_FAILURE() << p;
        ASSERT_TRUE(layout.ok());
        popup = layout.root()->component<gestoPopupController>();
        popup->receiver = plat::refOf<plat::Component>(*manager);
        // Made after the popup, so that it updates after it and sees only the keys the popup left.
        probe = &Node::create("Probe")->attach<KeyProbe>();
        h.frame();
    }
    void TearDown() override { gestoTextSource::setInstance({}); }

    // Looks the title (id 4) and the description (id 19) up at the time of the call, so set
    // curLanguage before opening.
    void open(int code) { popup->InitPopup(code, manager->GetXmlString(4), manager->GetXmlString(19), 0); }
    bool shown() const { return layout.root()->ownActive(); }
    void click(const char* button) {
        h.click(plat::Vec2(640, 360) + layout.find<plat::ui::Button>(button)->rect().centre());
    }
    // Queues the keys first and then runs a single frame, so the popup meets several keys in the
    // same update.
    void release(std::initializer_list<Key> keys) {
        for (Key k : keys) h.pressKey(k);
        h.frame();
    }

    plat::testing::Harness h;
    FakeManager* manager = nullptr;
    plat::ui::Layout layout;
    gestoPopupController* popup = nullptr;
    KeyProbe* probe = nullptr;
};

TEST_F(Popup, OpensHiddenThenShowsTheTextsAndCaptionsOfTheLanguage) {
    EXPECT_FALSE(shown());
    EXPECT_EQ(popup->curIndex, -1);
    struct Case {
        int language;
        const char* yes;
        const char* no;
    };
    for (const Case& c : {Case{1, "Yes", "No"}, Case{0, "예", "아니요"}, Case{13, "نعم", "لا"}}) {
        SCOPED_TRACE(c.language);
        manager->curLanguage = c.language;
        // The popup is not answered between the cases, so from the second one on this also
        // re-texts a popup that is already open.
        open(5);
        EXPECT_TRUE(shown());
        EXPECT_EQ(popup->curIndex, 5);
        EXPECT_EQ(popup->labelTitle->text(), manager->GetXmlString(4));
        EXPECT_EQ(popup->labelDesc->text(), manager->GetXmlString(19));
        // GetXmlString gives an empty string for a missing id, and the comparison above would then
        // hold with nothing shown.
        EXPECT_FALSE(popup->labelDesc->text().empty());
        EXPECT_EQ(popup->labelYes->text(), c.yes);
        EXPECT_EQ(popup->labelNo->text(), c.no);
    }
}

TEST_F(Popup, EachWayOfAnsweringHidesThePopupAndSendsOneAnswer) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool yes;
    };
    // When both keys arrive in one frame Escape wins, so the cautious answer is the one sent.
    const Case cases[] = {
        {"Yes button", [&] { click("Yes"); }, true},
        {"No button", [&] { click("No"); }, false},
        {"Return", [&] { release({Key::Return}); }, true},
        {"Escape", [&] { release({Key::Escape}); }, false},
        {"Escape and Return in one frame", [&] { release({Key::Escape, Key::Return}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one popup and one manager; without this the answers of earlier cases
        // would be compared too.
        manager->answers.clear();
        open(7);
        h.frame();
        c.answer();
        EXPECT_FALSE(shown());
        EXPECT_EQ(manager->answers, (std::vector<Answer>{{c.yes, 7}}));
        // Further frames without input would reveal an answer that is sent again on each update.
        h.frames(2);
        EXPECT_EQ(manager->answers.size(), 1u) << "hidden, the popup answers nothing more";
    }
}

TEST_F(Popup, KeysItActsOnAreConsumedAndAHiddenPopupLeavesThemAlone) {
    open(8);
    h.frame();
    release({Key::Escape});
    // One frame ran in release, so the flag is about the very update in which the popup took the
    // key.
    EXPECT_FALSE(probe->sawEscape);
    open(8);
    h.frame();
    release({Key::Return});
    EXPECT_FALSE(probe->sawReturn);
    manager->answers.clear();
    // The Return above has hidden the popup, so the same keys now have to pass through to the
    // probe and leave no answer.
    release({Key::Escape, Key::Return});
    EXPECT_TRUE(manager->answers.empty());
    EXPECT_TRUE(probe->sawEscape);
    EXPECT_TRUE(probe->sawReturn);
}

TEST_F(Popup, AnAnswerHandlerMayOpenThePopupAgain) {
    // Runs inside the receiver call, so InitPopup is entered while the popup is still delivering
    // its answer. Hiding has to come before sending, or it would close the reopened popup. Only
    // code 4 reopens, so the answer to code 6 ends the chain.
    manager->onAnswer = [&](const Answer& a) {
        if (a.code == 4) popup->InitPopup(6, "again", "next question", 0);
    };
    open(4);
    h.frame();
    release({Key::Return});
    EXPECT_TRUE(shown());
    EXPECT_EQ(popup->curIndex, 6);
    EXPECT_EQ(popup->labelDesc->text(), "next question");
    // The Return that answered code 4 must not answer code 6 within the same update as well.
    EXPECT_EQ(manager->answers, (std::vector<Answer>{{true, 4}})) << "the reopened popup waits for a new key";
    release({Key::Escape});
    EXPECT_EQ(manager->answers, (std::vector<Answer>{{true, 4}, {false, 6}}));
}

TEST_F(Popup, TheDimmedBackgroundCoversTheScreenAsItIsWhenThePopupOpens) {
    // Resized after the popup was built and before it is opened, so a size taken at build time
    // would show up as the wrong width.
    plat::input::backend().resize(1600, 720);
    h.frame();
    open(5);
    const plat::ui::Widget* dim = layout.find<plat::ui::Sprite>("Dim");
    EXPECT_EQ(dim->width(), 1600);
    EXPECT_EQ(dim->height(), 720);
}

TEST_F(Popup, WithoutAReceiverTheAnswerIsDroppedWithOneLine) {
    // Only the receiver is dropped; the manager stays the text source, so the popup still opens
    // with its texts.
    popup->receiver = {};
    open(9);
    h.frame();
    ::testing::internal::CaptureStderr();
    release({Key::Return});
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(shown());
    EXPECT_TRUE(manager->answers.empty());
    // Counts line ends, so a second message or a message repeated per frame fails.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("popup code 9"), std::string::npos) << log;
}

}  // namespace
