/*
 * Sets up a pack button with caption, icon and selection mark, and passes its clicks to the owning
 * picker. Setting stores the owner, type and index, which OnClickThis later hands to the
 * dispatcher.
 */
#include "pickers/gesto_pose_pack_ui.h"

#include "pickers/picker_dispatch.h"
#include "platform/format.h"
#include "platform/scene.h"

#include <array>

PLAT_COMPONENT(GestoPosePackUI, "GestoPosePackUI");

namespace {

constexpr const char* kPrefix = "Img_GestoUI_Icon_";

// Human pose packs 1 to 11.
constexpr std::array<const char*, 11> kHumanPacks = {
    "CharacterPoseTab02", "CharacterPoseTab01", "CharacterPoseTab03", "CharacterPoseTab04",
    "CharacterPoseTab06", "CharacterPoseTab05", "PosePack05_DLC_MedievalWeapons", "PosePack01_ModernWeapons01",
    "PosePack01_BicycleRiding01", "PosePack01_MusicalInstruments01", "PosePack_orientalweapon"};
// Animation categories 0 to 4; 5 to 10 are the six dinosaur packs.
constexpr std::array<const char*, 5> kAnimationPacks = {"AnimationPack01_FemaleBasic", "AnimationPack01_B_Boying01",
                                                        "AnimationPack01_Boxing01", "AnimationPack01_Horse01",
                                                        "AnimationPack01_Dragon01"};

}  // namespace

// Type 1 counts from 1, so index 7 reads entry 6. Type 2 counts from 0 in its table and builds
// names above it: index 7 gives AnimationPack01_Dino03. Types 3 and 4 ignore the index. An unknown
// pair gives an empty string without the prefix, which Setting takes as a sign to leave the icon
// alone.
std::string GestoPosePackUI::IconName(int type, int index) {
    std::string name;
    if (type == 1 && index >= 1 && index <= static_cast<int>(kHumanPacks.size())) {
        name = kHumanPacks[static_cast<std::size_t>(index - 1)];
    } else if (type == 2 && index >= 0 && index < static_cast<int>(kAnimationPacks.size())) {
        name = kAnimationPacks[static_cast<std::size_t>(index)];
    } else if (type == 2 && index >= 5 && index <= 10) {
        name = plat::format("AnimationPack01_Dino{0:00}", index - 4);
    } else if (type == 3) {
        name = "AnimationPack01_Horse01";
    } else if (type == 4) {
        name = "AnimationPack01_Dragon01";
    }
    return name.empty() ? name : kPrefix + name;
}

void GestoPosePackUI::onCreate() {
    if (plat::ui::Button* b = button.get()) {
        // The handler keeps a reference and tests it at the click, so it does nothing once this
        // component is gone.
        b->onClick.add([self = plat::refOf(*this)] {
            if (GestoPosePackUI* pack = self.get()) pack->OnClickThis();
        });
    }
}

void GestoPosePackUI::Setting(plat::Ref<plat::Node> parent, int index, int type, int title) {
    RefreshThis(title);
    _parentObject = std::move(parent);
    _index = index;
    _type = type;
    plat::ui::Sprite* icon = buttonSprite.get();
    const std::string name = IconName(type, index);
    if (icon && !name.empty()) icon->setSprite(name);
    // The idle sprite is read back from the icon, so it matches whether the icon was just replaced
    // or is still the template's own.
    if (plat::ui::Button* b = button.get(); b && icon) b->setIdleSprite(icon->spriteName());
}

// Changes the mark alone; the picker decides which buttons are selected and has to clear the
// others itself.
void GestoPosePackUI::SetSelected(bool isSelected) {
    if (plat::Node* mark = selectedSprite.get()) mark->setActive(isSelected);
}

void GestoPosePackUI::RefreshThis(int title) {
    if (GestoFixedString* caption = stringSet.get()) caption->SetText(title);
}

// Before Setting has run, or once the owner is gone, the click is dropped.
void GestoPosePackUI::OnClickThis() {
    if (plat::Node* owner = _parentObject.get()) pickers::DispatchPosePack(*owner, _type, _index);
}

void GestoPosePackUI::RemoveSelf() {
    // The node leaves its parent first, while this component is still attached and can reach it.
    node().setParent({});
    plat::detach(plat::Ref<plat::Component>(this));
}
