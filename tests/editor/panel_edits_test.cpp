// Edits made with the joint panel in the editing scene, on the manager's own history: a joint is
// picked with a click, the sliders are held, the finger lifts over the panel, Ctrl+Z and Ctrl+Y
// undo and redo. What the panel changed must all come back, and must travel with the figure.
#include "editor_fixture.h"
#include "platform/input.h"
#include "platform/ui_canvas.h"

using namespace plat;

namespace {

class PanelEditsTest : public EditorTest {
protected:
    static constexpr double kDt = 0.1;

    void SetUp() override {
        m = &open();
        m->myOptionData.sliderPower = 5.0f;
        m->myOptionData.sliderAcce = 1.7f;
        figure = &addFigure(*m);
        m->ClearHistoryBuffer();
    }

    GestoJointSliderController& panel() { return *m->mainJointController.get(); }

    // A click on the joint picks it, as a user's would.
    void pick(const std::string& joint) {
        const Vec2 px = pixelOf(*figure, joint);
        const GestoHighlightController* part = partAt(px);
        ASSERT_NE(part, nullptr) << joint;
        ASSERT_EQ(figure->myJointsList[part->myPartsIndex]->name(), joint) << "the click lands on " << joint;
        harness.click(px);
        ASSERT_EQ(figure->GetSelectedJointName(), joint);
        ASSERT_TRUE(panel().node().activeInTree());
    }

    void setSliders(float x, float y, float z, float w) {
        panel().sliderXAxis->setValue(x);
        panel().sliderYAxis->setValue(y);
        panel().sliderZAxis->setValue(z);
        panel().sliderWAxis->setValue(w);
    }
    // The sliders held for a while, then let go with the finger lifting over the panel's title.
    void drag(float x, float y, float z, float w, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
            setSliders(x, y, z, w);
            harness.frame(kDt);
        }
        setSliders(0.5f, 0.5f, 0.5f, 0.5f);
        const ui::Sprite& title = *panel().spriteBackground.get();
        const ui::Canvas* canvas = title.canvas();
        harness.click(title.rect().centre() * canvas->scale() + canvas->screenSize() * 0.5f);
    }

    void ctrl(input::Key key) {
        harness.keyDown(input::Key::LeftControl);
        harness.pressKey(key);
        harness.frame();
        harness.keyUp(input::Key::LeftControl);
        harness.frame();
    }

    Node& joint(const std::string& name) { return *figure->GetJointAtName(name).get(); }
    Node& twist(const std::string& name) { return *figure->GetSubJointAtName(name).get(); }

    gestoMainManager* m = nullptr;
    gestoModelController* figure = nullptr;
};

TEST_F(PanelEditsTest, UndoingHandTurnsPutsTheTwistJointBackWithoutDrift) {
    pick("Rot_LeftHand");
    ASSERT_TRUE(panel().isScaleParts) << "a hand is a scalable part";
    Node& hand = joint("Rot_LeftHand");
    Node& handTwist = twist("Rot_LeftHandTwist");
    ASSERT_EQ(panel().targetSubJoint.get(), &handTwist);

    struct Pose {
        Quat hand, twist;
        Vec3 scale;
    };
    auto now = [&] { return Pose{hand.localRotation(), handTwist.localRotation(), hand.localScale()}; };
    auto same = [](const Pose& a, const Pose& b) {
        return sameRotation(a.hand, b.hand) && sameRotation(a.twist, b.twist) && sameVector(a.scale, b.scale);
    };
    std::vector<Pose> poses{now()};
    // Y turns the hand and carries the twist joint along; W scales the hand.
    drag(0.5f, 0.2f, 0.5f, 0.5f, 0.6);
    poses.push_back(now());
    drag(0.4f, 0.8f, 0.5f, 0.7f, 0.5);
    poses.push_back(now());
    drag(0.5f, 0.1f, 0.6f, 0.5f, 0.7);
    poses.push_back(now());
    ASSERT_EQ(m->myWorkHitoryList.size(), 3u) << "one step per release";
    for (const gestoWorkHistoryData& w : m->myWorkHitoryList) EXPECT_EQ(w.workType, HistoryType::rotateAndScaleJoint);
    ASSERT_FALSE(sameRotation(poses[0].twist, poses[1].twist)) << "the turn moved the twist joint";

    for (int i = 2; i >= 0; --i) {
        ctrl(input::Key::Z);
        EXPECT_TRUE(same(now(), poses[i])) << "after undo back to pose " << i;
    }
    for (int i = 1; i <= 3; ++i) {
        ctrl(input::Key::Y);
        EXPECT_TRUE(same(now(), poses[i])) << "after redo to pose " << i;
    }
    // The panel's before-state follows undo and redo: after an undo, a new drag records from there.
    ctrl(input::Key::Z);
    drag(0.5f, 0.3f, 0.5f, 0.5f, 0.4);
    ASSERT_EQ(m->myWorkHitoryList.size(), 3u) << "the redo tail gave way to the new step";
    ctrl(input::Key::Z);
    EXPECT_TRUE(same(now(), poses[2]));
}

TEST_F(PanelEditsTest, HandAndHeadScalesTravelWithCopiesDeletionsAndTheAutosave) {
    pick("Rot_LeftHand");
    drag(0.5f, 0.5f, 0.5f, 0.9f, 0.6);
    pick("Rot_Head");
    drag(0.5f, 0.5f, 0.5f, 0.2f, 0.6);
    const Vec3 hand = joint("Rot_LeftHand").localScale();
    const Vec3 head = joint("Rot_Head").localScale();
    ASSERT_GT(hand.x, 1.05f);
    ASSERT_LT(head.x, 0.95f);
    auto scalesOf = [](const gestoModelController& f) {
        return std::make_pair(f.GetJointAtName("Rot_LeftHand")->localScale(), f.GetJointAtName("Rot_Head")->localScale());
    };
    auto expectScales = [&](const gestoModelController& f, const char* what) {
        const auto [h, d] = scalesOf(f);
        EXPECT_TRUE(sameVector(h, hand)) << what << ": hand";
        EXPECT_TRUE(sameVector(d, head)) << what << ": head";
    };

    // Ctrl+D copies the selected figure.
    ctrl(input::Key::D);
    ASSERT_EQ(m->myLoadedModelList.size(), 2u);
    gestoModelController& copy = *m->myLoadedModelList.back().get();
    expectScales(copy, "copy");

    // The copy deleted with the Delete key and Yes, then brought back by Ctrl+Z.
    const int copyID = copy.uniqueID;
    m->SetSelectModel(copyID, false, false);
    harness.pressKey(input::Key::Delete);
    harness.frame();
    ASSERT_TRUE(m->popupManager->node().activeInTree());
    m->popupManager->OnClickYes();
    harness.frame();
    ASSERT_FALSE(m->GetModelController(copyID));
    ctrl(input::Key::Z);
    ASSERT_TRUE(m->GetModelController(copyID));
    expectScales(*m->GetModelController(copyID).get(), "undone deletion");

    // F5 autosaves; the next start reads both figures back.
    harness.pressKey(input::Key::F5);
    harness.frame();
    gestoMainManager& again = restart();
    harness.frames(3);
    ASSERT_EQ(again.myLoadedModelList.size(), 2u);
    for (const auto& f : again.myLoadedModelList) expectScales(*f.get(), "restart");
}

}  // namespace
