// The dragon foot and wing editors, reached by clicking the dragon's foot (then the panel's foot
// button) or a wing's finger group: which joints they pose, one step per changed joint on release
// and none without change, Reset, Mirror, their own undo, a missing claw, a dragon that goes away,
// and the pick colliders following the wing once the editor closes.
#include "hands_fixture.h"

#include "platform/format.h"

using namespace plat;

namespace {

class DragonEditorsTest : public HandsTest {
protected:
    DragonFootEditManager& foot() const { return *m->dragonFootEditManager.get(); }
    GestoWingEditManager& wing() const { return *m->wingEditManager.get(); }
    Node* joint(const std::string& name) const { return dragon->GetJointAtName(name).get(); }

    void openFoot(const std::string& footJoint) {
        clickDragonJoint(footJoint);
        ASSERT_TRUE(panel().buttonDragonFoot->node().activeInTree()) << footJoint;
        ASSERT_TRUE(clickWidget(panel().buttonDragonFoot.get()));
        ASSERT_TRUE(foot().node().activeInTree());
    }
    std::size_t steps() const { return m->myWorkHitoryList.size(); }
    static bool shownTab(const Ref<GestoTapElementController>& t) { return t->node().activeInTree(); }
    static bool selectedTab(const Ref<GestoTapElementController>& t) {
        return t->background->spriteName() == "Img_GestoUI_TabBackground_01";
    }
    // Two sliders held at v together (the interface gives one slider to a touch, so they are set as
    // their drags would set them), then one release: a click on the editor's window.
    void holdTwo(const Ref<ui::Slider>& a, const Ref<ui::Slider>& b, float v, const Component& editor) {
        a->setValue(v);
        b->setValue(v);
        harness.frames(10);
        ASSERT_TRUE(clickNamed(editor, "Window"));
    }
    // The left wing's editor, its first finger folded hard at every joint, then mirrored onto the
    // right wing (one step; a second mirror changes nothing). Returns where the right wing's
    // first finger now has its middle joint, which picking does not know of yet.
    Vec3 foldAndMirrorLeftWing() {
        clickDragonJoint("Wing_L_Finger_Group");
        EXPECT_TRUE(wing().node().activeInTree());
        for (int j = 0; j < 3; ++j) {
            EXPECT_TRUE(clickTab(wing().JointSelector[static_cast<std::size_t>(j)]));
            holdSlider(wing().sliderY, 0.0f, 50);
        }
        const std::string mid = GestoWingEditManager::JointName(1, 0, 1);
        const Vec3 midBefore = joint(mid)->worldPosition();
        const std::size_t before = steps();
        EXPECT_TRUE(clickNamed(wing(), "Mirror"));
        EXPECT_EQ(steps(), before + 1);
        EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::setPresetDragon);
        for (int g = 0; g < 4; ++g) {
            for (int j = 0; j < 3; ++j) {
                const Vec3 l = joint(GestoWingEditManager::JointName(0, g, j))->localEuler();
                EXPECT_TRUE(sameRotation(joint(GestoWingEditManager::JointName(1, g, j))->localRotation(), fromEuler({-l.x, -l.y, l.z})));
            }
        }
        const Vec3 midNow = joint(mid)->worldPosition();
        EXPECT_GT(glm::length(midNow - midBefore), 0.2f) << "the right wing moved";
        EXPECT_TRUE(clickNamed(wing(), "Mirror"));
        EXPECT_EQ(steps(), before + 1) << "a second mirror changes nothing";
        EXPECT_EQ(partNameAt(midNow).find("Wing_R"), std::string::npos) << "picking still sees the old wing";
        return midNow;
    }
    // The joint name of the dragon's pick part that a ray from above and outside through `point`
    // hits first; "" when it hits none of the dragon's parts.
    std::string partNameAt(const Vec3& point) {
        m->gestureCameraConroller->SetMenualState(point + Vec3(0.0f, 1.5f, point.z < 0.0f ? -0.4f : 0.4f), point);
        harness.frame();
        const Vec3 px = render::mainCamera()->worldToPixel(point);
        const GestoHighlightController* part = partAt({px.x, px.y});
        if (!part || part->myParent.get() != &dragon->node()) return {};
        return dragon->myJointList[static_cast<std::size_t>(part->myPartsIndex)]->name();
    }
};

