/*
 * Routes a click on a tab, slot or pose pack to the popup or editor that owns the widget. Three
 * constant tables, one per kind of widget, map a type number to a call, and one shared lookup
 * finds the row and runs it. Rows look up their component on the owner at click time, so the
 * tables hold no pointers into the scene.
 */
#include "pickers/picker_dispatch.h"

#include "pickers/gesto_color_pick_popup.h"
#include "pickers/gesto_hand_pose_and_prop_popup_manager.h"
#include "pickers/gesto_head_prop_popup_manager.h"
#include "pickers/gesto_shoe_prop_popup_manager.h"
#include "pickers/gesto_animation_preset_popup.h"
#include "pickers/gesto_load_model_popup_controller.h"
#include "pickers/gesto_main_prop_popup_manager.h"
#include "pickers/gesto_model_preset_load_popup_manager.h"
#include "pickers/gesto_preset_load_popup_manager.h"
#include "pickers/gesto_shoulder_preset_popup_manager.h"
#include "posing/dragon_foot_edit_manager.h"
#include "posing/gesto_finger_edit_manager.h"
#include "posing/gesto_wing_edit_manager.h"

#include <functional>
#include <map>

namespace pickers {
namespace {

using Call = std::function<void(plat::Node&, int)>;

// `Owner` is named explicitly in each row, which lets the row's generic lambda convert to a plain
// function pointer. A lambda with captures would not convert.
template <class Owner>
Call on(void (*call)(Owner&, int)) {
    return [call](plat::Node& owner, int index) {
        // An owner without the component swallows the click: tab type 8 sent to an object with no
        // GestoWingEditManager calls nothing.
        if (Owner* c = owner.component<Owner>()) call(*c, index);
    };
}

const std::map<int, Call>& tabTable() {
    // Types 8 and 9 reach the same component through different handlers, and type 2 passes a fixed
    // 0 as the second argument.
    static const std::map<int, Call> table = {
        {1, on<gestoHeadPropPopupManager>([](auto& p, int i) { p.onClickTap(i); })},
        {0, on<gestoModelPresetLoadPopupManager>([](auto& p, int i) { p.onClickTap(i); })},
        {2, on<GestoMainPropPopupManager>([](auto& p, int i) { p.SelectTap(i, 0); })},
        {3, on<GestoAnimationPresetPopup>([](auto& p, int i) { p.onClickTap(i); })},
        {4, on<GestoHandPoseAndPropPopupManager>([](auto& p, int i) { p.onClickTap(i); })},
        {5, on<GestoColorPickPopup>([](auto& p, int i) { p.OnClickTap(i); })},
        {6, on<GestoFingerEditManager>([](auto& p, int i) { p.OnClickTap(i); })},
        {7, on<gestoLoadModelPopupController>([](auto& p, int i) { p.OnClickTap(i); })},
        {8, on<GestoWingEditManager>([](auto& p, int i) { p.OnClickTapGroup(i); })},
        {9, on<GestoWingEditManager>([](auto& p, int i) { p.OnClickTapJoint(i); })},
        {10, on<DragonFootEditManager>([](auto& p, int i) { p.OnClickToeGroup(i); })},
    };
    return table;
}

const std::map<int, Call>& slotTable() {
    // Slot numbers are separate from tab numbers: 1 is the pose-preset picker here but the
    // head-prop picker in the tab table.
    static const std::map<int, Call> table = {
        {0, on<gestoPresetLoadPopupManager>([](auto& p, int i) { p.SelectItem(i); })},
        {1, on<gestoModelPresetLoadPopupManager>([](auto& p, int i) { p.SelectItem(i); })},
        {2, on<gestoHeadPropPopupManager>([](auto& p, int i) { p.SelectItem(i); })},
        {3, on<GestoMainPropPopupManager>([](auto& p, int i) { p.SelectItem(i); })},
        {4, on<GestoHandPoseAndPropPopupManager>([](auto& p, int i) { p.SelectItem(i); })},
        {5, on<GestoAnimationPresetPopup>([](auto& p, int i) { p.SelectItem(i); })},
        {6, on<gestoShoePropPopupManager>([](auto& p, int i) { p.SelectItem(i); })},
        {7, on<GestoShoulderPresetPopupManager>([](auto& p, int i) { p.SelectItem(i); })},
    };
    return table;
}

// The dragon's one pack button (type 4) does nothing.
const std::map<int, Call>& posePackTable() {
    // Types 1 and 3 end in the same call, and the handler receives only the index, not the type.
    static const std::map<int, Call> table = {
        {1, on<gestoModelPresetLoadPopupManager>([](auto& p, int i) { p.OnClickCategory(i); })},
        {2, on<GestoAnimationPresetPopup>([](auto& p, int i) { p.onClickTap(i); })},
        {3, on<gestoModelPresetLoadPopupManager>([](auto& p, int i) { p.OnClickCategory(i); })},
    };
    return table;
}

void dispatch(const std::map<int, Call>& table, plat::Node& owner, int type, int index) {
    // `find` leaves the shared table unchanged for an unknown type; `operator[]` would need a
    // mutable map and would insert an empty call.
    const auto row = table.find(type);
    if (row != table.end()) row->second(owner, index);
}

}  // namespace

void DispatchTab(plat::Node& owner, int type, int index) { dispatch(tabTable(), owner, type, index); }
void DispatchSlot(plat::Node& owner, int type, int index) { dispatch(slotTable(), owner, type, index); }
void DispatchPosePack(plat::Node& owner, int type, int index) { dispatch(posePackTable(), owner, type, index); }

}  // namespace pickers
