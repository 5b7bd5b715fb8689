// human_family.h: the eight body families of human figure types, which choose hair, shoes, eye
// placements and hand poses, and the names the families go by in template paths.
#pragma once

#include <string>

namespace figures {

inline constexpr int kFamilyCount = 8;

// Family 0..7 of a figure type; types outside 1..32 are family 0.
int humanFamily(int modelID);
// The family's name in template paths ("Male_Standard", ...); "" outside 0..7.
const char* familyName(int family);
// Types 23..26 and above 31 wear no hair.
bool wearsHair(int modelID);
// Eye placements use the family table for types 1..31 only, family 0 otherwise.
int eyeFamily(int modelID);
// A non-negative `index` with at least two digits: 3 -> "03", 12 -> "12".
std::string twoDigits(int index);

}  // namespace figures