TEST_F(DragonEditorsTest, TheFootButtonOpensTheFootWithItsToeGroups) {
    openWithDragon();
    openFoot("L_Foot");
    EXPECT_EQ(foot().labelTitle->text(), format("{0}({1})", m->GetXmlString(345), m->GetXmlString(114)));
    EXPECT_EQ(foot().footType, 1);
    EXPECT_EQ(foot().footSide, 0);
    EXPECT_FALSE(m->underMainMenu->ownActive());
    for (const auto& top : m->GroupTopButtons) EXPECT_FALSE(top->ownActive());
    EXPECT_EQ(foot().curToe.get(), joint("L_Toe0"));
    EXPECT_EQ(foot().curClaw.get(), joint("L_Toe01"));
    EXPECT_TRUE(shownTab(foot().ToeGroup[2]));
    EXPECT_FALSE(shownTab(foot().ToeGroup[3])) << "a hind foot has three toe groups";
    ASSERT_TRUE(clickTab(foot().ToeGroup[2]));
    EXPECT_EQ(foot().curToe.get(), joint("L_Toe2"));
    EXPECT_EQ(foot().curClaw.get(), joint("L_Toe21"));
    EXPECT_TRUE(selectedTab(foot().ToeGroup[2]));
    EXPECT_FALSE(selectedTab(foot().ToeGroup[0]));
    ASSERT_TRUE(clickNamed(foot(), "Close"));
    EXPECT_FALSE(foot().node().activeInTree());
    EXPECT_TRUE(m->underMainMenu->ownActive());

    // The right fore foot: four groups, the fourth is toe 0.
    openFoot("R_Hand");
    EXPECT_EQ(foot().footType, 0);
    EXPECT_EQ(foot().footSide, 1);
    EXPECT_EQ(foot().labelTitle->text(), format("{0}({1})", m->GetXmlString(345), m->GetXmlString(115)));
    EXPECT_TRUE(shownTab(foot().ToeGroup[3]));
    EXPECT_EQ(foot().curToe.get(), joint("R_Finger1"));
    ASSERT_TRUE(clickTab(foot().ToeGroup[3]));
    EXPECT_EQ(foot().curToe.get(), joint("R_Finger0"));
    EXPECT_EQ(foot().curClaw.get(), joint("R_Finger01"));

    // Another object for the panel closes the editor.
    clickDragonJoint("Tail3");
    EXPECT_FALSE(foot().node().activeInTree());
}

TEST_F(DragonEditorsTest, AReleaseRecordsOneStepPerChangedJointAndResetTwo) {
    openWithDragon();
    openFoot("L_Hand");
    Node& toe = *joint("L_Finger1");
    Node& claw = *joint("L_Finger11");
    const Quat toeAtStart = toe.localRotation(), clawAtStart = claw.localRotation();
    std::size_t before = steps();
    ASSERT_TRUE(clickNamed(foot(), "Window"));
    EXPECT_EQ(steps(), before) << "a release without a turn";

    holdTwo(foot().sliderToeX, foot().sliderClaw, 0.1f, foot());
    EXPECT_EQ(foot().sliderToeX->value(), 0.5f);
    EXPECT_EQ(foot().sliderClaw->value(), 0.5f);
    ASSERT_EQ(steps(), before + 2) << kinds(*m);
    for (std::size_t i = before; i < before + 2; ++i) EXPECT_EQ(m->myWorkHitoryList[i].workType, HistoryType::rotateJointDragon);
    EXPECT_FALSE(sameRotation(toe.localRotation(), toeAtStart));
    EXPECT_FALSE(sameRotation(claw.localRotation(), clawAtStart));

    // Reset: toe and claw back to the dragon's defaults as two steps, which undo both.
    before = steps();
    const Quat toeTurned = toe.localRotation(), clawTurned = claw.localRotation();
    ASSERT_TRUE(clickNamed(foot(), "Reset"));
    EXPECT_TRUE(sameRotation(toe.localRotation(), toeAtStart));
    EXPECT_TRUE(sameRotation(claw.localRotation(), clawAtStart));
    ASSERT_EQ(steps(), before + 2);
    ASSERT_TRUE(clickNamed(foot(), "Undo"));
    ASSERT_TRUE(clickNamed(foot(), "Undo"));
    EXPECT_TRUE(sameRotation(toe.localRotation(), toeTurned));
    EXPECT_TRUE(sameRotation(claw.localRotation(), clawTurned));
    ASSERT_TRUE(clickNamed(foot(), "Redo"));
    ASSERT_TRUE(clickNamed(foot(), "Redo"));
    EXPECT_TRUE(sameRotation(toe.localRotation(), toeAtStart));

    // A group never changed records nothing on Reset.
    ASSERT_TRUE(clickTab(foot().ToeGroup[1]));
    before = steps();
    ASSERT_TRUE(clickNamed(foot(), "Reset"));
    EXPECT_EQ(steps(), before);
}

