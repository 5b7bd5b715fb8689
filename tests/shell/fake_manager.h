// A stand-in for the main manager: texts from a table in the current language, one font per
// script family, the popup's answers and the language page's clicks recorded.
#pragma once

#include "platform/font.h"
#include "platform/frame.h"
#include "shell/gesto_language_element.h"
#include "shell/gesto_language_menu.h"
#include "shell/gesto_popup_receiver.h"
#include "shell/gesto_string_table.h"
#include "shell/gesto_text_source.h"
#include "shell/gesto_ui_labels.h"

#include <functional>
#include <string>
#include <vector>

class FakeManager : public plat::Component,
                    public gestoTextSource,
                    public gestoPopupReceiver,
                    public gestoLanguageMenu {
public:
    struct Answer {
        bool yes;
        int code;
        bool operator==(const Answer&) const = default;
    };

    std::vector<xmlSystemStrings> dbStringAll;
    int curLanguage = 1;
    std::vector<Answer> answers;
    // Runs inside an answer, after it was recorded.
    std::function<void(const Answer&)> onAnswer;
    // The language page, as the menus hold it.
    plat::Ref<GestoUILabels> labels;
    std::vector<plat::Ref<GestoLanguageElement>> languageButtons;

    static plat::Asset<plat::Font> fontFor(int language) {
        if (language == 0) return plat::Font::noto(plat::CjkVariant::Korean);
        if (language == 2) return plat::Font::noto(plat::CjkVariant::Japanese);
        return plat::Font::noto(plat::CjkVariant::ChineseSimplified);
    }

    std::string GetXmlString(int index) const override {
        return gestoStringTable::GetXmlString(dbStringAll, curLanguage, index);
    }
    plat::Asset<plat::Font> GetFont(int language) const override { return fontFor(language); }

    void OnPopupMessageYes(int code) override { answer({true, code}); }
    void OnPopupMessageNo(int code) override { answer({false, code}); }

    // The language change as the menus run it.
    void OnClickSetLanguage(int index) override {
        curLanguage = index;
        if (GestoUILabels* l = labels.get()) l->ChangeLanguage(curLanguage);
        for (const auto& button : languageButtons) {
            if (GestoLanguageElement* b = button.get()) b->SetSelect(b->myIndex == index);
        }
    }

private:
    void answer(const Answer& a) {
        answers.push_back(a);
        if (onAnswer) onAnswer(a);
    }
};

// A table row with a text per language column: "<tag> <column>".
inline xmlSystemStrings textRow(int index, const std::string& tag) {
    xmlSystemStrings row;
    row.index = index;
    plat::fields::forEach(row, [&](const std::string& name, auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::string>) field = tag + " " + name;
    });
    return row;
}
