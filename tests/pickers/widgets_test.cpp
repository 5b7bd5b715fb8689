// The picker widgets in the editing scene: made from their templates, clicked where they are drawn,
// their dispatch tables (every listed type reaches its owner, other types nothing), icon and
// portrait names, the tab look, and the small tab's call by name.
#include "../editor/editor_fixture.h"
#include "../support/picker_road.h"

#include "pickers/gesto_pose_pack_ui.h"
#include "pickers/slider_tap_controller.h"
#include "pickers/start_pose_element_controller.h"
#include "platform/content.h"

using namespace plat;

namespace {

class WidgetsTest : public EditorTest {
protected:
    // Made in a free corner of the picker's window, where nothing covers it.
    template <class T>
    T& make(const std::string& templatePath, const Ref<Node>& parent) {
        Ref<Node> n = ui::addChild(parent, content::load<Template>(templatePath));
        EXPECT_TRUE(n) << templatePath;
        n->setLocalPosition({-400.0f, -280.0f, 0.0f});
        return *n->component<T>();
    }
    // A tab or slot inside the shown props picker, so that it is drawn and can be clicked.
    Ref<Node> shownParent(gestoMainManager& m) {
        m.OnClickOpenObjectMode();
        harness.frame();
        return refOf(m.myMainPropPopup->node());
    }
};

TEST_F(WidgetsTest, TabTypesReachTheirOwnersAndOthersNothing) {
    gestoMainManager& m = open();
    const Ref<Node> parent = shownParent(m);
    GestoMainPropPopupManager& props = *m.myMainPropPopup.get();
    gestoLoadModelPopupController& models = *m.myPopupUI_ModelSelector.get();
    models.curSelectedTap = 0;
    // One click on a new tab with its owner and type, and the tab that each picker should show
    // afterwards.
    struct Case {
        int type;
        Ref<Node> owner;
        int props, models;  // curSelectedTap of each picker after the click
    };
    // Type 2 belongs to the props picker and type 7 to the model picker. Type 7 with the props
    // picker as owner must change neither, so type and owner have to match.
    const Case cases[] = {
        {2, refOf(props.node()), 6, 0}, {7, refOf(models.node()), 0, 4}, {7, refOf(props.node()), 0, 0},
        {0, refOf(props.node()), 0, 0}, {3, refOf(props.node()), 0, 0}, {11, refOf(props.node()), 0, 0},
        {-1, refOf(props.node()), 0, 0},
    };
    for (const Case& c : cases) {
        // Both pickers go back to tab 0, so a result left from the case before cannot pass for
        // this one.
        props.SelectTap(0, 0);
        models.curSelectedTap = 0;
        GestoTapElementController& tab = make<GestoTapElementController>("PoseTabElement", parent);
        // Neither index is 0, so a click that reaches an owner always differs from the reset
        // state.
        const int index = c.type == 2 ? 6 : 4;
        tab.Init(c.owner, "caption", index, false, c.type);
        // The new tab needs a frame before it can be hit by a click.
        harness.frame();
        ASSERT_TRUE(clickWidget(tab.thisButton.get()));
        EXPECT_EQ(props.curSelectedTap, c.props) << "type " << c.type;
        EXPECT_EQ(models.curSelectedTap, c.models) << "type " << c.type;
        EXPECT_EQ(tab.labelTitle->text(), "caption");
        // The next tab is made at the same position, and this one would still lie there and could
        // take its click.
        destroyNow(refOf(tab.node()));
    }
}

TEST_F(WidgetsTest, SlotTypesReachTheirOwnersAndOthersNothing) {
    gestoMainManager& m = open();
    const Ref<Node> parent = shownParent(m);
    GestoMainPropPopupManager& props = *m.myMainPropPopup.get();
    for (int type : {3, 0, 1, 2, 4, 5, 6, 7, 8, -1}) {
        props.SelectItemOnly(-1);
        GestoUIHandElementConroller& slot = make<GestoUIHandElementConroller>("PrefabUI_PropsSlot", parent);
        slot.InitMainProps(refOf(props.node()), 0, 5, "Prop_figure_", 2);
        // InitMainProps has just set type 3. Overwriting it keeps owner and index valid, so the
        // type alone decides whether the click arrives.
        slot.myType = type;
        harness.frame();
        ASSERT_TRUE(clickWidget(picker_road::widgetIn(&slot.node())));
        // The index given to the initialiser comes back unchanged as the picker's selection; for
        // the other types the -1 from the reset remains.
        EXPECT_EQ(props.curSelectedIndex, type == 3 ? 5 : -1) << "type " << type;
        destroyNow(refOf(slot.node()));
    }
}

TEST_F(WidgetsTest, IconNamesAndSizes) {
    gestoMainManager& m = open();
    // The picker stays closed here, because the test calls the initialisers and clicks nothing.
    const Ref<Node> parent = refOf(m.myMainPropPopup->node());
    GestoUIHandElementConroller& slot = make<GestoUIHandElementConroller>("PrefabUI_PropsSlot", parent);
    ui::Sprite& icon = *slot.spriteIcon.get();
    const struct {
        int index;
        const char* name;
    } numbers[] = {{1, "Prop_Normal_01"}, {73, "Prop_Normal_73"}, {100, "Prop_Normal_100"}};
    for (const auto& n : numbers) {
        slot.InitMainProps(parent, 1, n.index, "Prop_Normal_", 2);
        EXPECT_EQ(icon.spriteName(), n.name);
        EXPECT_EQ(slot.myType, 3);
        EXPECT_EQ(icon.atlas(), m.GetAtlas(2));
    }
    // Each initialiser leaves its own type in the slot, and that type later decides where a click
    // goes: 3 for main props, 2 here, 1 for model poses, 5 for animations and 4 for hand poses.
    slot.InitPropElement(parent, 0, 7, "Img_Icon_AsianWeapon_", 3);
    EXPECT_EQ(icon.spriteName(), "Img_Icon_AsianWeapon_07");
    EXPECT_EQ(icon.atlas(), m.GetAtlas(3));
    EXPECT_EQ(slot.myType, 2);
    // Without an atlas number the icon comes from atlas 2, although the call before had switched
    // it to 3.
    slot.InitPropElement(parent, 0, 2, "Prop_figure_");
    EXPECT_EQ(icon.atlas(), m.GetAtlas(2));
    // Model poses are counted from 0 and the icon number adds one. The hand pose further down uses
    // its number as it is, so 3 gives HandPose_03.
    slot.InitModelPose(parent, 0, 0, "Img_GestoUI_Icon_Preset_Basic_", nullptr);
    EXPECT_EQ(icon.spriteName(), "Img_GestoUI_Icon_Preset_Basic_01") << "pose slot 0 shows icon 01";
    EXPECT_EQ(icon.atlas(), m.GetAtlas(2)) << "no atlas keeps the icon's own";
    EXPECT_EQ(slot.myType, 1);
    // The animation icon puts a name into the pattern instead of a number.
    slot.InitAnim(parent, 0, 4, "Img_Anim_{0}", "Boxing");
    EXPECT_EQ(icon.spriteName(), "Img_Anim_Boxing");
    EXPECT_EQ(slot.myType, 5);
    // Marked on purpose, so that the frame found off afterwards was switched off by Init.
    slot.SetSelect(true);
    slot.Init(parent, 3, 4);
    EXPECT_EQ(icon.spriteName(), "Img_GestoUI_Icon_HandPose_03");
    EXPECT_EQ(slot.myType, 4);
    EXPECT_FALSE(slot.spriteSelector->enabled()) << "every initialiser switches the frame off";

    // 64 times 1.8 is 115.2 and loses its fraction, while 50 gives exactly 90. The size is set
    // anew in each pass, as the first has left the icon enlarged.
    for (const auto& [size, scaled] : {std::pair{64, 115}, std::pair{50, 90}}) {
        icon.setSize(size, size);
        slot.SetScaleIcon(1.8f);
        EXPECT_EQ(icon.width(), scaled);
        EXPECT_EQ(icon.height(), scaled);
    }
}

TEST_F(WidgetsTest, PortraitAndPosePackNames) {
    // The prefix depends on the type alone, so the 3 passed as second argument appears in none of
    // the names. Types without a family give an empty prefix.
    const struct {
        int type;
        const char* prefix;
    } portraits[] = {{0, "Img_GestoUI_Icon_Poseset_male_Initial"},          {14, "Img_GestoUI_Icon_Poseset_female_Initial"},
                     {2, "Img_GestoUI_Icon_Poseset_maleshorty_Initial"},    {8, "Img_GestoUI_Icon_Poseset_femaleshorty_Initial"},
                     {29, "Img_GestoUI_Icon_Poseset_tiny_Initial"},         {32, "Img_GestoUI_Icon_Poseset_malesuperhero_Initial"},
                     {19, "Img_GestoUI_Icon_Poseset_femalesuperhero_Initial"}, {11, "Img_GestoUI_Icon_Poseset_bigman_Initial"},
                     {24, ""}, {-1, ""}, {33, ""}};
    for (const auto& p : portraits) EXPECT_EQ(StartPoseElementController::GetPortraitName(p.type, 3), p.prefix) << p.type;

    // The cases sit at the edges of the ranges. For type 1, index 0 and 12 have no icon, while 1
    // and 11 do. For type 2, indices 5 to 10 are Dino01 to Dino06, that is the index less 4, and
    // 11 is past the end.
    const struct {
        int type, index;
        const char* name;
    } packs[] = {{1, 1, "Img_GestoUI_Icon_CharacterPoseTab02"},  {1, 11, "Img_GestoUI_Icon_PosePack_orientalweapon"},
                 {1, 12, ""},  {1, 0, ""},  {2, 0, "Img_GestoUI_Icon_AnimationPack01_FemaleBasic"},
                 {2, 5, "Img_GestoUI_Icon_AnimationPack01_Dino01"}, {2, 10, "Img_GestoUI_Icon_AnimationPack01_Dino06"},
                 {2, 11, ""},  {3, 42, "Img_GestoUI_Icon_AnimationPack01_Horse01"},
                 {4, 0, "Img_GestoUI_Icon_AnimationPack01_Dragon01"}, {5, 1, ""}};
    for (const auto& p : packs) EXPECT_EQ(GestoPosePackUI::IconName(p.type, p.index), p.name) << p.type << "/" << p.index;
}

TEST_F(WidgetsTest, PortraitOfATypeWithoutAFamilyIsItsNumberAlone) {
    gestoMainManager& m = open();
    TemplateBuilder b("portrait");
    auto& sprite = b.root()->attach<ui::Sprite>();
    StartPoseElementController& portrait = b.root()->attach<StartPoseElementController>();
    // The portrait must know its sprite before the template is frozen, since the copy is made from
    // the frozen state.
    portrait.myPortrait = refOf(sprite);
    Ref<Node> copy = instantiate(b.freeze(), refOf(m.myMainPropPopup->node()));
    StartPoseElementController& made = *copy->component<StartPoseElementController>();
    // Type 24 has no prefix, which leaves only the number: index 0 becomes 01. The owner can be
    // empty because nothing is clicked.
    made.Init({}, 24, 0);
    EXPECT_EQ(made.myPortrait->spriteName(), "01");
    made.Init({}, 1, 4);
    EXPECT_EQ(made.myPortrait->spriteName(), "Img_GestoUI_Icon_Poseset_female_Initial05");
    // The id keeps counting from 0 although the picture shows 05.
    EXPECT_EQ(made.myID, 4);
}

TEST_F(WidgetsTest, ColourPickerTabsKeepTheirTintOtherTabsNeverChangeColour) {
    gestoMainManager& m = open();
    const Ref<Node> parent = refOf(m.myMainPropPopup->node());
    GestoTapElementController& colour = make<GestoTapElementController>("PoseTabElement", parent);
    // Type 5 is the tab with a tint. Selected, it colours both the background and the button's
    // state colour; deselected, it returns to white with a grey caption.
    colour.InitWithoutString(parent, 0, true, 5);
    const Color orange = gestoMainManager::GetColor(255, 165, 0, 255);
    EXPECT_EQ(colour.background->color(), orange);
    EXPECT_EQ(colour.thisButton->stateColor(), orange);
    EXPECT_EQ(colour.background->spriteName(), "Img_GestoUI_TabBackground_01");
    colour.SetSelect(false);
    EXPECT_EQ(colour.background->color(), Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(colour.labelTitle->color(), gestoMainManager::GetColor(184, 184, 184, 255));

    GestoTapElementController& plain = make<GestoTapElementController>("PoseTabElement", parent);
    // Read before the tab is set up, to show that a selected tab of type 2 leaves the caption
    // colour as the template has it.
    const Color before = plain.labelTitle->color();
    plain.InitWithoutString(parent, 0, true, 2);
    EXPECT_EQ(plain.background->spriteName(), "Img_GestoUI_TabBackground_01");
    EXPECT_EQ(plain.labelTitle->color(), before);
    plain.SetSelect(false);
    EXPECT_EQ(plain.thisButton->spriteName(), "Img_GestoUI_TabBackground_02");
    EXPECT_EQ(plain.background->color(), Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// Stands in for the owner of a small tab. It keeps the values in order and drops calls under any
// other name, so a misspelt method shows up as a missing entry.
struct EyeTabOwner : Component, NamedCallReceiver {
    std::vector<int> calls;
    void onNamedCall(const std::string& method, int value) override {
        if (method == "EyeControlSelectTap") calls.push_back(value);
    }
};

TEST_F(WidgetsTest, SmallTabsMarkThemselvesAndReportTheirIdByName) {
    open();
    Ref<Node> owner = Node::create("Owner");
    EyeTabOwner& receiver = owner->attach<EyeTabOwner>();
    // The pass without an owner has to come first: the receiver keeps its calls, so after the
    // other pass the list would no longer be empty.
    for (bool withOwner : {false, true}) {
        Ref<Node> n = Node::create("Tab");
        auto& back = n->attach<ui::Button>();
        SliderTapController& tab = n->attach<SliderTapController>();
        // The button itself serves as the background sprite, which is why the picture can be
        // checked on back.
        tab.sprBackground = refOf<ui::Sprite>(back);
        tab.sprSelector = refOf<ui::Sprite>(Node::create("Selector", n)->attach<ui::Sprite>());
        tab.sprSelector->setEnabled(false);
        tab.Init(withOwner ? owner : Ref<Node>{}, 1);
        // The tab is in no window, so its handler is called directly. It must mark itself even
        // when there is no owner to tell.
        tab.onClickThis();
        EXPECT_TRUE(tab.sprSelector->enabled());
        EXPECT_EQ(back.spriteName(), "Img_GestoUI_TabBackground_01");
        EXPECT_EQ(receiver.calls, withOwner ? std::vector<int>{1} : std::vector<int>{});
    }
}

}  // namespace
