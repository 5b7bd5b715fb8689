/*
 * Holds one hand's prop: finds its template, creates it under the hand or forearm, places it and
 * colours it. setChangeHandProp drives the swap and keeps curPropIndex, curCategory and myProp in
 * step; the getters and setters then work on myProp. The outside services are optional hooks, so
 * each is tested before it is called.
 */
#include "figures/gesto_model_hand_controller.h"

#include "figures/figure_part_services.h"
#include "figures/gesto_model_controller.h"
#include "figures/human_family.h"
#include "platform/content.h"
#include "platform/template_codec.h"

PLAT_PACKED_COMPONENT(GestoModelHandController, "GestoModelHandController");

namespace {

// Content packs that hold hand props (their numbers in the manager's table of loaded packs).
constexpr int kFantasyPack = 4;
constexpr int kArmorPack = 7;
constexpr int kWeaponPack = 11;

// The template `name` of a loaded content pack; none when the pack is not loaded or lacks it.
plat::Asset<plat::Template> packTemplate(int pack, const std::string& name) {
    const auto& bundleOf = figures::partServices().loadedBundle;
    plat::ContentBundle* bundle = bundleOf ? bundleOf(pack) : nullptr;
    // Asking first turns a missing name into an empty result, which lets the caller fall back to
    // another source.
    if (!bundle || !bundle->contains(name)) return nullptr;
    return bundle->load<plat::Template>(name);
}

}  // namespace

// The getters answer for an empty hand with neutral values, zero position and rotation and scale
// 1, so a record can be filled without asking whether a prop is held.
plat::Vec3 GestoModelHandController::getPropPos() const {
    const plat::Node* prop = myProp.get();
    return prop ? prop->localPosition() : plat::Vec3(0.0f);
}

plat::Vec3 GestoModelHandController::getPropScale() const {
    const plat::Node* prop = myProp.get();
    return prop ? prop->localScale() : plat::Vec3(1.0f);
}

plat::Vec3 GestoModelHandController::getPropRot() const {
    const plat::Node* prop = myProp.get();
    return prop ? prop->localEuler() : plat::Vec3(0.0f);
}

plat::Quat GestoModelHandController::getPropRot_Quaternion() const {
    const plat::Node* prop = myProp.get();
    return prop ? prop->localRotation() : plat::identityQuat();
}

void GestoModelHandController::setTransform(const plat::Vec3& position, const plat::Vec3& scale,
                                            const plat::Vec3& eulerAngles) {
    // Euler angles are converted here so that both overloads share one path.
    setTransform(position, scale, plat::fromEuler(eulerAngles));
}

void GestoModelHandController::setTransform(const plat::Vec3& position, const plat::Vec3& scale,
                                            const plat::Quat& rotation) {
    plat::Node* prop = myProp.get();
    if (!prop) return;
    prop->setLocalPosition(position);
    prop->setLocalScale(scale);
    prop->setLocalRotation(rotation);
}

void GestoModelHandController::setPropLocalPosition(float x, float y, float z) {
    if (plat::Node* prop = myProp.get()) prop->setLocalPosition({x, y, z});
}

void GestoModelHandController::setPropLocalScale(float x, float y, float z) {
    if (plat::Node* prop = myProp.get()) prop->setLocalScale({x, y, z});
}

void GestoModelHandController::setPropLocalRotation(float x, float y, float z) {
    if (plat::Node* prop = myProp.get()) prop->setLocalEuler({x, y, z});
}

void GestoModelHandController::setMaterial(int index) {
    // The number is kept even when the hand is empty, and the next prop made is painted with it.
    curPropMaterialIndex = index;
    plat::Node* prop = myProp.get();
    const auto& recolour = figures::partServices().changePropMaterial;
    if (prop && recolour) recolour(*prop, index);
}

// Maps a category and number to a template, or to nothing when the category is unknown or its pack
// is not available.
plat::Asset<plat::Template> GestoModelHandController::FindPropTemplate(int category, int propIndex) {
    const std::string n = figures::twoDigits(propIndex);
    const figures::FigurePartServices& services = figures::partServices();
    switch (category) {
        case 0:
            // Numbers 9 to 11 are looked up in the armour pack first. If the pack is not loaded or
            // lacks the prop, the general path below is tried, so number 10 has two possible
            // sources and number 8 just one.
            if (propIndex >= 9 && propIndex <= 11) {
                if (auto fromPack = packTemplate(
                        kArmorPack, "assets/resources/assetbundleresources/armorpack_1/prefabs/prefab_props_hand_" +
                                         n + ".prefab"))
                    return fromPack;
            }
            return plat::content::load<plat::Template>("Props/prefab_Props_Hand_" + n);
        case 1:
            // A missing service counts as a pack that is not available.
            if (!services.checkDLCState || !services.checkDLCState(kFantasyPack, true)) return nullptr;
            return plat::content::load<plat::Template>("assetbundleresources/FantasyPack/prefab_props_hand_fantasy_" + n);
        case 2: return plat::content::load<plat::Template>("Props/prefab_Props_Hand_Modern_" + n);
        case 3: return plat::content::load<plat::Template>("assetbundleresources/MusicPack/Prefab/prefab_Props_Hand_Music_" + n);
        case 4:
            return packTemplate(kWeaponPack, "assets/resources/assetbundleresources/asianweapon/prefab_props_hand_asianweapon_" +
                                                  n + ".prefab");
        default: return nullptr;
    }
}

void GestoModelHandController::setChangeHandProp(int _parentUniqueID, int category, int propIndex,
                                                 plat::Ref<plat::Node> parentModel) {
    // Asking for the prop already held changes nothing, so its adjusted placement survives; a
    // caller that wants another placement must set it separately.
    if (propIndex == curPropIndex && category == curCategory) return;
    // Zero or a negative number empties the hand, and no template is looked up.
    if (propIndex <= 0) {
        if (myProp) plat::destroy(myProp);
        myProp = {};
        curPropIndex = propIndex;
        curCategory = category;
        setMaterial(curPropMaterialIndex);
        return;
    }
    // Load first: a prop that cannot be made leaves the hand holding what it held.
    const plat::Asset<plat::Template> source = FindPropTemplate(category, propIndex);
    if (!source) return;
    if (myProp) plat::destroy(myProp);
    const figures::FigurePartServices& services = figures::partServices();
    plat::Ref<plat::Node> prop = plat::instantiate(source, nodeRef());
    // Some props hang from the forearm. The figure is needed to find that node, so without a
    // parent model or a forearm the prop stays under the hand.
    if (prop && services.isForeArmOnly && services.isForeArmOnly(*prop.get())) {
        const gestoModelController* figure = parentModel ? parentModel->component<gestoModelController>() : nullptr;
        const GestoModelForeArmController* foreArm = figure ? figure->GetForeArm(HandSide).get() : nullptr;
        if (foreArm) prop->setParent(foreArm->nodeRef(), plat::Keep::Local);
    }
    if (prop) {
        // The defaults are set after any change of parent, so they are relative to the node that
        // finally carries the prop.
        prop->setLocalPosition(defaultPosition);
        prop->setLocalEuler(defaultRotate);
        prop->setLocalScale(defaultScale);
        if (services.initHandProp)
            services.initHandProp(*prop.get(), {_parentUniqueID, propIndex, HandSide, defaultPosition, defaultRotate, defaultScale});
    }
    curPropIndex = propIndex;
    curCategory = category;
    // Must be set before setMaterial, which recolours myProp; otherwise the new prop would miss
    // its colour.
    myProp = prop;
    setMaterial(curPropMaterialIndex);
}
