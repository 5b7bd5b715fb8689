// gesto_bg_maker.h: a background sprite as big as the screen (the dimmed backdrop behind the
// pickers). It takes the screen's size once it starts and again whenever the screen changes size
// (a turned device, a resized window), so no edge of the screen is left uncovered.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_sprite.h"

class GestoBGMaker : public plat::Component {
public:
    plat::Ref<plat::ui::Sprite> bgSprite;  // the own sprite when unset

    void onStart() override;
    void onUpdate() override;

    PLAT_FIELDS(GestoBGMaker, bgSprite)

private:
    void fitScreen();
};