TEST_F(DragonEditorsTest, MirrorCopiesTheFootOnceAndUndoStaysWithDragonSteps) {
    openWithDragon();
    openFoot("L_Hand");
    for (int g : {0, 3}) {
        ASSERT_TRUE(clickTab(foot().ToeGroup[static_cast<std::size_t>(g)]));
        holdSlider(foot().sliderToeY, 0.15f, 12);
        holdSlider(foot().sliderClaw, 0.85f, 12);
    }
    const std::size_t before = steps();
    ASSERT_TRUE(clickNamed(foot(), "Mirror"));
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::setPresetDragon);
    for (int g = 0; g < 4; ++g) {
        for (bool c : {false, true}) {
            const Vec3 l = joint(DragonFootEditManager::JointName(0, 0, g, c))->localEuler();
            const Quat r = joint(DragonFootEditManager::JointName(0, 1, g, c))->localRotation();
            EXPECT_TRUE(sameRotation(r, fromEuler({-l.x, -l.y, l.z}))) << DragonFootEditManager::JointName(0, 1, g, c);
        }
    }
    ASSERT_TRUE(clickNamed(foot(), "Mirror"));
    EXPECT_EQ(steps(), before + 1) << "a mirrored foot mirrors to nothing new";

    // The editor's undo takes only dragon steps: after a step of another kind it does nothing.
    const Node& rightToe = *joint("R_Finger1");
    const Quat mirrored = rightToe.localRotation();
    ASSERT_TRUE(clickNamed(foot(), "Undo"));
    EXPECT_FALSE(sameRotation(rightToe.localRotation(), mirrored));
    ASSERT_TRUE(clickNamed(foot(), "Redo"));
    m->AddWork_ChangeLight(0, Vec3(0.0f), Vec3(10.0f, 0.0f, 0.0f));
    const std::size_t cursor = static_cast<std::size_t>(m->curHistoryCursor);
    ASSERT_TRUE(clickNamed(foot(), "Undo"));
    EXPECT_EQ(static_cast<std::size_t>(m->curHistoryCursor), cursor);
    EXPECT_TRUE(sameRotation(rightToe.localRotation(), mirrored));
}

TEST_F(DragonEditorsTest, AMissingClawLeavesTheToeToEditAndTheEditorGoesWithTheDragon) {
    openWithDragon();
    joint("L_Toe11")->setName("L_Toe11_lost");
    joint("R_Toe11")->setName("R_Toe11_lost");
    openFoot("L_Foot");
    ASSERT_TRUE(clickTab(foot().ToeGroup[1]));
    EXPECT_EQ(foot().curToe.get(), joint("L_Toe1"));
    EXPECT_FALSE(foot().curClaw);
    const std::size_t before = steps();
    holdSlider(foot().sliderClaw, 0.0f, 10);
    EXPECT_EQ(steps(), before) << "no claw, nothing to turn";
    holdTwo(foot().sliderToeZ, foot().sliderClaw, 0.2f, foot());
    EXPECT_EQ(steps(), before + 1);
    ASSERT_TRUE(clickNamed(foot(), "Reset"));
    EXPECT_EQ(steps(), before + 2) << "the toe alone";
    ASSERT_TRUE(clickNamed(foot(), "Mirror"));
    EXPECT_TRUE(sameRotation(joint("R_Toe1")->localRotation(), fromEuler(joint("L_Toe1")->localEuler() * Vec3(-1, -1, 1))));

    m->OnPopupMessageYes(11);  // the dragon deleted, as the Delete key's question does
    harness.frames(2);
    EXPECT_FALSE(foot().node().activeInTree());
    EXPECT_TRUE(m->underMainMenu->ownActive());
    EXPECT_TRUE(m->myLoadedDragonList.empty());
}

