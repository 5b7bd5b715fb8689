// Fixed-string labels, the registry that re-texts them on a language change, and the language
// buttons.
#include "fake_manager.h"

#include "content/ui_sprites.h"
#include "platform/testing/harness.h"
#include "platform/ui.h"
#include "shell/gesto_fixed_string.h"
#include "shell/gesto_language_element.h"
#include "shell/gesto_ui_labels.h"

#include <gtest/gtest.h>

namespace {

using plat::Node;
using plat::Ref;
using plat::ui::Label;

// The font a label draws with (none: the default).
plat::Asset<plat::Font> fontOf(Label& l) {
    // Starts as the default asset and is overwritten by a field of exactly the font type, so the
    // result is what the label itself holds, not a font resolved at draw time.
    plat::Asset<plat::Font> font;
    plat::fields::forEach(l, [&](const std::string& name, auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, plat::Asset<plat::Font>>) font = field;
    });
    return font;
}

// Gives each test its own scene: a canvas and a FakeManager that serves as the text source, in
// language 1 and with only the ids 10 and 11 in its table.
class Labels : public ::testing::Test {
protected:
    void SetUp() override {
        h.frame();
        canvas = plat::ui::createCanvas("Canvas");
        manager = &Node::create("Manager")->attach<FakeManager>();
        // textRow writes its tag and the column name into the string columns, so an expected text
        // names both the id and the language: id 10 in language 1 reads "ten str_en".
        manager->dbStringAll = {textRow(10, "ten"), textRow(11, "eleven")};
        // Has to come before the first label is made, since attaching a GestoFixedString already
        // looks its text up through this instance.
        gestoTextSource::setInstance(plat::refOf<plat::Component>(*manager));
    }
    // The instance is static and would outlive the harness, so it is cleared before the next test
    // builds its own manager.
    void TearDown() override { gestoTextSource::setInstance({}); }

    // Makes a label whose text is filled in by the attach call, without a frame in between. Pass
    // -1 as the index for a label that keeps the text it is given.
    Label& label(const std::string& name, Ref<Node> parent, int textIndex) {
        Label& l = plat::ui::create<Label>(name, parent);
        GestoFixedString::attach(l, textIndex);
        return l;
    }

    // Declared first, so it is constructed before the other members and destroyed after them; the
    // canvas reference is released while the harness still exists.
    plat::testing::Harness h;
    Ref<Node> canvas;
    FakeManager* manager = nullptr;
};

TEST_F(Labels, SetTextShowsTheIdInTheCurrentLanguage) {
    Label& l = label("Label", canvas, 10);
    EXPECT_EQ(l.text(), "ten str_en");
    GestoFixedString& fixed = *l.node().component<GestoFixedString>();
    // Changing the language alone leaves the label as it was. The SetText below looks up the new
    // id in the new column, hence "eleven str_ar".
    manager->curLanguage = 13;
    fixed.SetText(11);
    EXPECT_EQ(fixed.textIndex, 11);
    EXPECT_EQ(l.text(), "eleven str_ar");
    fixed.SetText(99);
    EXPECT_EQ(l.text(), "") << "an id missing from the table";
    // Id 10 is in the table, so the empty text below comes from the missing source and not from a
    // missing row.
    gestoTextSource::setInstance({});
    fixed.SetText(10);
    EXPECT_EQ(l.text(), "") << "no text source: as an unreadable table";
}

TEST_F(Labels, LanguageChangeReachesEveryRegisteredLabelAndNoOther) {
    Ref<Node> root = Node::create("UI", canvas);
    Label& shown = label("Shown", root, 10);
    Ref<Node> hidden = Node::create("Hidden", root);
    Label& inHidden = label("InHidden", hidden, 11);
    // Deactivated before FixedText is made and before the registry is filled, so the registry has
    // to find labels below an inactive node.
    hidden->setActive(false);
    Label& fixedText = label("FixedText", hidden, -1);
    fixedText.setText("Gesto");
    // A fixed string on a node without a Label: it is registered too, and ChangeLanguage has to
    // get past it although there is nothing to write to.
    Node::create("NoLabel", root)->attach<GestoFixedString>().textIndex = 10;
    Label& outside = label("Outside", canvas, 10);

    GestoUILabels& registry = Node::create("Registry")->attach<GestoUILabels>(root);
    Label& later = label("Later", root, 10);
    // The four are Shown, InHidden, FixedText and the string on NoLabel. Outside is not below the
    // root, and Later did not exist yet when the registry collected its entries. ASSERT, because
    // the next checks index the list.
    ASSERT_EQ(registry.myAllLabels.size(), 4u);
    EXPECT_EQ(registry.myAllLabels[0]->labelText.get(), &shown) << "pre-order below the root";
    EXPECT_EQ(registry.myAllLabels[1]->labelText.get(), &inHidden);

    // Set before the call, as OnClickSetLanguage does: GetXmlString takes its column from
    // curLanguage, so with the old value the labels would get English text again.
    manager->curLanguage = 0;
    registry.ChangeLanguage(0);
    EXPECT_EQ(shown.text(), "ten str_kr");
    EXPECT_EQ(inHidden.text(), "eleven str_kr") << "inactive parts are re-texted too";
    EXPECT_EQ(fixedText.text(), "Gesto") << "a negative id keeps the text";
    // FixedText is in this list on purpose: its text stays, but its font still has to follow the
    // language.
    for (Label* l : {&shown, &inHidden, &fixedText}) EXPECT_EQ(fontOf(*l), FakeManager::fontFor(0)) << l->node().name();
    EXPECT_EQ(fontOf(outside), plat::Font::noto()) << "not below the root: the default font";
    EXPECT_EQ(outside.text(), "ten str_en") << "not below the root";
    EXPECT_EQ(later.text(), "ten str_en") << "made after the registry was filled";
}

