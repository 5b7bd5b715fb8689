// The toast on a fake clock: fade-in, hold, fade-out, the title row, and a new toast cutting in.
#include "content/ui_sprites.h"
#include "platform/testing/harness.h"
#include "platform/ui.h"
#include "shell/gesto_toast_message_controller.h"

#include <gtest/gtest.h>

namespace {

using plat::Ref;

// Seconds per frame. The 0.1 s fade-in takes two such steps and the 0.2 s fade-out four, so the
// expected times fall on frame ends.
constexpr double kDelta = 0.05;

// Builds the toast on a canvas and drives it with fixed frame times, so no test depends on the
// real clock.
class Toast : public ::testing::Test {
protected:
    void SetUp() override {
        h.frame(kDelta);
        plat::ui::LayoutOptions options;
        options.parent = plat::ui::createCanvas("Canvas");
        options.atlas = content::uiAtlas();
        layout = gestoToastMessageController::build(options);
        for (const std::string& p : layout.problems()) ADD_FAILURE() << p;
        ASSERT_TRUE(layout.ok());
        toast = layout.root()->component<gestoToastMessageController>();
        h.frame(kDelta);
    }
    float alpha() const { return toast->mainPanel->alpha(); }
    bool shown(const char* name) const { return layout.find(name)->ownActive(); }

    plat::testing::Harness h;
    plat::ui::Layout layout;
    gestoToastMessageController* toast = nullptr;
};

TEST_F(Toast, FadesInHoldsAndFadesOutOnTime) {
    // The same toast is used for the three durations, so each later round also shows that the
    // toast starts cleanly after an earlier one has ended.
    for (float seconds : {0.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(seconds);
        toast->SetText("", "Saved", seconds);
        // The value -1 means not seen yet; each time is recorded once, at the first frame where
        // its condition holds.
        double t = 0.0, opaqueAt = -1.0, fadeOutAt = -1.0, goneAt = -1.0;
        // The extra second ends the loop if the toast never fades; goneAt then stays -1 and the
        // checks below fail instead of hanging.
        while (goneAt < 0.0 && t < seconds + 1.0) {
            h.frame(kDelta);
            t += kDelta;
            if (opaqueAt < 0.0 && alpha() == 1.0f) opaqueAt = t;
            if (fadeOutAt < 0.0 && !toast->bAlive) fadeOutAt = t;
            if (fadeOutAt >= 0.0 && alpha() == 0.0f) goneAt = t;
            if (toast->bAlive && opaqueAt >= 0.0) {
                ASSERT_EQ(alpha(), 1.0f) << "held opaque at " << t;
            }
        }
        EXPECT_GT(opaqueAt, 0.0);
        EXPECT_LE(opaqueAt, 0.1 + 1e-6);
        // The hold starts after the fade-in: for 2 s the fade-out has to begin between 2.1 s and
        // 2.15 s, one frame being the allowed delay.
        EXPECT_GE(fadeOutAt, seconds + 0.1 - 1e-4);
        EXPECT_LE(fadeOutAt, seconds + 0.1 + kDelta + 1e-4);
        // The frame in which bAlive falls already takes the first of four fade steps, so three
        // remain: 0.2 - 0.05 = 0.15 s.
        EXPECT_NEAR(goneAt - fadeOutAt, 0.2 - kDelta, 1e-4) << "0.2 s of fade, its first step at once";
        EXPECT_EQ(toast->duration, 0.0f);
        EXPECT_EQ(toast->dt, 0.0f);
        h.frames(5, kDelta);
        EXPECT_EQ(alpha(), 0.0f) << "an idle toast stays transparent";
        EXPECT_TRUE(layout.root()->ownActive()) << "and shown";
    }
}

TEST_F(Toast, TitleRowOnlyWithATitle) {
    toast->SetText("", "No model is selected.", 2.0f);
    EXPECT_FALSE(shown("Title"));
    EXPECT_FALSE(shown("TitleBG"));
    EXPECT_EQ(toast->labelDesc->text(), "No model is selected.");
    // Set while the untitled toast is still up, so the title row hidden above has to come back.
    toast->SetText("Screenshot", "Saved to Pictures.", 2.0f);
    EXPECT_TRUE(shown("Title"));
    EXPECT_TRUE(shown("TitleBG"));
    EXPECT_EQ(toast->labelTitle->text(), "Screenshot");
    EXPECT_EQ(toast->labelDesc->text(), "Saved to Pictures.");
}

TEST_F(Toast, NewToastDuringTheFadeOutStartsOverFromTransparent) {
    // With no hold time the toast soon leaves bAlive; one more frame after that puts it in the
    // middle of the fade-out.
    toast->SetText("", "first", 0.0f);
    while (toast->bAlive) h.frame(kDelta);
    h.frame(kDelta);
    ASSERT_GT(alpha(), 0.0f);
    ASSERT_LT(alpha(), 1.0f);
    toast->SetText("", "second", 2.0f);
    // No frame has run since SetText, so the first step is part of that call: 0.05 / 0.1 = 0.5.
    EXPECT_FLOAT_EQ(alpha(), float(kDelta / 0.1)) << "from 0, the fade-in's first step taken at once";
    h.frame(kDelta);
    EXPECT_EQ(alpha(), 1.0f);
    // These 20 frames are 1 s: longer than what was left of the old fade-out, shorter than the 2 s
    // hold of the new toast.
    h.frames(20, kDelta);
    EXPECT_EQ(alpha(), 1.0f) << "the old fade-out was stopped";
    EXPECT_TRUE(toast->bAlive);
    EXPECT_EQ(toast->labelDesc->text(), "second");
}

}  // namespace