TEST_F(DragonEditorsTest, AWingsFingerGroupOpensTheWingEditorOnItsFirstJoint) {
    openWithDragon();
    clickDragonJoint("Wing_L_Finger_Group");
    ASSERT_TRUE(wing().node().activeInTree());
    EXPECT_FALSE(panel().node().activeInTree());
    EXPECT_FALSE(m->underMainMenu->ownActive());
    EXPECT_EQ(wing().WingSide, 0);
    EXPECT_EQ(wing().labelTitle->text(), format("{0}({1})", m->GetXmlString(344), m->GetXmlString(114)));
    EXPECT_EQ(wing().curSelectedJoint.get(), joint("Wing_L_Finger_1"));
    EXPECT_EQ(wing().spriteMainImage->spriteName(), "Img_GestoUI_Wing04");
    EXPECT_TRUE(wing().spriteMainImage->atlas()->contains("Img_GestoUI_Wing04"));
    const auto markers = [&] {
        std::vector<int> shown;
        for (int i = 0; i < 12; ++i) {
            if (wing().spriteJoint[static_cast<std::size_t>(i)]->activeInTree()) shown.push_back(i);
        }
        return shown;
    };
    EXPECT_EQ(markers(), std::vector<int>{0});

    ASSERT_TRUE(clickTab(wing().GroupSelector[2]));
    ASSERT_TRUE(clickTab(wing().JointSelector[1]));
    EXPECT_EQ(wing().curSelectedJoint.get(), joint("Wing_L_Finger_302"));
    EXPECT_EQ(wing().spriteMainImage->spriteName(), "Img_GestoUI_Wing02");
    EXPECT_EQ(markers(), std::vector<int>{7});
    ASSERT_TRUE(clickTab(wing().GroupSelector[2]));
    EXPECT_EQ(wing().curSelectedJoint.get(), joint("Wing_L_Finger_302")) << "the group shown already";

    const std::size_t before = steps();
    ASSERT_TRUE(clickNamed(wing(), "Window"));
    EXPECT_EQ(steps(), before);
    holdSlider(wing().sliderZ, 0.1f, 10);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(m->myWorkHitoryList.back().workType, HistoryType::rotateJointDragon);
    EXPECT_EQ(wing().sliderZ->value(), 0.5f);

    // The right wing; then a tap on empty space closes the editor.
    clickDragonJoint("Wing_R_Finger_Group");
    EXPECT_EQ(wing().WingSide, 1);
    EXPECT_EQ(wing().curSelectedJoint.get(), joint("Wing_R_Finger_1"));
    harness.click({40.0f, 300.0f});
    EXPECT_FALSE(wing().node().activeInTree());
    EXPECT_TRUE(m->underMainMenu->ownActive());
}

TEST_F(DragonEditorsTest, AMirroredWingIsPickedWhereItIsOnceTheEditorCloses) {
    openWithDragon();
    const Vec3 moved = foldAndMirrorLeftWing();
    ASSERT_TRUE(clickNamed(wing(), "Close"));
    EXPECT_FALSE(wing().node().activeInTree());
    EXPECT_NE(partNameAt(moved).find("Wing_R"), std::string::npos) << "picking follows the wing";
}

TEST_F(DragonEditorsTest, TakingTheOtherWingAlsoRebuildsThePickingOfTheMirror) {
    openWithDragon();
    const Vec3 moved = foldAndMirrorLeftWing();
    clickDragonJoint("Wing_R_Finger_Group");
    ASSERT_TRUE(wing().node().activeInTree());
    EXPECT_EQ(wing().WingSide, 1);
    EXPECT_NE(partNameAt(moved).find("Wing_R"), std::string::npos);
}

TEST_F(DragonEditorsTest, TheWingEditorGoesWithItsDragon) {
    openWithDragon();
    clickDragonJoint("Wing_R_Finger_Group");
    ASSERT_TRUE(wing().node().activeInTree());
    m->OnPopupMessageYes(11);
    harness.frames(2);
    EXPECT_FALSE(wing().node().activeInTree());
    EXPECT_TRUE(m->underMainMenu->ownActive());
    for (const auto& top : m->GroupTopButtons) EXPECT_TRUE(top->ownActive());
}

}  // namespace
