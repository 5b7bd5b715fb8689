// gesto_language_menu.h: what a language button reports to.
//
// The main menu's controller implements this; OnClickSetLanguage runs the language change:
// curLanguage := index, RefreshAllText, SaveFile_Setup, then each language button's SetSelect
// with (its myIndex == index).
#pragma once

class gestoLanguageMenu {
public:
    virtual ~gestoLanguageMenu() = default;
    virtual void OnClickSetLanguage(int index) = 0;
};
