// The preset clips as the rigs play them: every category builds, loops close, the human categories
// hold six clips or more, a clip file naming a bone the rig lacks is refused, and while the clips
// play on figures of two sizes and on the horse no foot goes through the floor and some foot
// touches it.
#include "../editor/editor_fixture.h"

#include "content/anim_clips.h"
#include "content/anim_clips_catalogue.h"
#include "content/human_figures.h"
#include "online/dlc_asset_index.h"
#include "platform/anim.h"
#include "platform/mesh.h"

#include <cmath>
#include <limits>

using namespace plat;

namespace {

Asset<AnimSet> setOf(const ::content::AnimationCategoryRow& row) { return ::content::buildCategorySet(row); }

TEST(AnimClipsTest, EveryCategoryBuildsAndEveryLoopCloses) {
    const auto* rows = ::content::animationCategories();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 11u);
    for (const ::content::AnimationCategoryRow& row : *rows) {
        const Asset<AnimSet> set = setOf(row);
        ASSERT_TRUE(set) << row.name;
        ASSERT_EQ(set->states.size(), row.clipNames.size()) << row.name;
        EXPECT_GE(set->states.size(), row.rig == "human" ? 6u : 4u) << row.name;
        for (std::size_t i = 0; i < set->states.size(); ++i) {
            const AnimState& state = set->states[i];
            EXPECT_EQ(state.name, row.clipNames[i]);
            // A clip that does not loop may end in another pose, so just the looping ones have to
            // close.
            if (!state.loop) continue;
            // Playback wraps from the last key to the first, so a difference between them would
            // show as a jump. A track may lack rotations or positions; the empty checks keep
            // front() and back() off an empty list, where they are undefined.
            for (const BoneTrack& track : state.clip.tracks) {
                if (!track.rotations.empty())
                    EXPECT_TRUE(sameRotation(track.rotations.front().value, track.rotations.back().value))
                        << row.name << " " << state.name << " " << track.path;
                if (!track.positions.empty())
                    EXPECT_LT(glm::distance(track.positions.front().value, track.positions.back().value), 1e-4f)
                        << row.name << " " << state.name << " " << track.path;
            }
        }
    }
}

TEST(AnimClipsTest, AClipNamingABoneTheRigLacksIsRefused) {
    const std::optional<::content::RigLayout> layout = ::content::humanRigLayout(0);
    ASSERT_TRUE(layout);
    const ::content::ClipRig rig = ::content::humanClipRig(*layout);
    // Each text is broken in the way its name says. The clip accepted at the end has the same
    // shape with nothing wrong, so the refusals come from those faults and not from the rig or the
    // call.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"unknown bone", R"({"clips": [{"name": "A", "length": 1, "keys": [{"t": 0, "rot": {"Tail": [1, 0, 0]}}]}]})"},
                 {"keys out of order", R"({"clips": [{"name": "A", "length": 1, "keys": [{"t": 0.5}, {"t": 0.1}]}]})"},
                 {"no length", R"({"clips": [{"name": "A", "keys": [{"t": 0}]}]})"},
                 {"not a clip file", R"([1, 2])"},
                 {"two angles", R"({"clips": [{"name": "A", "length": 1, "keys": [{"t": 0, "rot": {"Head": [1, 0]}}]}]})"}};
    for (const auto& c : cases) EXPECT_FALSE(::content::buildClipSet(rig, c.text, "test")) << c.name;
    EXPECT_TRUE(::content::buildClipSet(rig, R"({"clips": [{"name": "A", "length": 1, "keys": [{"t": 0}]}]})", "test"));
}

class ClipFeetTest : public EditorTest {
protected:
    // The lowest world height of the object's drawn skin now.
    static float lowestSkin(Node& object) {
        // Starts at the largest float so the first vertex replaces it. An object with nothing
        // drawn returns that value, which fails the upper limit in expectFeetOnTheFloor and so
        // cannot pass unnoticed.
        float lowest = std::numeric_limits<float>::max();
        for (SkinnedRenderer* r : object.componentsInSubtree<SkinnedRenderer>(Include::ActiveOnly)) {
            if (!r->enabled() || r->node().layer() == 30) continue;
            Mesh baked;
            r->bakePose(baked);
            // Baked vertices are in the renderer node's own space and need its transform before
            // their heights can be compared with the floor at y = 0.
            for (const Vec3& p : baked.positions) lowest = std::min(lowest, r->node().localToWorldPoint(p).y);
        }
        return lowest;
    }
    // Plays every clip of the category on the selected object, sampling its skin over one loop.
    void expectFeetOnTheFloor(gestoMainManager& m, Node& object, int category) {
        const GestoAnimationGroupController& group = *m.animPresetCategory[static_cast<std::size_t>(category)].get();
        for (std::size_t clip = 0; clip < group.myChildrenPose.size(); ++clip) {
            m.SetAnim(category, static_cast<int>(clip));
            // Read after SetAnim because each clip has its own length. The 24 frames below then
            // add up to one pass: a clip of 2.4 seconds advances 0.1 a frame.
            const float length = m.myAnimationManager->targetModelAnimator->status(0).length;
            float lowest = std::numeric_limits<float>::max();
            for (int s = 0; s < 24; ++s) {
                harness.frame(length / 24.0f);
                lowest = std::min(lowest, lowestSkin(object));
            }
            const std::string what = object.name() + " " + group.categoryName + " " + group.myChildrenPose[clip]->animName;
            // The minimum covers the whole loop, so the two limits ask different things: no
            // sampled frame may reach down to -0.03, while one frame under 0.04 is enough to count
            // as touching. A jump that leaves the floor for part of the clip still passes.
            EXPECT_GT(lowest, -0.03f) << what << ": a foot goes through the floor";
            EXPECT_LT(lowest, 0.04f) << what << ": no foot touches the floor";
        }
    }
};

TEST_F(ClipFeetTest, FiguresOfTwoSizesKeepTheirFeetOnTheFloor) {
    gestoMainManager& m = open();
    for (int type : {1, 4}) {
        gestoModelController& figure = addFigure(m, type);
        m.SetSelectModel(figure.uniqueID, false, true);
        m.OnClickOpenAnimationPopup();
        // Categories 0 to 2 are played on the human figures; the horse test uses 3.
        for (int category = 0; category < 3; ++category) expectFeetOnTheFloor(m, figure.node(), category);
        m.CloseAnimationLayer(false);
        m.RemoveSceneObject(m.curSelectedModel);
        harness.frame();
    }
}

TEST_F(ClipFeetTest, TheHorseKeepsItsHoovesOnTheFloor) {
    gestoMainManager& m = open();
    // The pack is opened from the build folder and put among the downloaded bundles before the
    // horse is loaded, in place of a download.
    m.myDownloadedBundle[eHorsePack] = ContentBundle::open(std::string(GESTO_BUILD_PACKS_DIR) + "/" + m.GetBundleName(eHorsePack) + ".ovb");
    Ref<Node> horse = m.LoadNewHorse(1, false, false, 0);
    ASSERT_TRUE(horse);
    harness.frame();
    m.SetSelectHorse(horse->component<gestoHorseController>()->uniqueID, false, true);
    m.OnClickOpenAnimationPopup();
    expectFeetOnTheFloor(m, *horse.get(), 3);
}

}  // namespace
