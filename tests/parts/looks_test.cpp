/*
 * Recolours bodies, costumes and weapons, switches the visibility modes and toggles extra
 * equipment. Colours are read back from renderer slots and compared with the packaged material
 * tables, so the tests follow the shipped data instead of fixed colours. On a costumed body, slot
 * 0 is the skin and the later slots belong to the costume. Several tests rely on what an earlier
 * call left behind, so the order of calls inside them matters.
 */
#include "parts_fixture.h"

#include "content/figure_parts.h"
#include "platform/image.h"
#include "platform/texture.h"

#include <span>

namespace {

class LooksTest : public PartsTest {
protected:
    // Table first, then the colour index inside it. Neither is range-checked here.
    static plat::Asset<plat::Material> packaged(int table, int index) {
        return content::partMaterials()->packaged[table][index];
    }
    // Builds a one-pixel texture. Each call makes a separate asset, which lets a test tell which
    // one is drawn.
    static plat::Asset<plat::Texture> texture(plat::Color c) {
        plat::Image image(1, 1, plat::PixelFormat::Rgba32);
        image.setPixels(std::span<const plat::Color>(&c, 1));
        return plat::Texture::fromImage(image);
    }
    static plat::SkinnedRenderer& body(gestoModelController& rig) { return *rig.bodyRenderer.get(); }
};

TEST_F(LooksTest, BodyColourOnlyOnFiguresWithEyeControl) {
    gestoModelController& plain = make(0);
    plain.SetMaterial(3);
    EXPECT_EQ(plain.materialIndex, 3);
    EXPECT_EQ(colourOf(body(plain), "_Color"), content::partMaterials()->skin[3]->color("_Color"));

    gestoModelController& fixed = make(0);
    fixed.isAvaliable_EyeControl = false;
    const plat::Color before = colourOf(body(fixed), "_Color");
    fixed.SetMaterial(3);
    // -1 means that no body colour was ever set; the refused call must not store its index either.
    EXPECT_EQ(fixed.materialIndex, -1);
    EXPECT_EQ(colourOf(body(fixed), "_Color"), before);

    plain.SetMaterial(99);  // no such skin: nothing changes
    EXPECT_EQ(plain.materialIndex, 3);
}

TEST_F(LooksTest, CostumeSkinTurnsGreyAtColourZero) {
    gestoModelController& rig = make(18);
    ASSERT_TRUE(rig.isCostumeModel);
    rig.SetMaterial(0);
    EXPECT_EQ(body(rig).slot(0).number("_MainTexGray"), 1.0f);
    // Colour 0 raises the grey flag. Going on to colour 1 shows that the flag is lowered again and
    // does not stay over the new colour.
    rig.SetMaterial(1);
    EXPECT_EQ(body(rig).slot(0).number("_MainTexGray"), 0.0f);
    EXPECT_EQ(colourOf(body(rig), "_Color"), content::partMaterials()->skin[1]->color("_Color"));
}

TEST_F(LooksTest, CostumeColourSchemes) {
    gestoModelController& rig = make(18);  // scheme 2, family 2: main table 9, suit table 10
    rig.SetMaterialCostume(2);
    EXPECT_EQ(rig.costumeMaterialIndex, 2);
    // Slot 1 of the body takes the main table and the separate suit renderer the other one, both
    // at the same index: 2 reads packaged[9][2] and packaged[10][2].
    EXPECT_EQ(colourOf(body(rig), "_Color2", 1), packaged(9, 2)->color("_Color2"));
    EXPECT_EQ(colourOf(*rig.suitRenderer.get(), "_Color"), packaged(10, 2)->color("_Color"));

    const plat::Color kept = colourOf(body(rig), "_Color", 1);
    rig.SetMaterialCostume(-1);  // only the index
    EXPECT_EQ(rig.costumeMaterialIndex, -1);
    EXPECT_EQ(colourOf(body(rig), "_Color", 1), kept);

    // The scheme is changed on the same figure on purpose: "_Color2" must still show row 2 of
    // table 9 from the earlier call, which proves that scheme 6 writes one property only.
    rig.costumMaterialType = 6;  // only "_Color" from table 16
    rig.SetMaterialCostume(1);
    EXPECT_EQ(colourOf(body(rig), "_Color", 1), packaged(16, 1)->color("_Color"));
    EXPECT_EQ(colourOf(body(rig), "_Color2", 1), packaged(9, 2)->color("_Color2"));
}

TEST_F(LooksTest, ArmourColourRecoloursTheWeapons) {
    gestoModelController& rig = make(22);
    rig.isCostumeModel = true;
    // Stops the test if the weapon is absent, since element 0 is read below.
    ASSERT_EQ(rig.SubEquipRenderer.size(), 1u);
    rig.SetMaterialCostume(1);
    // The tables do not follow the slot order: slot 1 uses table 14, slot 2 table 13 and the
    // weapon table 15.
    EXPECT_EQ(colourOf(body(rig), "_Color", 1), packaged(14, 1)->color("_Color"));
    EXPECT_EQ(colourOf(body(rig), "_Color", 2), packaged(13, 1)->color("_Color"));
    EXPECT_EQ(colourOf(*rig.SubEquipRenderer[0].get(), "_Color"), packaged(15, 1)->color("_Color"));
}

TEST_F(LooksTest, VisibilityModesSwitchTextureAndBoxBody) {
    gestoModelController& rig = make(0);
    rig.myBodyTexture = texture({1, 1, 1, 1});
    rig.myBodyTextureWire = texture({0, 0, 0, 1});
    struct Case {
        int mode;
        bool wire, box;
    } cases[] = {{2, false, true}, {1, true, false}, {3, true, true}, {0, false, false}};
    // The mode acts as two switches, 1 for the wire texture and 2 for the box body, so 3 turns on
    // both. Mode 0 comes last to show that both go off again.
    for (const Case& c : cases) {
        rig.ChangeVisibleMode(c.mode);
        EXPECT_EQ(body(rig).drawnMaterial()->texture("_MainTex"), c.wire ? rig.myBodyTextureWire : rig.myBodyTexture)
            << c.mode;
        EXPECT_EQ(rig.bodyRendererBox->node().ownActive(), c.box) << c.mode;
    }
    gestoModelController& fixed = make(0);
    fixed.isAvaliable_EyeControl = false;
    // The box body still switches on a figure without eye control, although its body colour is
    // locked.
    fixed.ChangeVisibleMode(2);
    EXPECT_TRUE(fixed.bodyRendererBox->node().ownActive());
}

TEST_F(LooksTest, ThreeStepEquipmentGoesOneZeroTwo) {
    gestoModelController& rig = make(19);
    ASSERT_TRUE(rig.is3StepExtendEquips());
    ASSERT_EQ(rig.ExtendEquips.size(), 2u);
    struct Step {
        int step;
        bool first, second;
    } steps[] = {{1, false, true}, {0, false, false}, {2, true, true}};
    // Each toggle moves on from the state left by the one before, so the steps cannot be
    // reordered. The returned step equals the number of pieces shown: 1 shows only the second, 0
    // neither and 2 both.
    for (const Step& s : steps) {
        EXPECT_EQ(rig.toggle3StepExtendEquips(0), s.step);
        EXPECT_EQ(rig.ExtendEquips[0]->ownActive(), s.first) << s.step;
        EXPECT_EQ(rig.ExtendEquips[1]->ownActive(), s.second) << s.step;
    }
}

TEST_F(LooksTest, TwoStepEquipmentAndTheVisorJoint) {
    gestoModelController& rig = make(20);
    ASSERT_TRUE(rig.isExtendEquips());
    EXPECT_TRUE(rig.isExtendEquipsOn());
    rig.toggleExtendEquips(false);
    EXPECT_FALSE(rig.isExtendEquipsOn());
    EXPECT_FALSE(make(0).isExtendEquips());

    gestoModelController& armour = make(22);
    ASSERT_TRUE(armour.ExtendJoint);
    armour.SetExtendJoint(false);
    // Off tilts the joint to 72 degrees about x and on brings it back to zero. Off is tried first
    // so that the return to zero is a real change.
    expectNear(armour.ExtendJoint->localEuler(), {72.0f, 0.0f, 0.0f});
    armour.SetExtendJoint(true);
    expectNear(armour.ExtendJoint->localEuler(), plat::Vec3(0.0f));
}

}  // namespace
