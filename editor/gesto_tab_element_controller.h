// gesto_tab_element_controller.h: one entry of the object list, keyed by (ModelCategory, unique
// id). Its own sprite shows the focused or unfocused look of its kind; the portrait over it shows
// the picture of the object's type that the pickers use (none for folders). A click reports to the
// list; a second click within kDoubleClickSeconds reports a double click as well.
//
// Made from the "PrefabUI_ObjectListElement" template by the list (editor/object_list_scene.h).
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_button.h"
#include "platform/ui_label.h"
#include "platform/ui_sprite.h"

class GestoUISelectorController;

class gestoTabElementController : public plat::Component {
public:
    static constexpr double kDoubleClickSeconds = 0.4;

    plat::Ref<GestoUISelectorController> myParent;
    plat::Ref<plat::ui::Button> myIcon;
    int Category = -1;
    int myModelType = 0;
    int uniqueID = 0;
    bool isFocused = false;
    plat::Ref<plat::ui::Sprite> toggleOnOffSprite;
    bool isChecked = false;
    plat::Ref<plat::ui::Label> labelNumber;
    plat::Ref<plat::ui::Sprite> spritePortrait;

    void Init(plat::Ref<GestoUISelectorController> _parent, int _category, int _type, int _uniqueID);
    void SetFocus(bool bOn);
    void OnClickThis();
    void OnDoubleClick();
    void OnClickCheck();
    void SetFocusModel();
    void SetFocusProps();
    void SetFocusHorse();
    void SetFocusDragon();
    void SetFocusVehicle();
    void SetFocusDino();
    void SetFocusFolder();

    void onCreate() override;

    PLAT_FIELDS(gestoTabElementController, myParent, myIcon, Category, myModelType, uniqueID, isFocused,
                toggleOnOffSprite, isChecked, labelNumber, spritePortrait)

private:
    void ShowLook(const std::string& sprite);
    void OnButtonClick();

    double lastClickAt_ = -1.0;
};
