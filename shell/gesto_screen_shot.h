// gesto_screen_shot.h: a square capture of the view kept as PNG bytes, shown in a texture widget,
// stored under one preference key and read back into a second widget; and whole-screen captures
// handed to the share sheet or the Twitter share view.
//
//   shot.Screenshot();   // at the end of this frame: the centred square, scaled to texW x texH
//   shot.Save();         // the bytes under "tempslot" (nothing before a capture)
//   shot.Load();         // the stored picture into loadTexture (nothing when none is stored)
//   shot.NativeShare();  // at the end of this frame: the whole screen with text 133
//
// Every operation starts a routine that acts at the end of the frame, once the frame is drawn.
#pragma once

#include "platform/bytes.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/ui_texture_widget.h"

#include <optional>

class GestoScreenShot : public plat::Component {
public:
    static constexpr const char* kStoreKey = "tempslot";

    plat::Ref<plat::ui::TextureWidget> texture;
    plat::Ref<plat::ui::TextureWidget> loadTexture;
    std::optional<plat::Bytes> screenshotArray;
    int texW = 200;
    int texH = 200;

    void Screenshot();
    void Save();
    void Load();
    void TwitterShare();
    void NativeShare();

    PLAT_FIELDS(GestoScreenShot, texture, loadTexture, screenshotArray, texW, texH)

private:
    plat::Routine Snapshot();
    plat::Routine SavePref();
    plat::Routine LoadPref();
    plat::Routine PostTwitterScreenshot();
    plat::Routine PostScreenshot();
};
