// hands_fixture.h: the editing scene with a figure or a dragon, reached as a user does: clicks on
// their joints, on the joint panel's buttons and on the editors' widgets, sliders held with the
// mouse.
#pragma once

#include "../support/every_kind_fixture.h"

#include "platform/input.h"

#include <string>
#include <vector>

class HandsTest : public EditorTest {
protected:
    explicit HandsTest(plat::testing::Harness::Render render = plat::testing::Harness::Render::Null) : EditorTest(render) {}

    gestoMainManager* m = nullptr;
    gestoModelController* figure = nullptr;
    GestoDragonController* dragon = nullptr;

    void openWithFigure() {
        m = &open();
        figure = &addFigure(*m);
        m->DeselectAllObjects();
    }

    GestoJointSliderController& panel() const { return *m->mainJointController.get(); }

    // A click on the figure's joint: the panel takes it (a hand through its palm, an arm half way
    // to its forearm).
    void clickJoint(const std::string& joint) {
        plat::Vec3 at = figure->GetJointAtName(joint)->worldPosition();
        if (joint.find("Hand") != std::string::npos) {
            const int side = joint.find("Left") != std::string::npos ? 0 : 1;
            at = (at + figure->myFingerList[static_cast<std::size_t>(side * 15 + 3)]->worldPosition()) * 0.5f;
        }
        if (joint.find("Arm") != std::string::npos) {
            const std::string fore = joint.find("Left") != std::string::npos ? "Rot_LeftForeArm" : "Rot_RightForeArm";
            at = (at + figure->GetJointAtName(fore)->worldPosition()) * 0.5f;
        }
        const plat::Vec3 px = plat::render::mainCamera()->worldToPixel(at);
        harness.click({px.x, px.y});
        ASSERT_EQ(figure->GetSelectedJointName(), joint);
    }

    // The hand's joint clicked, then the panel's hand button.
    GestoHandPoseAndPropPopupManager& openHandPopup(const std::string& hand) {
        clickJoint(hand);
        EXPECT_TRUE(panel().buttonHandPose->node().activeInTree());
        EXPECT_TRUE(clickWidget(panel().buttonHandPose.get()));
        return *m->handPoseAndPropPopupManager.get();
    }

    bool clickNamed(const plat::Component& owner, const std::string& name) {
        return clickWidget(picker_road::namedBelow(&owner.node(), name));
    }
    bool clickTab(const plat::Ref<GestoTapElementController>& tab) { return tab && clickWidget(tab->thisButton.get()); }

    // The mouse pressed on the slider where its value is `v`, held for `frames` frames, let go.
    void holdSlider(const plat::Ref<plat::ui::Slider>& slider, float v, int frames) {
        const plat::ui::Slider& s = *slider.get();
        const plat::ui::RectF r = s.rect();
        const plat::Vec2 at = s.canvas()->uiToScreen({r.min.x + v * r.size().x, r.centre().y});
        plat::input::backend().moveMouse(at);
        plat::input::backend().pressButton(0);
        harness.frames(frames);
        plat::input::backend().releaseButton(0);
        harness.frame();
    }

    static std::vector<plat::Quat> rotations(const std::vector<plat::Ref<plat::Node>>& joints) {
        std::vector<plat::Quat> out;
        for (const plat::Ref<plat::Node>& j : joints) out.push_back(j->localRotation());
        return out;
    }

    // A dragon from a small dragon pack, as the model picker makes it.
    void openWithDragon() {
        m = &open();
        rig_packs::registerDecoder(1);
        rig_packs::loadPack(harness, *m, 1, "assets/resources/assetbundleresources/dragonpack/prefabs/prefab_dragon_01.prefab",
                            "dragon");
        plat::Ref<plat::Node> made = m->LoadNewDragon(1, false, 0);
        ASSERT_TRUE(made);
        dragon = made->component<GestoDragonController>();
        harness.frame();
        m->DeselectAllObjects();
    }

    // The camera close to the dragon's joint, then a click on a pixel whose pick part is that
    // joint's: the panel (or the editor it opens) takes it.
    void clickDragonJoint(const std::string& name) {
        const plat::Node* joint = dragon->GetJointAtName(name).get();
        ASSERT_NE(joint, nullptr) << name;
        const int index = dragon->GetJointIndexAtName(name);
        const plat::Vec3 centre = joint->worldPosition();
        for (const plat::Vec3& from : {plat::Vec3(0, 0.4f, 1), plat::Vec3(0, 1, 0.2f), plat::Vec3(1, 0.3f, 0.3f),
                                       plat::Vec3(-1, 0.3f, 0.3f), plat::Vec3(0, 0.4f, -1), plat::Vec3(0, -1, 0.2f)}) {
            m->gestureCameraConroller->SetMenualState(centre + glm::normalize(from) * 1.2f, centre);
            harness.frame();
            const plat::Vec3 c = plat::render::mainCamera()->worldToPixel(centre);
            for (int dy = -60; dy <= 60; dy += 3) {
                for (int dx = -60; dx <= 60; dx += 3) {
                    const plat::Vec2 px{c.x + float(dx), c.y + float(dy)};
                    const GestoHighlightController* part = partAt(px);
                    if (!part || part->myParent.get() != &dragon->node() || part->myPartsIndex != index) continue;
                    harness.click(px);
                    return;
                }
            }
        }
        ADD_FAILURE() << "no pixel shows the pick part of " << name;
    }

    static std::string kinds(const gestoMainManager& mm) {
        std::string out;
        for (const gestoWorkHistoryData& w : mm.myWorkHitoryList) out += std::to_string(static_cast<int>(w.workType)) + " ";
        return out;
    }
};
