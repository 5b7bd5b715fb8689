// Props: the catalogue's models and colour tables, the selection look of both prop versions,
// colour changes, the lowest point and the snapshot.
#include "content/prop_templates.h"
#include "content/rig_templates.h"
#include "figures/gesto_prop_controller.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "rig_fixture.h"

namespace {

using plat::Color;
using plat::Vec3;

// The tint a colour-locked version 1 prop shows while it is selected.
const Color kTint{0.08235294f, 1.0f, 0.9254902f, 1.0f};

// Supplies a catalogue prop of version 2 and a helper that assembles version 1 props by hand,
// because the two versions show selection and colour in different ways.
class PropTest : public RigTest {
protected:
    gestoPropController& chair = make<gestoPropController>(content::buildProp(0, 1));

    // A version 1 prop: one renderer with its own texture and normal map.
    gestoPropController& version1(bool lockColor, bool unique) {
        // The renderer sits on a child node and is handed to the prop by reference. The two
        // textures are separate assets, so comparing them by identity can tell the main texture
        // from the normal map.
        plat::Ref<plat::Node> node = plat::Node::create("Prop");
        auto& renderer = plat::Node::create("Mesh", node)->attach<plat::Renderer>();
        renderer.setMaterialCount(1);
        renderer.setMaterialAsset(0, plat::Material::create("Own"));
        auto& prop = node->attach<gestoPropController>();
        prop.myRenderer = plat::refOf(renderer);
        prop.isLockColor = lockColor;
        prop.isUniqueProp = unique;
        prop.myTexture = plat::Texture::fromImage(plat::Image(2, 2, plat::PixelFormat::Rgb24));
        prop.myNormalTexture = plat::Texture::fromImage(plat::Image(2, 2, plat::PixelFormat::Rgb24));
        return prop;
    }

