/*
 * Checks how a material answers for declared, undeclared and custom property names, and how
 * MaterialSlots keeps writes away from the shared asset. A slot draws the asset it was given until
 * the first write, which gives that slot its own instance. The last test covers the rounding of
 * the anti-aliasing setting.
 */
#include "platform/material.h"
#include "platform/render_settings.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Material, DeclaredDefaultsAndUndeclaredNames) {
    auto m = Material::create();
    EXPECT_EQ(m->color("_Color"), (Color{1, 1, 1, 1}));
    EXPECT_GT(m->number("_RimPower"), 0.0f);
    EXPECT_EQ(m->color("_Unknown"), (Color{0, 0, 0, 0}));
    EXPECT_EQ(m->number("_color"), 0.0f);  // names are case-sensitive
    m->set("_Custom", 2.5f);
    EXPECT_EQ(m->number("_Custom"), 2.5f);
    EXPECT_EQ(m->texture("_MainTex"), nullptr);
}

TEST(Material, WriteThroughOneSlotLeavesTheSharedAssetAndOthers) {
    auto shared = Material::create();
    shared->set("_Color", Color{0.5f, 0.5f, 0.5f, 1});
    MaterialSlots a, b;
    a.setAsset(0, shared);
    b.setAsset(0, shared);
    a.slot(0).set("_Color", Color{1, 0, 0, 1});
    EXPECT_EQ(a.slot(0).color("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b.slot(0).color("_Color"), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(shared->color("_Color"), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_NE(a.drawn(0), shared);
    // b's slot has been read by now but not written, and it still draws the asset itself: reading
    // makes no instance.
    EXPECT_EQ(b.drawn(0), shared);

    // A new asset drops the instance, and the first write after it instances again.
    auto other = Material::create();
    a.setAsset(0, other);
    EXPECT_EQ(a.drawn(0), other);
    a.slot(0).set("_RimPower", 7.0f);
    // Compared with a new material, so the test does not depend on the default's actual number.
    EXPECT_EQ(other->number("_RimPower"), Material::create()->number("_RimPower"));
    EXPECT_EQ(a.slot(0).number("_RimPower"), 7.0f);

    // A copied set of slots owns its own instances.
    MaterialSlots c = a;
    c.slot(0).set("_RimPower", 1.0f);
    EXPECT_EQ(a.slot(0).number("_RimPower"), 7.0f);
}

TEST(RenderSettings, AntiAliasingRoundsDown) {
    render::Settings s;
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {64, 8}};
    // The results are 0, 2, 4 or 8: 7 drops to 4, 64 is held at 8 and negative input gives 0.
    for (auto [in, out] : cases) {
        s.setAntiAliasing(in);
        EXPECT_EQ(s.antiAliasing(), out) << in;
    }
}
