// gesto_toast_message_controller.h: the passing message at the top of the screen.
//
//   toast->SetText("", text, 2.0f);   // fades in over 0.1 s, holds, fades out over 0.2 s
//
// The toast is opaque about 0.1 s after the call, starts to fade out seconds + 0.1 s after it and
// is gone 0.2 s later. Its node stays shown: an idle toast is simply transparent (panel alpha 0).
// A new call replaces whatever is showing and starts again from alpha 0. Time is the engine's
// scaled frame delta, so a paused clock holds the toast.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/ui_label.h"
#include "platform/ui_layout.h"
#include "platform/ui_panel.h"
#include "platform/ui_sprite.h"

#include <string>

class gestoToastMessageController : public plat::Component {
public:
    // Shown and hidden together with the title.
    plat::Ref<plat::ui::Sprite> spriteTitleBG;
    plat::Ref<plat::ui::Label> labelTitle;
    plat::Ref<plat::ui::Label> labelDesc;
    // Seconds after the call at which the fade-out starts; 0 while idle.
    float duration = 0.0f;
    // What fades; the panel of the toast's own node unless set before creation.
    plat::Ref<plat::ui::Panel> mainPanel;
    // Seconds since the current toast started.
    float dt = 0.0f;
    // From the call until the fade-out starts.
    bool bAlive = false;
    // The running fade (in or out); at most one runs.
    plat::RoutineHandle currentFadeRoutine;

    // Builds data/ui/toast.json under options.parent; the layout's root carries the controller.
    static plat::ui::Layout build(const plat::ui::LayoutOptions& options);

    // An empty title hides the title row.
    void SetText(const std::string& title, const std::string& desc, float seconds);

    void onCreate() override;
    void onUpdate() override;

    PLAT_FIELDS(gestoToastMessageController, spriteTitleBG, labelTitle, labelDesc, duration, mainPanel, dt, bAlive)

private:
    void startFade(float fadeTime, float direction);
    plat::Routine fade(float fadeTime, float direction);
};
