// gesto_ui_hand_element_conroller.h: one item of a picker grid: an icon and a selection frame.
//
//   slot->InitMainProps(pickerNode, tab, 3, "Prop_Normal_", 2);   // icon "Prop_Normal_03" of atlas 2
//
// Every initialiser stores the owner and the index, sets the dispatch type and the icon and
// switches the frame off. A click calls SelectItem (index) on the owner's component that the type
// names (the table is in the .cpp); any other type does nothing.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/ui_sprite.h"

#include <string>

class GestoUIHandElementConroller : public plat::Component {
public:
    int myIndex = 0;
    plat::Ref<plat::ui::Sprite> spriteIcon;
    plat::Ref<plat::ui::Sprite> spriteSelector;
    plat::Ref<plat::Node> parentObject;
    int myType = 0;

    // Type 3; the icon is iconName + index in two digits from the manager's atlas atlasIndex.
    void InitMainProps(plat::Ref<plat::Node> parent, int tapIndex, int index, const std::string& iconName, int atlasIndex);
    // The same with type 2 (atlas 2 when none is given).
    void InitPropElement(plat::Ref<plat::Node> parent, int tapIndex, int index, const std::string& iconName, int atlasIndex);
    void InitPropElement(plat::Ref<plat::Node> parent, int tapIndex, int index, const std::string& iconName);
    // Type 1; the icon number is index + 1; a null atlas keeps the icon's own.
    void InitModelPose(plat::Ref<plat::Node> parent, int tapIndex, int index, const std::string& iconName,
                       plat::Asset<plat::Atlas> atlas);
    // Type 5; iconName is a format string taking animName.
    void InitAnim(plat::Ref<plat::Node> parent, int tapIndex, int index, const std::string& iconName,
                  const std::string& animName);
    // Type elementType; the hand-pose icon of that index at twice its size.
    void Init(plat::Ref<plat::Node> parent, int index, int elementType);
    void SetScaleIcon(float rate);
    void SetSelect(bool bToggle);
    void OnClickThis();

    void onCreate() override;

    PLAT_FIELDS(GestoUIHandElementConroller, myIndex, spriteIcon, spriteSelector, parentObject, myType)

private:
    void setIcon(const std::string& name);
    void store(plat::Ref<plat::Node> parent, int index, int type);
};
