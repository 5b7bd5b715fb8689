// The manager's side of the object list: the top bar's button and the list operations the
// creation, removal, folder and selection code calls.
#include "editor/gesto_main_manager.h"

void gestoMainManager::OnClickObjectList() {
    if (GestoUISelectorController* list = myModels_UISelector.get()) list->ToggleShow();
}

void gestoMainManager::ListAddIcon(ModelCategory category, int type, int uniqueID) {
    if (GestoUISelectorController* list = myModels_UISelector.get()) list->AddIcon(static_cast<int>(category), type, uniqueID);
}

void gestoMainManager::ListDeleteIcon(ModelCategory category, int uniqueID) {
    if (GestoUISelectorController* list = myModels_UISelector.get()) list->DeleteIcon(static_cast<int>(category), uniqueID);
}

void gestoMainManager::ListSetSelect(ModelCategory category, int uniqueID) {
    if (GestoUISelectorController* list = myModels_UISelector.get()) list->SetSelect(static_cast<int>(category), uniqueID);
}
