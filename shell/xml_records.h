// xml_records.h: row records of the XML text tables, one member per table column.
//
// MonoXmlParser::Read<T> sets members by name from a table's attributes, so the member names below
// are the attribute names the tables use. Every member starts empty (strings "", numbers 0).
#pragma once

#include "platform/fields.h"

#include <string>

// One row of the UI string table "xmlData/StringAll": a text id and its text in each language.
class xmlSystemStrings {
public:
    int index = 0;
    std::string str_kr;
    std::string str_en;
    std::string str_jp;
    std::string str_cn_kan;
    std::string str_cn_simp;
    std::string str_ru;
    std::string str_id;
    std::string str_es;
    std::string str_pt;
    std::string str_de;
    std::string str_fr;
    std::string str_vi;
    std::string str_ar;
    std::string str_Finnish;
    std::string str_Hu;
    std::string str_IT;
    PLAT_FIELDS(xmlSystemStrings, index, str_kr, str_en, str_jp, str_cn_kan, str_cn_simp, str_ru, str_id,
                str_es, str_pt, str_de, str_fr, str_vi, str_ar, str_Finnish, str_Hu, str_IT)
};

// One row of the sign-in guide "xmlData/Serverguide". No Italian column.
class xmlLogin {
public:
    int index = 0;
    std::string str_kr;
    std::string str_en;
    std::string str_jp;
    std::string str_cn_kan;
    std::string str_cn_simp;
    std::string str_ru;
    std::string str_id;
    std::string str_es;
    std::string str_pt;
    std::string str_de;
    std::string str_vi;
    std::string str_fr;
    std::string str_ar;
    std::string str_Finnish;
    std::string str_Hu;
    PLAT_FIELDS(xmlLogin, index, str_kr, str_en, str_jp, str_cn_kan, str_cn_simp, str_ru, str_id, str_es,
                str_pt, str_de, str_vi, str_fr, str_ar, str_Finnish, str_Hu)
};

// The row of the privacy policy "xmlData/PrivacyPolicy": Korean, English and Japanese only.
class xmlPrivacyPolicy {
public:
    std::string str_kr;
    std::string str_en;
    std::string str_jp;
    PLAT_FIELDS(xmlPrivacyPolicy, str_kr, str_en, str_jp)
};

// A notice text in three languages.
class xmlNoticeText {
public:
    std::string str_kr;
    std::string str_en;
    std::string str_jp;
    PLAT_FIELDS(xmlNoticeText, str_kr, str_en, str_jp)
};

// Rotation limits of one joint.
class xmlLimitJoint {
public:
    int index = 0;
    std::string name;
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    float minZ = 0;
    float maxZ = 0;
    float minW = 0;
    float maxW = 0;
    PLAT_FIELDS(xmlLimitJoint, index, name, minX, maxX, minY, maxY, minZ, maxZ, minW, maxW)
};