TEST_F(Labels, LanguageButtonsChangeTheLanguageAndMoveTheMark) {
    Ref<Node> page = Node::create("LanguagePage", canvas);
    Label& title = label("Title", page, 10);
    // Filled after the title exists, since a label made later would not be re-texted by the clicks
    // below.
    manager->labels = plat::refOf(Node::create("Registry")->attach<GestoUILabels>(page));
    plat::ui::LayoutOptions options;
    options.atlas = content::uiAtlas();
    const Ref<plat::Component> menu = plat::refOf<plat::Component>(*manager);
    std::vector<plat::ui::Layout> buttons;
    // Slots and language numbers differ on purpose: slot 2 is language 13, so a mark chosen by
    // position instead of by myIndex would fail.
    for (int language : {0, 1, 13}) {
        options.parent = page;
        buttons.push_back(GestoLanguageElement::build(language, menu, options));
        const plat::ui::Layout& b = buttons.back();
        for (const std::string& p : b.problems()) ADD_FAILURE() << p;
        ASSERT_TRUE(b.ok());
        // The list grows only after this line, so the buttons sit at heights 0, 60 and 120 and a
        // click lands on one of them.
        b.root()->setLocalPosition({0.0f, 60.0f * float(manager->languageButtons.size()), 0.0f});
        manager->languageButtons.push_back(plat::refOf(*b.root()->component<GestoLanguageElement>()));
    }
    h.frame();
    // Reads the mark's own active flag, so the state of its parents does not matter.
    auto markShown = [&](std::size_t i) { return manager->languageButtons[i]->spriteSelector->node().ownActive(); };
    // Language 1 is already current here, yet its button carries no mark: marks are set through
    // SetSelect, which the manager calls only on a language click.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(markShown(i)) << "marks start hidden";

    // Rect centres are counted from the middle of the screen, so the middle is added to get the
    // point to click.
    const plat::Vec2 screenCentre(640, 360);
    h.click(screenCentre + buttons[2].root()->component<plat::ui::Button>()->rect().centre());
    EXPECT_EQ(manager->curLanguage, 13);
    EXPECT_EQ(title.text(), "ten str_ar");
    EXPECT_FALSE(markShown(0));
    EXPECT_FALSE(markShown(1));
    EXPECT_TRUE(markShown(2));

    // Calls the handler directly, without the pointer; the mark has to move from slot 2 back to
    // slot 0.
    manager->languageButtons[0]->OnClickThis();
    EXPECT_EQ(title.text(), "ten str_kr");
    EXPECT_TRUE(markShown(0));
    EXPECT_FALSE(markShown(2));
}

TEST_F(Labels, LanguageButtonWithoutAMenuDoesNothing) {
    plat::ui::LayoutOptions options;
    options.parent = canvas;
    options.atlas = content::uiAtlas();
    // Two ways to have no menu: an empty reference, and a live component that is not a
    // gestoLanguageMenu.
    for (const Ref<plat::Component>& parent : {Ref<plat::Component>(), plat::Ref<plat::Component>(canvas->component<plat::ui::Canvas>())}) {
        const plat::ui::Layout b = GestoLanguageElement::build(5, parent, options);
        ::testing::internal::CaptureStderr();
        b.root()->component<GestoLanguageElement>()->OnClickThis();
        const std::string log = ::testing::internal::GetCapturedStderr();
        // The button stands for language 5, so a click that reached the manager after all would
        // show up as 5 here.
        EXPECT_EQ(manager->curLanguage, 1);
        // The empty reference has to be ignored silently, while the component of the wrong type
        // has to leave something in the log.
        EXPECT_EQ(log.empty(), !parent) << log;
    }
}

}  // namespace
