// gesto_color_pick_popup.h: the colour picker. The scene holds four: myColorPopup_skin (figures
// with eye control: ten tabs, body to costume), myColorPopup_CompleteModel (the two hand-prop tabs),
// myColorPopup_Animal (horse, dragon, vehicle, dinosaur) and myColorPopup_prop (free props). The
// opener picks the type; each tab builds its swatches, each swatch click is one colour command of
// the manager (one undo step when the colour changed). The swatch of the target's current colour
// is marked when the swatches are built and after every click.
//
//   popup->OpenPopup(1, -1, 0);   // a figure with eye control, on its body tab
//
// Escape closes it, and so does C, from the frame after the opening on.
#pragma once

#include "pickers/gesto_color_pick.h"
#include "pickers/gesto_picker_base.h"

#include "platform/math.h"

#include <vector>

class GestoColorPickPopup : public GestoPickerBase {
public:
    static constexpr const char* kSwatchTemplate = "PrefabUI_ColorPickButton";

    plat::Ref<plat::ui::Grid> pickerGrid;
    std::vector<plat::Ref<GestoTapElementController>> tapList;
    std::vector<plat::Ref<GestoColorPick>> colorPicks;
    std::vector<plat::Color> eyeColors;
    std::vector<plat::Color> shoeColors;
    std::vector<plat::Color> costumeColors;
    int selectedTapIndex = -1;
    int popupType = -1;
    bool bFirstTick = true;

    // prevSelectedColor is not used: the target's own colour is marked.
    void OpenPopup(int type, int prevSelectedColor, int selectedTapIndex);
    void OnClickTap(int index);
    void ColorPick(int type, int id);
    void ClosePopup();
    void AcceptCurrentColor() {}

    // Swatches of a type and tab (type 1 tab 9 and type 2 read the selected figure or prop).
    int SwatchCount(int type, int tab) const;
    plat::Color SwatchColor(int type, int tab, int index) const;
    // The selected object's colour index for a type and tab; -1 when there is none.
    int CurrentColor(int type, int tab) const;

    void ClosePicker() override { ClosePopup(); }
    void onUpdate() override;

    PLAT_FIELDS(GestoColorPickPopup, TapGrid, myTapList, isRefresh, reserveRefresh, pickerGrid, tapList, colorPicks,
                eyeColors, shoeColors, costumeColors, selectedTapIndex, popupType, bFirstTick)

protected:
    plat::ui::Grid* slotGrid() const override { return pickerGrid.get(); }
    plat::ui::ScrollView* slotScroll() const override { return nullptr; }

private:
    void InitTabs(const std::vector<int>& captions, bool lastOnlyForCostume);
    void MarkSwatch(int id);
};
