/*
 * Steps an option through its positions and shows the text of the current one. Init fills the
 * state and draws it without telling the parent; an accepted click advances the index, redraws and
 * then reports the new index.
 */
#include "shell/gesto_option_toggle_controller.h"

#include "platform/scene.h"

PLAT_COMPONENT(GestoOptionToggleController, "GestoOptionToggleController");

void GestoOptionToggleController::Init(plat::Ref<plat::Component> parent, int id, const std::string&, int count, int current,
                                       std::vector<std::string> elements, bool locked) {
    myElementStrList = std::move(elements);
    myParent = std::move(parent);
    myID = id;
    curElement = current;
    maxElement = count;
    ShowElement();
    isInit = true;
    bLockOption = locked;
}

void GestoOptionToggleController::OnClickThis() {
    if (!isInit || maxElement <= 1 || bLockOption) return;
    // With three elements the index runs 0, 1, 2 and then 0 again.
    curElement = curElement + 1 >= maxElement ? 0 : curElement + 1;
    ShowElement();
    if (auto* receiver = dynamic_cast<GestoOptionToggleReceiver*>(myParent.get())) receiver->SetChangeOption_Toggle(myID, curElement);
}

void GestoOptionToggleController::ShowElement() {
    plat::ui::Label* label = labelText.get();
    if (!label) return;
    // Tested against the list itself, not maxElement, so a count larger than the list gives empty
    // texts instead of a read past its end.
    const bool known = curElement >= 0 && curElement < static_cast<int>(myElementStrList.size());
    label->setText(known ? myElementStrList[static_cast<std::size_t>(curElement)] : std::string());
}
