/*
 * Maps figure type numbers to body families through a fixed table, and families to the names used
 * in paths. Hair and eyes add their own limits on top of that table.
 */
#include "figures/human_family.h"

#include <array>
#include <cstdio>

namespace figures {
namespace {

// Entry modelID - 1 holds the family: type 11 reads entry 10, which is 7, "Male_Bigman".
constexpr std::array<int, 32> kFamilyOfType = {1, 2, 3, 4, 4, 1, 1, 3, 5, 6, 7, 0, 1, 1, 0, 0,
                                               0, 6, 6, 5, 5, 5, 0, 0, 0, 0, 4, 4, 4, 5, 5, 5};
constexpr std::array<const char*, kFamilyCount> kFamilyNames = {
    "Male_Standard", "Female_Standard", "Male_Shorty", "Female_Shorty",
    "Tiny",          "Male_Superhero",  "Female_Superhero", "Male_Bigman"};

}  // namespace

int humanFamily(int modelID) {
    if (modelID < 1 || modelID > static_cast<int>(kFamilyOfType.size())) return 0;
    return kFamilyOfType[static_cast<std::size_t>(modelID - 1)];
}

const char* familyName(int family) {
    return family >= 0 && family < kFamilyCount ? kFamilyNames[static_cast<std::size_t>(family)] : "";
}

bool wearsHair(int modelID) { return !(modelID >= 23 && modelID <= 26) && modelID <= 31; }

// Type 32 is family 5 in the table but gets 0 here.
int eyeFamily(int modelID) { return modelID >= 1 && modelID <= 31 ? humanFamily(modelID) : 0; }

std::string twoDigits(int index) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", index);
    return text;
}

}  // namespace figures