    // The shared material hooks outlive a single test. One test installs functions that refer to
    // its local variables, so they must be removed before another test could call them.
    void TearDown() override { propSharedMaterials() = {}; }
};

TEST_F(PropTest, EveryTabHasItsPropsEachWithAModelAndAColourTable) {
    // Pairs of category and number of props. Numbering starts at 1, so both 0 and one past the
    // count must be absent; category 0 runs from 1 to 14.
    const std::pair<int, int> tabs[] = {{0, 14}, {1, 7}, {2, 4}, {3, 8}, {4, 73}, {5, 25}, {6, 28}, {7, 39}};
    const content::PropCatalogue* catalogue = content::propCatalogue();
    ASSERT_NE(catalogue, nullptr);
    for (const auto& [category, count] : tabs) {
        EXPECT_FALSE(catalogue->find(category, 0)) << category;
        EXPECT_FALSE(catalogue->find(category, count + 1)) << category;
        for (int number = 1; number <= count; ++number) {
            auto tmpl = content::buildProp(category, number);
            // Stops at the first missing template, since the lines below read its root.
            ASSERT_TRUE(tmpl) << category << "/" << number;
            const auto* prop = tmpl->root().component<gestoPropController>();
            ASSERT_NE(prop, nullptr);
            EXPECT_EQ(prop->PropVersion, 2);
            EXPECT_GE(prop->myMaterialTable.size(), 6u) << category << "/" << number;
            ASSERT_TRUE(prop->myRenderer) << category << "/" << number;
            EXPECT_GT(prop->myRenderer->mesh()->triangleCount(), 0u);
        }
    }
    // The number fills a two-digit field, so prop 1 ends in 01. A number past the end of its
    // category gives an empty path.
    EXPECT_EQ(content::propPath(7, 39),
              "assets/resources/assetbundleresources/asianweapon/prefab_props_global_asianweapon_39");
    EXPECT_EQ(content::propPath(4, 1), "assetbundleresources/FantasyPack/prefab_Props_Global_Fantasy_01");
    EXPECT_EQ(content::propPath(7, 40), "");
    // Loading by path works only after the builders are registered. The prop of category 7 can be
    // built directly above, yet loading it by its path finds nothing.
    content::registerRigTemplates([](const std::string& path, content::TemplateMaker make) {
        plat::content::registerBuilder<plat::Template>(path, std::move(make));
    });
    EXPECT_TRUE(plat::content::load<plat::Template>("props/prefab_props_figure_14"));
    EXPECT_FALSE(plat::content::load<plat::Template>(content::propPath(7, 1))) << "ships in the oriental-weapon pack";
}

TEST_F(PropTest, VersionTwoSelectionSwapsInAFreshCopyOfTheHighlightMaterial) {
    chair.SetSelect(true);
    EXPECT_TRUE(chair.isSelected);
    // The colour matches the highlight but the object differs, so changes to the drawn material
    // cannot reach the prop's highlight material.
    const auto drawn = chair.myRenderer->drawnMaterial(0);
    EXPECT_EQ(drawn->color("_Color"), chair.myHighlightMaterial->color("_Color"));
    EXPECT_NE(drawn, chair.myHighlightMaterial);
    chair.SetSelect(false);
    EXPECT_EQ(chair.myRenderer->drawnMaterial(0)->color("_Color"), chair.myMaterialTable[0]->color("_Color"));
}

TEST_F(PropTest, VersionTwoColoursWrapToZeroOutsideTheTable) {
    // An index outside the table goes to 0 and is not taken modulo the size: -1 gives 0, not the
    // last colour, and the size itself gives 0 as well.
    const int size = static_cast<int>(chair.myMaterialTable.size());
    const struct {
        int asked;
        int kept;
    } cases[] = {{3, 3}, {size - 1, size - 1}, {size, 0}, {20, 0}, {-1, 0}};
    for (const auto& c : cases) {
        chair.ChangeMaterial(c.asked, false);
        EXPECT_EQ(chair.materialIndex, c.kept) << c.asked;
        EXPECT_EQ(chair.myRenderer->drawnMaterial(0)->color("_Color"), chair.myMaterialTable[c.kept]->color("_Color"));
    }
    // With false as the second argument the prop stays selected and goes on showing the highlight.
    chair.SetSelect(true);
    chair.ChangeMaterial(2, false);
    EXPECT_TRUE(chair.isSelected);
    EXPECT_EQ(chair.myRenderer->drawnMaterial(0)->color("_Color"), chair.myHighlightMaterial->color("_Color"));
    // With true the selection is dropped, and only then does colour 2 become visible.
    chair.ChangeMaterial(2, true);
    EXPECT_FALSE(chair.isSelected);
    EXPECT_EQ(chair.myRenderer->drawnMaterial(0)->color("_Color"), chair.myMaterialTable[2]->color("_Color"));
}

TEST_F(PropTest, VersionOneSharedLookKeepsTheOwnTextures) {
    auto selected = plat::Material::create("Selected");
    auto colour = plat::Material::create("Colour");
    // Starts at a value that is no valid index, so the check below shows that the colour function
    // was really called.
    int asked = -1;
    // The first function supplies the material for a colour index, the second the one for a
    // selected prop.
    propSharedMaterials() = {[&](int i) {
                                 asked = i;
                                 return colour;
                             },
                             [&] { return selected; }};
    auto& prop = version1(false, false);
    prop.SetSelect(true);
    // The material asset is now the shared one, but the slot still answers with the prop's own
    // textures, so many props can share one look.
    plat::MaterialSlot slot = prop.myRenderer->slot(0);
    EXPECT_EQ(slot.texture("_MainTex"), prop.myTexture);
    EXPECT_EQ(slot.texture("_BumpMap"), prop.myNormalTexture);
    EXPECT_EQ(prop.myRenderer->materialAsset(0), selected);
    // The index is brought to 0 before the shared function is asked, so that function never sees
    // -4. The call also ends the selection.
    prop.ChangeMaterial(-4, true);
    EXPECT_EQ(prop.materialIndex, 0);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(prop.myRenderer->materialAsset(0), colour);
    EXPECT_FALSE(prop.isSelected);
}

TEST_F(PropTest, VersionOneLockedColoursAreTinted) {
    // A locked prop is tinted through its colour value and needs no shared materials, so no
    // functions are installed here.
    auto& plain = version1(true, false);
    plain.SetSelect(true);
    EXPECT_EQ(plain.myRenderer->slot(0).color("_Color"), kTint);
    plain.SetSelect(false);
    EXPECT_EQ(plain.myRenderer->slot(0).color("_Color"), (Color{0.7764706f, 0.79607844f, 0.79607844f, 1.0f}));
    plain.ChangeMaterial(5, true);  // ignored entirely: neither index nor look
    EXPECT_EQ(plain.materialIndex, 0);

    // A unique prop takes the tint in another property and returns to its own original colour, not
    // to the fixed grey of the plain one.
    auto& unique = version1(true, true);
    unique.originalColor = {0.2f, 0.3f, 0.4f, 1.0f};
    unique.SetSelect(true);
    EXPECT_EQ(unique.myRenderer->slot(0).color("_Color4"), kTint);
    unique.SetSelect(false);
    EXPECT_EQ(unique.myRenderer->slot(0).color("_Color4"), unique.originalColor);
}

TEST_F(PropTest, FindGroundIsTheLowestPointOfTheMeshCollider) {
    chair.node().setLocalPosition({0, 2, 0});
    // With the root at height 2 the lowest point is also at about 2, so the chair's feet stand at
    // its origin.
    EXPECT_NEAR(chair.FindGround(), 2.0f, 0.01f);
    // Subtracting the measured ground of about 2 and adding 2 puts the root near height 0. The
    // turn then swings the back more than 0.8 below it.
    chair.node().setLocalPosition({0, -chair.FindGround() + 2.0f, 0});
    chair.node().setLocalEuler({180, 0, 0});  // upside down: the back is now lowest
    EXPECT_LT(chair.FindGround(), chair.node().worldPosition().y - 0.8f);
    // A prop without a mesh collider reports 0, which cannot be told apart from a prop that stands
    // at height 0.
    EXPECT_FLOAT_EQ(version1(false, false).FindGround(), 0.0f);
}

TEST_F(PropTest, SnapshotAndHandPlacement) {
    // Folder, identifier, colour and scale are given values of their own, so a field stored in the
    // wrong place would be noticed.
    chair.ParentFolderIndex = 4;
    chair.uniqueID = 9;
    chair.ChangeMaterial(3, false);
    chair.node().setLocalScale(Vec3(2.0f));
    GestoPropData record;
    chair.FillCurPose(record);
    EXPECT_EQ(record.GroupParentIndex, 4);
    EXPECT_EQ(record.uniqueID, 9);
    EXPECT_EQ(record.propColor, 3);
    EXPECT_EQ(record.propCategory, 0);
    EXPECT_EQ(record.propID, 1);
    EXPECT_EQ(record.scale, Vec3(2.0f));

    // The position, rotation and scale passed here become the values a reset returns to. The
    // identifier 5 is kept as that of the model holding the prop.
    chair.InitHandProp(5, 2, 1, {0, 0.1f, 0}, {0, 0, 90}, Vec3(0.5f), false);
    EXPECT_EQ(chair.propType, GestoPropsType::rightHand);
    EXPECT_EQ(chair.parentModelUniqueID, 5);
    chair.node().setLocalScale(Vec3(3.0f));
    chair.node().setLocalPosition({1, 1, 1});
    // The reset gives scale 0.5 and position (0, 0.1, 0): those of the hand placement, not the
    // scale of 2 the chair had before it.
    chair.ResetAll();
    EXPECT_EQ(chair.node().localScale(), Vec3(0.5f));
    EXPECT_EQ(chair.node().localPosition(), Vec3(0, 0.1f, 0));
}

TEST(PropCatalogueTest, MalformedTablesAreRefused) {
    // Each table breaks the format in its own way, among them a list at the top level, a path
    // without a number field, an undefined kind or palette, two shapes in one entry, an unknown
    // role and a category given as text.
    const char* cases[] = {
        "[]",
        R"({"categories": [{"category": 0, "path": "Props/x", "props": []}]})",
        R"({"palettes": {"p": [[1, 0, 0]]}, "categories": [{"category": 0, "path": "Props/x_{0:00}",
            "props": [{"kind": "missing", "palette": "p"}]}]})",
        R"({"palettes": {"p": [[1, 0, 0]]}, "categories": [{"category": 0, "path": "Props/x_{0:00}",
            "props": [{"shapes": [{"sphere": 1}], "palette": "none"}]}]})",
        R"({"palettes": {"p": [[1, 0, 0]]}, "categories": [{"category": 0, "path": "Props/x_{0:00}",
            "props": [{"shapes": [{"box": [1, 1, 1], "sphere": 1}], "palette": "p"}]}]})",
        R"({"palettes": {"p": [[1, 0, 0]]}, "categories": [{"category": 0, "path": "Props/x_{0:00}",
            "props": [{"shapes": [{"sphere": 1, "role": "metal"}], "palette": "p"}]}]})",
        R"({"categories": [{"category": "zero", "path": "Props/x_{0:00}", "props": []}]})",
    };
    // The text is printed on failure, because the cases have no names of their own.
    for (const char* text : cases) EXPECT_FALSE(content::parsePropCatalogue(text)) << text;
}

}  // namespace
