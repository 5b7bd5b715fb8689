/*
 * Fills a grid slot with an icon and reports its clicks to the picker that owns it. The
 * initialisers share two steps: store keeps owner, index and dispatch type, then setIcon picks the
 * sprite, fits the icon to it and clears the mark. They differ in the type, the atlas and how the
 * sprite name is built. A click later sends the stored type and index to the dispatch, so both
 * must be final before the user can click.
 */
#include "pickers/gesto_ui_hand_element_conroller.h"

#include "editor/gesto_main_manager.h"
#include "pickers/picker_dispatch.h"
#include "platform/format.h"
#include "platform/ui_button.h"

PLAT_COMPONENT(GestoUIHandElementConroller, "GestoUIHandElementConroller");

namespace {

constexpr int kMainPropsSlot = 3;
constexpr int kPropSlot = 2;
constexpr int kModelPoseSlot = 1;
constexpr int kAnimationSlot = 5;

// Gives null when there is no main manager.
plat::Asset<plat::Atlas> managerAtlas(int type) {
    const gestoMainManager* m = gestoMainManager::instance.get();
    return m ? m->GetAtlas(type) : nullptr;
}

}  // namespace

void GestoUIHandElementConroller::onCreate() {
    if (auto* button = node().componentInSubtree<plat::ui::Button>(plat::Include::All)) {
        button->onClick.add([self = plat::refOf(*this)] {
            if (GestoUIHandElementConroller* slot = self.get()) slot->OnClickThis();
        });
    }
}

void GestoUIHandElementConroller::store(plat::Ref<plat::Node> parent, int index, int type) {
    parentObject = std::move(parent);
    myIndex = index;
    myType = type;
}

// Resets the icon to the sprite's own size, which discards any earlier scaling; callers that want
// a larger icon call SetScaleIcon afterwards.
void GestoUIHandElementConroller::setIcon(const std::string& name) {
    if (plat::ui::Sprite* icon = spriteIcon.get()) {
        icon->setSprite(name);
        icon->sizeToSprite();
    }
    SetSelect(false);
}

void GestoUIHandElementConroller::InitMainProps(plat::Ref<plat::Node> parent, int, int index, const std::string& iconName,
                                                int atlasIndex) {
    store(std::move(parent), index, kMainPropsSlot);
    // The atlas goes in before setIcon, which names a sprite and then takes its size.
    if (plat::ui::Sprite* icon = spriteIcon.get()) icon->setAtlas(managerAtlas(atlasIndex));
    setIcon(iconName + plat::format("{0:00}", index));
}

void GestoUIHandElementConroller::InitPropElement(plat::Ref<plat::Node> parent, int tapIndex, int index,
                                                  const std::string& iconName, int atlasIndex) {
    InitMainProps(std::move(parent), tapIndex, index, iconName, atlasIndex);
    // Replaces the type 3 that InitMainProps has stored; only the type differs between the two
    // kinds of slot.
    myType = kPropSlot;
}

void GestoUIHandElementConroller::InitPropElement(plat::Ref<plat::Node> parent, int tapIndex, int index,
                                                  const std::string& iconName) {
    InitPropElement(std::move(parent), tapIndex, index, iconName,
                    static_cast<int>(gestoMainManager::myAtlasType::ePresetIconPack1));
}

void GestoUIHandElementConroller::InitModelPose(plat::Ref<plat::Node> parent, int, int index, const std::string& iconName,
                                                plat::Asset<plat::Atlas> atlas) {
    store(std::move(parent), index, kModelPoseSlot);
    if (plat::ui::Sprite* icon = spriteIcon.get(); icon && atlas) icon->setAtlas(std::move(atlas));
    // Slots count from 0 but these icons from 1, so index 0 shows the icon ending in "01" while a
    // click still reports 0.
    setIcon(iconName + plat::format("{0:00}", index + 1));
}

void GestoUIHandElementConroller::InitAnim(plat::Ref<plat::Node> parent, int, int index, const std::string& iconName,
                                           const std::string& animName) {
    store(std::move(parent), index, kAnimationSlot);
    // The clip name goes into the placeholder inside iconName, and the index plays no part in the
    // sprite name.
    setIcon(plat::format(iconName, animName));
}

void GestoUIHandElementConroller::Init(plat::Ref<plat::Node> parent, int index, int elementType) {
    store(std::move(parent), index, elementType);
    setIcon(plat::format("Img_GestoUI_Icon_HandPose_{0:00}", index));
    SetScaleIcon(2.0f);
}

// Multiplies the current size, so repeated calls add up: 2.0 twice gives four times the size. The
// result is cut to whole units.
void GestoUIHandElementConroller::SetScaleIcon(float rate) {
    plat::ui::Sprite* icon = spriteIcon.get();
    if (!icon) return;
    icon->setSize(static_cast<int>(static_cast<float>(icon->width()) * rate),
                  static_cast<int>(static_cast<float>(icon->height()) * rate));
}

void GestoUIHandElementConroller::SetSelect(bool bToggle) {
    if (plat::ui::Sprite* frame = spriteSelector.get()) frame->setEnabled(bToggle);
}

// The owner is resolved at click time; without one the click is dropped.
void GestoUIHandElementConroller::OnClickThis() {
    if (plat::Node* owner = parentObject.get()) pickers::DispatchSlot(*owner, myType, myIndex);
}
