// gesto_string_table.h: which column of a text row serves which UI language, and the lookup of a
// UI text by id.
//
// Languages are gestoLanguage values: Korean 0, English 1, Japanese 2, ChineseSimplified 3,
// ChineseTraditional 4, Indonesian 5, Russian 6, German 7, Spanish 8, Portuguese 9, Polish 10,
// French 11, Vietnamese 12, Arabic 13, Finland 14, Hungary 15, Italian 16. Polish has no column of
// its own and, like any value outside 0..16, reads English. str_cn_kan holds Simplified Chinese and
// str_cn_simp Traditional Chinese.
#pragma once

#include "shell/xml_records.h"

#include <string>
#include <vector>

class gestoStringTable {
public:
    // The column of `language` in each of the three tables.
    static std::string xmlSystemStrings::* systemStringsColumn(int language);
    static std::string xmlLogin::* loginColumn(int language);
    static std::string xmlPrivacyPolicy::* privacyPolicyColumn(int language);

    // The text with id `index` in `language`, from the first row with that id (the table is
    // scanned in order); "" when no row has it. gestoMainManager::GetXmlString forwards here.
    static std::string GetXmlString(const std::vector<xmlSystemStrings>& dbStringAll, int language, int index);
};
