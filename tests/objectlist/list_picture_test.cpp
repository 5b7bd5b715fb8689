// The object list open with one object of every kind and a folder, drawn headless and kept as an
// artefact (object_list.png), with checks that the tiles show their pictures and the name panel
// its text; and the same with a folder open and its children in the sub list
// (object_list_folder.png).
#include "../support/every_kind_fixture.h"
#include "../support/picker_road.h"

#include "platform/testing/pictures.h"

using namespace plat;

namespace {

class ListPictureTest : public EditorTest {
protected:
    ListPictureTest() : EditorTest(plat::testing::Harness::Render::Gl) {}

    static Vec3 pixelAt(const Image& shot, Vec2 px) {
        const Color c = shot.pixel(static_cast<int>(px.x), static_cast<int>(px.y));
        return Vec3(c.r, c.g, c.b) * 255.0f;
    }
    // How far the drawn pixels inside a widget stray from the colour at its centre, at most.
    static float spread(const Image& shot, const ui::Widget& w, int reach) {
        const Vec2 c = picker_road::centreOf(w);
        const Vec3 first = pixelAt(shot, c);
        float most = 0.0f;
        for (int dy = -reach; dy <= reach; dy += 3)
            for (int dx = -reach; dx <= reach; dx += 3) most = std::max(most, distance(first, pixelAt(shot, c + Vec2(dx, dy))));
        return most;
    }
};

TEST_F(ListPictureTest, TheListWithEveryKind) {
    if (!harness.rendering()) GTEST_SKIP() << "no GL context";
    constexpr int kDinoType = 3, kVehicleType = 2;
    rig_packs::registerDecoder(kDinoType);
    gestoMainManager& m = open();
    rig_packs::load(harness, m, kDinoType, kVehicleType, "vehicle");
    addFigure(m, 1);
    addFigure(m, 9);
    m.LoadNewProp(1, 3, false, 0);
    m.LoadNewHorse(1, false, false, 0);
    m.LoadNewDragon(1, false, 0);
    m.LoadNewDino(kDinoType, false, 0);
    m.LoadNewVehicle(kVehicleType, false, 0);
    const int folder = m.OnCreateFolder(-1, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f), false);
    m.LoadNewProp(1, 2, false, 0);
    m.AddChild_Folder(static_cast<int>(ModelCategory::eProps), folder, m.myLoadedPropList.back()->uniqueID, false, true);
    m.LoadNewModel(4, false, 0, 0, 1);
    m.AddChild_Folder(static_cast<int>(ModelCategory::eHuman), folder, m.myLoadedModelList.back()->uniqueID, false, true);
    m.OnClickObjectList();
    GestoUISelectorController& list = *m.myModels_UISelector.get();
    list.OnClickElement(static_cast<int>(ModelCategory::eHorse), m.myLoadedHorseList[0]->uniqueID);
    harness.frames(3);
    const Image shot = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(shot, "object_list.png");
    ASSERT_EQ(list.myChildren.size(), 8u);
    for (const auto& e : list.myChildren) {
        SCOPED_TRACE(e->Category);
        EXPECT_GT(spread(shot, *e->myIcon.get(), 30), 40.0f) << "the tile shows a picture or a glyph";
    }
    EXPECT_GT(spread(shot, *list.labelSelectModelName.get(), 60), 40.0f) << "the name is drawn";

    list.OnClickElement(static_cast<int>(ModelCategory::eFolders), folder);
    harness.frames(3);
    const Image open = plat::testing::drawFrame(harness);
    plat::testing::keepArtifact(open, "object_list_folder.png");
    ASSERT_EQ(list.myChildrenSub.size(), 2u);
    for (const auto& e : list.myChildrenSub) EXPECT_GT(spread(open, *e->myIcon.get(), 30), 40.0f);
}

}  // namespace
