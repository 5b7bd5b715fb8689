// The editing scene as data: reading the layout, and what the built scene hands the manager.
#include "editor_fixture.h"

#include "platform/render_settings.h"
#include "platform/ui.h"

using namespace plat;

namespace {

// Covers the editing scene at two levels: layout text is parsed with no scene open, then the built
// scene is opened through the fixture and examined through its manager. The scene tests first call
// open(), add a figure where one is needed, and act through harness clicks, window resizes or
// direct manager calls. Results are read back from nodes, widgets and the manager's own fields. A
// resize takes effect over a frame, so positions are measured after harness.frame().
TEST(MainSceneLayout, BadLayoutsAreRefusedWithAReason) {
    struct Case {
        const char* what;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"not JSON", "{camera:", false},
        {"no lights", R"({"camera": {"fov": 40}})", false},
        {"one light", R"({"lights": [{"name": "Key"}]})", false},
        {"both lights", R"({"camera": {"fov": 40}, "lights": [{"name": "Key"}, {"name": "Back"}], "ui": "ui/x.json"})", true},
    };
    for (const Case& c : cases) {
        const auto layout = editor::parseMainSceneLayout(c.text);
        EXPECT_EQ(layout.has_value(), c.ok) << c.what;
        // Refused text leaves no layout to read, so the field checks run for the accepted case.
        // There "Key" is light 0 and "Back" light 1, which pins the order of the array.
        if (!layout) continue;
        EXPECT_FLOAT_EQ(layout->camera.fov, 40.0f);
        EXPECT_EQ(layout->lights[1].name, "Back");
        EXPECT_EQ(layout->ui, "ui/x.json");
    }
}

class MainSceneTest : public EditorTest {};

TEST_F(MainSceneTest, TheSceneHandsTheManagerItsObjects) {
    gestoMainManager& m = open();
    EXPECT_TRUE(scene::hasScene("mainscene_empty"));
    // Fatal, because the component lookups below go through these pointers.
    ASSERT_TRUE(m.lightDirection && m.lightBack && m.floorObject && m.folderManager);
    EXPECT_NE(m.lightDirection->component<Light>(), nullptr);
    EXPECT_NE(m.lightBack->component<Light>(), nullptr);
    EXPECT_NE(render::mainCamera(), nullptr);
    EXPECT_TRUE(m.groupLayer1 && m.groupLayer1->activeInTree());
    EXPECT_TRUE(m.groupLayer2 && !m.groupLayer2->activeInTree());
    EXPECT_TRUE(m.groupLayer3 && !m.groupLayer3->activeInTree());
    EXPECT_TRUE(m.popupsBG && m.popupsBG2 && m.progressObject && m.underMainMenu && m.uiGroupWorkHistory);
    EXPECT_EQ(m.prefabModelsName[1], "prefab_Model_Female_Standard");
    EXPECT_EQ(m.myModelFullPath[18], "assetbundleresources/CostumeModels1/");
    EXPECT_EQ(m.myDownloadedBundle.size(), 12u);

    ASSERT_EQ(m.propMaterials.size(), 16u);
    // Index -1 falls back to the first of the 16 materials instead of reading outside the list.
    EXPECT_EQ(m.GetPropMaterial(-1), m.propMaterials.front());
    EXPECT_EQ(propSharedMaterials().colour(3), m.propMaterials[3]);
    EXPECT_EQ(propSharedMaterials().selected(), m.material_Selected);

    m.StartLoadingIndicator();
    EXPECT_TRUE(m.progressObject->ownActive());
    m.StopLoadingIndicator();
    EXPECT_FALSE(m.progressObject->ownActive());
}

TEST_F(MainSceneTest, TheUndoAndRedoButtonsStepThroughTheHistory) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    const Vec3 before = figure.node().localPosition();
    const Vec3 after = before + Vec3(1, 0, 0);
    // The history is told about a move, it does not make it. The figure is put at x + 1 first, so
    // undo has a real offset to take back.
    figure.node().setLocalPosition(after);
    const Vec3 s{1, 1, 1};
    m.AddWork_MoveModel(figure.uniqueID, before, after, {}, {}, s, s);

    const auto undo = pixelOfWidget("ButtonUndo");
    const auto redo = pixelOfWidget("ButtonRedo");
    ASSERT_TRUE(undo && redo);
    harness.click(*undo);
    EXPECT_TRUE(sameVector(figure.node().localPosition(), before));
    harness.click(*redo);
    EXPECT_TRUE(sameVector(figure.node().localPosition(), after));
}

TEST_F(MainSceneTest, TheInterfaceFollowsAWindowResize) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    harness.click(pixelOf(figure, "Rot_Head"));
    // The slider looked for below belongs to this panel, and the search skips inactive nodes, so
    // the panel has to be open before the loop.
    ASSERT_TRUE(m.mainJointController->node().activeInTree());
    for (const Vec2i size : {Vec2i{1024, 700}, Vec2i{1600, 900}, Vec2i{1280, 720}}) {
        input::backend().resize(size.x, size.y);
        harness.frame();
        for (const char* name : {"ButtonUndo", "ButtonRedo", "ButtonAddModel", "mainBackground", "sliderWAxis"}) {
            const ui::Widget* w = nullptr;
            for (const Ref<Node>& root : scene::roots()) {
                root->forEachInSubtree(
                    [&](Node& n) {
                        if (n.name() == name) w = n.component<ui::Widget>();
                        return w ? Walk::Stop : Walk::Continue;
                    },
                    Include::ActiveOnly);
                // Walk::Stop ends the walk of one root; this ends the loop over the roots.
                if (w) break;
            }
            ASSERT_NE(w, nullptr) << name;
            const ui::RectF screen = w->canvas()->rect();
            const ui::RectF r = w->rect();
            // The far corner is drawn in by half a unit, so a widget flush with the edge passes: a
            // right edge at 100 is tested at 99.5.
            EXPECT_TRUE(screen.contains(r.min) && screen.contains(r.max - Vec2(0.5f)))
                << name << " at " << size.x << " x " << size.y;
        }
    }
    m.AddWork_MoveModel(figure.uniqueID, Vec3(0.0f), Vec3(1, 0, 0), {}, {}, Vec3(1.0f), Vec3(1.0f));
    input::backend().resize(1024, 700);
    harness.frame();
    const ui::Widget& undo = *m.uiGroupWorkHistory->children().front()->component<ui::Widget>();
    const int cursor = m.curHistoryCursor;
    // The click point is worked out after the resize, from the canvas as it now stands.
    harness.click(undo.canvas()->uiToScreen(undo.rect().centre()));
    EXPECT_EQ(m.curHistoryCursor, cursor - 1) << "the moved undo button takes the click";
}

}  // namespace
