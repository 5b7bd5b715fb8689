/*
 * Mirrors a pose by swapping the angles of paired joints and reflecting the centre ones, with the
 * side told from each joint's name. mirrorSides handles a pair once, from its right joint. Left
 * joints are passed over, since treating them as well would swap the pair back.
 */
#include "figures/side_mirror.h"

#include "figures/name_rules.h"
#include "platform/log.h"

#include <array>
#include <string_view>
#include <utility>

namespace figures {
namespace {

// Needs an exact name and returns the first match, so a later joint with the same name is not
// reached.
plat::Node* named(const std::vector<plat::Ref<plat::Node>>& joints, const std::string& name) {
    for (const plat::Ref<plat::Node>& j : joints)
        if (plat::Node* p = j.get(); p && p->name() == name) return p;
    return nullptr;
}

bool hasSide(const std::string& name) {
    return contains(name, "R_") || contains(name, "_R") || contains(name, "L_") || contains(name, "_L");
}

// The left partner's name of a right joint, or "" for a joint that is not a right one.
std::string leftPartnerName(const std::string& name) {
    if (contains(name, "R_")) return replaceAll(name, "R_", "L_");
    if (contains(name, "_R")) return replaceAll(name, "_R", "_L");
    return {};
}

}  // namespace

std::string sidePartnerName(const std::string& name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> keys = {{
        {"_L", "_R"}, {"L_", "R_"}, {"_R", "_L"}, {"R_", "L_"},
    }};
    // Rows are tried in order and the first match wins. "L_Hip" does not contain "_L", matches
    // "L_" and gives "R_Hip".
    for (const auto& [key, other] : keys)
        if (contains(name, key)) return replaceAll(name, key, other);
    return {};
}

void mirrorSides(const std::vector<plat::Ref<plat::Node>>& joints, const plat::Node* pelvis) {
    for (const plat::Ref<plat::Node>& ref : joints) {
        plat::Node* joint = ref.get();
        if (!joint) continue;
        const std::string& name = joint->name();
        const std::string partnerName = leftPartnerName(name);
        if (!partnerName.empty()) {
            plat::Node* partner = named(joints, partnerName);
            if (!partner) {
                plat::log::warning("NotFound Mirror Objects : " + name);
                continue;
            }
            // Both angles are read before either is written; otherwise the partner would get back
            // its own reflected angles. Angles (10, 20, 30) arrive on the other side as (-10, -20,
            // 30).
            const plat::Vec3 a = joint->localEuler();
            const plat::Vec3 b = partner->localEuler();
            joint->setLocalEuler({-b.x, -b.y, b.z});
            partner->setLocalEuler({-a.x, -a.y, a.z});
        } else if (!hasSide(name) && joint != pelvis) {
            // Negating z and w gives the same rotation as negating x and y, because a quaternion
            // and its negative turn alike. This is the reflection used for the pairs above.
            const plat::Quat q = joint->localRotation();
            joint->setLocalRotation(plat::quatXYZW(q.x, q.y, -q.z, -q.w));
        }
    }
}

}  // namespace figures
