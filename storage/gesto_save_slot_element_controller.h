// gesto_save_slot_element_controller.h: one slot of the project save/load popup.
//
// It shows the slot's thumbnail at 90 x 90, or the no-data label for an empty slot, or the
// placeholder picture for a slot that holds a project whose thumbnail is missing or damaged. A
// click on it asks the popup on myParent to select its slot. Its slot number is its own, given
// when the popup is built.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/ui_label.h"
#include "platform/ui_sprite.h"
#include "platform/ui_texture_widget.h"

#include <string>

class gestoSaveSlotElementController : public plat::Component {
public:
    static constexpr int kShownSide = 90;

    plat::Ref<plat::Node> myParent;
    int slotID = -1;
    plat::Ref<plat::ui::Label> labelNodata;
    plat::Ref<plat::ui::TextureWidget> myThumbnail;
    plat::Ref<plat::ui::Sprite> spriteSelector;
    plat::Ref<plat::ui::Sprite> spriteTempScreenShot;
    bool bHasSaveFile = false;
    std::string myDesc;

    // Hides the selection marker and reads the slot's summary; true when a new thumbnail shows.
    bool Init(plat::Ref<plat::Node> parent, int slot);
    // The summary from the preference store. A slot that still holds a project and already shows
    // a thumbnail is read no further unless forcedRefresh.
    bool LoadFile_ProjectData_Thumnail_Version1(bool forcedRefresh);
    bool LoadFile_ProjectData_Thumbnail(bool forcedRefresh);
    // The summary from the slot's project record file.
    bool LoadFile_ProjectData_Thumnail_Version2(bool forcedRefresh);
    void SelectThis(bool bOnOff);
    void Refresh();
    void OnClickSelected();
    bool isSaveData() const { return bHasSaveFile; }

    PLAT_FIELDS(gestoSaveSlotElementController, myParent, slotID, labelNodata, myThumbnail, spriteSelector,
                spriteTempScreenShot, bHasSaveFile, myDesc)

private:
    void showEmpty();
    // Shows the decoded picture (none: the placeholder); true when a picture shows.
    bool showPicture(const plat::Image* picture);
};
