/*
 * Maps a language value to the column of a text row, handed out as a pointer to member, and reads
 * UI texts through it. The system and sign-in columns come from constant arrays indexed by
 * language after a range check; the privacy policy, with far fewer languages, uses a switch. A
 * language that is not covered falls back to English, so callers get a usable column for any int.
 */
#include "shell/gesto_string_table.h"

#include <array>

namespace {

// Both arrays below need exactly this many entries. A longer list does not compile, but a shorter
// one does and leaves null member pointers at its end.
constexpr int kLanguageCount = 17;

using SystemColumn = std::string xmlSystemStrings::*;
using LoginColumn = std::string xmlLogin::*;

// Indexed by gestoLanguage value; Polish (10) reads English.
constexpr std::array<SystemColumn, kLanguageCount> kSystemColumns = {
    &xmlSystemStrings::str_kr,      &xmlSystemStrings::str_en,      &xmlSystemStrings::str_jp,
    &xmlSystemStrings::str_cn_kan,  &xmlSystemStrings::str_cn_simp, &xmlSystemStrings::str_id,
    &xmlSystemStrings::str_ru,      &xmlSystemStrings::str_de,      &xmlSystemStrings::str_es,
    &xmlSystemStrings::str_pt,      &xmlSystemStrings::str_en,      &xmlSystemStrings::str_fr,
    &xmlSystemStrings::str_vi,      &xmlSystemStrings::str_ar,      &xmlSystemStrings::str_Finnish,
    &xmlSystemStrings::str_Hu,      &xmlSystemStrings::str_IT,
};

// The sign-in guide has no Italian column: Italian reads English there.
constexpr std::array<LoginColumn, kLanguageCount> kLoginColumns = {
    &xmlLogin::str_kr,      &xmlLogin::str_en,      &xmlLogin::str_jp, &xmlLogin::str_cn_kan,
    &xmlLogin::str_cn_simp, &xmlLogin::str_id,      &xmlLogin::str_ru, &xmlLogin::str_de,
    &xmlLogin::str_es,      &xmlLogin::str_pt,      &xmlLogin::str_en, &xmlLogin::str_fr,
    &xmlLogin::str_vi,      &xmlLogin::str_ar,      &xmlLogin::str_Finnish, &xmlLogin::str_Hu,
    &xmlLogin::str_en,
};

// Guards the array indexing: 0 to 16 pass, while -1 and 17 take the English fallback.
bool isListed(int language) { return language >= 0 && language < kLanguageCount; }

}  // namespace

std::string xmlSystemStrings::* gestoStringTable::systemStringsColumn(int language) {
    return isListed(language) ? kSystemColumns[language] : &xmlSystemStrings::str_en;
}

std::string xmlLogin::* gestoStringTable::loginColumn(int language) {
    return isListed(language) ? kLoginColumns[language] : &xmlLogin::str_en;
}

std::string xmlPrivacyPolicy::* gestoStringTable::privacyPolicyColumn(int language) {
    switch (language) {
    case 0: return &xmlPrivacyPolicy::str_kr;
    case 2: return &xmlPrivacyPolicy::str_jp;
    default: return &xmlPrivacyPolicy::str_en;
    }
}

std::string gestoStringTable::GetXmlString(const std::vector<xmlSystemStrings>& dbStringAll, int language,
                                           int index) {
    // The column is looked up only for the matching row. An empty cell in that row also returns
    // "", so callers cannot tell it from an unknown id.
    for (const xmlSystemStrings& row : dbStringAll)
        if (row.index == index) return row.*systemStringsColumn(language);
    return {};
}
