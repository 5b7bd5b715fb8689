// The view layer, entered and left through its buttons: its sliders set the field of view, the
// fish-eye strength, the shadow distance and the fog; its shadow choice holds only while it shows;
// anti-aliasing is 4 samples once entered; the material button cycles the visible mode of every
// figure and animal, which a save keeps.
#include "object_list_fixture.h"

#include "platform/render.h"
#include "platform/render_settings.h"

#include <algorithm>

using namespace plat;

namespace {

class ViewLayerTest : public ObjectListTest {
protected:
    void enter() {
        ASSERT_TRUE(clickWidget(buttonNamed(m->groupLayer1.get(), "ButtonViewMode")));
        ASSERT_TRUE(m->groupLayer2->activeInTree());
        ASSERT_FALSE(m->groupLayer1->activeInTree());
        harness.frames(4);  // the settings panel slides open
    }
    void leave() {
        ASSERT_TRUE(clickWidget(buttonNamed(m->groupLayer2.get(), "ButtonCloseViewMode")));
        ASSERT_TRUE(m->groupLayer1->activeInTree());
    }
    // Drags a slider's thumb to a fraction of its track.
    void slideTo(const Ref<GestoOptionSliderController>& option, float fraction) {
        const ui::Slider& s = *option->slider.get();
        const ui::RectF r = s.rect();
        // Within the track: its right edge itself lies outside the widget.
        const float x = r.min.x + std::clamp(fraction, 0.01f, 0.99f) * r.size().x;
        const Vec2 to(x, r.centre().y);
        harness.click(s.canvas()->uiToScreen(to));
    }
    void clickNamed(const std::string& name) { ASSERT_TRUE(clickWidget(buttonNamed(m->groupLayer2.get(), name))) << name; }
};

TEST_F(ViewLayerTest, EnteringSetsUpTheSlidersAndLeavingRestoresTheStoredShadows) {
    m->myOptionData.bHasShadow = false;
    m->myOptionData.AAStep = 0;
    render::settings().setShadows(false);
    m->SetSelectModel(figure->uniqueID, false, true);
    enter();
    EXPECT_EQ(m->ScreenShotFlag_Layer, 1);
    EXPECT_FALSE(m->mainJointController->node().activeInTree());
    EXPECT_FALSE(m->cursorController->myCursor->activeInTree());
    EXPECT_EQ(m->curSelectedModel.get(), figure) << "the selection stays";
    EXPECT_EQ(m->sliderLayer2_FOV->labelCaption->text(), m->GetXmlString(66));
    EXPECT_NEAR(m->sliderLayer2_FOV->GetCurrentData(), render::mainCamera()->verticalFov(), 0.01f);
    EXPECT_NEAR(m->sliderLayer2_FishEYE->GetCurrentData(), 0.7f, 1e-4f);
    EXPECT_FALSE(render::settings().shadows()) << "shadows off in the settings stay off on the first entry";

    clickNamed("ToggleShadow");
    EXPECT_TRUE(render::settings().shadows());
    EXPECT_TRUE(m->isInstantOption_Shadow);
    EXPECT_FALSE(m->myOptionData.bHasShadow) << "the view layer's choice is not stored";
    leave();
    EXPECT_FALSE(render::settings().shadows());
    EXPECT_EQ(render::settings().antiAliasing(), 4);
    EXPECT_EQ(m->ScreenShotFlag_Layer, 0);
    EXPECT_TRUE(m->cursorController->myCursor->activeInTree()) << "the figure's ground mark comes back";
    enter();
    EXPECT_TRUE(render::settings().shadows()) << "the choice holds between entries";
}

TEST_F(ViewLayerTest, TheSlidersAndResetsSetTheViewAndItsSettings) {
    enter();
    slideTo(m->sliderLayer2_FOV, 1.0f);
    EXPECT_NEAR(m->myOptionData.FOV, 60.0f, 1.0f);
    EXPECT_NEAR(render::mainCamera()->verticalFov(), 60.0f, 1.0f);
    clickNamed("FovReset");
    EXPECT_FLOAT_EQ(m->myOptionData.FOV, 30.0f);
    EXPECT_FLOAT_EQ(render::mainCamera()->verticalFov(), 30.0f);
    EXPECT_NEAR(m->sliderLayer2_FOV->GetCurrentData(), 30.0f, 1e-3f);

    // The fog slider at 350 gives fog from 350 to 550.
    m->SetChangeSlider(3, 350.0f);
    EXPECT_FLOAT_EQ(m->myOptionData.FogStart, 350.0f);
    EXPECT_FLOAT_EQ(m->myOptionData.FogEnd, 550.0f);
    EXPECT_FLOAT_EQ(render::settings().fogStart(), 350.0f);
    EXPECT_FLOAT_EQ(render::settings().fogEnd(), 550.0f);
    clickNamed("FogReset");
    EXPECT_FLOAT_EQ(render::settings().fogStart(), 200.0f);
    EXPECT_FLOAT_EQ(render::settings().fogEnd(), 400.0f);

    slideTo(m->sliderLayer2_ShadowDist, 0.0f);
    EXPECT_NEAR(render::settings().shadowDistance(), 25.0f, 5.0f);
    EXPECT_NEAR(m->myOptionData.ShadowDistance, 25.0f, 5.0f);

    // The fish-eye strength moved while the effect is off is the one it uses when switched on.
    ASSERT_FALSE(m->isEnableFishEYEMode());
    slideTo(m->sliderLayer2_FishEYE, 0.0f);
    EXPECT_NEAR(m->GetFishEyeLensValue(), 0.3f, 0.01f);
    EXPECT_FALSE(m->FishEyeController->enabled());
    clickNamed("ToggleFishEye");
    EXPECT_TRUE(m->FishEyeController->enabled());
    EXPECT_NEAR(m->FishEyeController->strength(), 0.3f, 0.01f);
    EXPECT_TRUE(m->SpriteFishEyeToggle->enabled());
    leave();
    EXPECT_FALSE(m->FishEyeController->enabled()) << "leaving switches the effect off";
    EXPECT_NEAR(m->GetFishEyeLensValue(), 0.3f, 0.01f) << "and keeps its strength";

    // The settings are written at the next save of the settings.
    ASSERT_TRUE(m->SaveFile_Setup());
    gestoMainManager& next = restart();
    EXPECT_FLOAT_EQ(next.myOptionData.FOV, 30.0f);
    EXPECT_FLOAT_EQ(next.myOptionData.FogStart, 200.0f);
}

TEST_F(ViewLayerTest, TheMaterialButtonCyclesTheVisibleModeOfEveryFigureAndAnimal) {
    const ui::Widget* button = buttonNamed(m->groupLayer1.get(), "ButtonMaterial");
    const char* icons[] = {"Img_GestoUI_Icon_ChangeMaterial02", "Img_GestoUI_Icon_ChangeMaterial03",
                           "Img_GestoUI_Icon_ChangeMaterial04", "Img_GestoUI_Icon_ChangeMaterial01"};
    for (int press = 1; press <= 4; ++press) {
        ASSERT_TRUE(clickWidget(button));
        EXPECT_EQ(m->curModelVisibleMode, press % 4);
        EXPECT_EQ(m->materialIcon->spriteName(), icons[press - 1]);
    }
    ASSERT_TRUE(clickWidget(button));
    ASSERT_TRUE(clickWidget(button));
    EXPECT_EQ(m->curModelVisibleMode, 2);
    EXPECT_EQ(horse->curVisibleMode, 2);
    const int made = m->LoadNewDino(kDinoType, false, 0) ? m->myLoadedDinoList.back()->curVisibleMode : -1;
    EXPECT_EQ(made, 2) << "new objects take the mode";
    ASSERT_TRUE(m->SaveFile_AutoWorks());
    // A new run with the same packs on the device, then its start.
    plat::scene::destroyAll();
    plat::closePrefs();
    gestoMainManager& next = openAtStartMenu();
    rig_packs::load(harness, next, kDinoType, kVehicleType, "bare vehicle");
    pressStart(next);
    harness.frames(3);
    EXPECT_EQ(next.curModelVisibleMode, 2);
    EXPECT_EQ(next.materialIcon->spriteName(), "Img_GestoUI_Icon_ChangeMaterial03");
}

}  // namespace
