// gesto_fill_button.h: a two-state button look: its fill sprite shows while the state is on (the
// joint panel's lock button).
//
//   lockFill->SetState(figure.isJointLock(index));
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/scene.h"
#include "platform/ui_sprite.h"

class GestoFillButton : public plat::Component {
public:
    plat::Ref<plat::ui::Sprite> fillSprite;

    PLAT_FIELDS(GestoFillButton, fillSprite)

    void SetState(bool _bToggle);
};
