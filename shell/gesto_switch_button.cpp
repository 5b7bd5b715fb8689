/*
 * Cycles through modes using two sprites: one rests in view, the other brings in the next picture.
 * SetNext advances currentID, places the sprites and starts the slide; onUpdate moves them and, at
 * the end, hands the new picture to the resting sprite. During a slide currentID is therefore
 * already the new mode, while the caption and the resting sprite still show an older one.
 */
#include "shell/gesto_switch_button.h"

#include "platform/scene.h"

#include <algorithm>

using namespace plat;

PLAT_COMPONENT(GestoSwitchButton, "GestoSwitchButton");

void GestoSwitchButton::showMode(ui::Sprite* sprite) const {
    if (!sprite || currentID < 0 || currentID >= static_cast<int>(buttonNameList.size())) return;
    sprite->setSprite(buttonNameList[currentID]);
    sprite->sizeToSprite();
}

void GestoSwitchButton::showCaption() const {
    GestoFixedString* label = labelButtonName.get();
    if (label && currentID >= 0 && currentID < static_cast<int>(buttonDescIndex.size())) {
        label->SetText(buttonDescIndex[currentID]);
    }
}

void GestoSwitchButton::Init() {
    showMode(spriteCurrent.get());
    showCaption();
}

void GestoSwitchButton::SetInit(Ref<Node> parent, int startIndex) {
    myParent = std::move(parent);
    currentID = startIndex;
    Init();
}

int GestoSwitchButton::SetNext(float slideDuration) {
    duration = slideDuration;
    const int count = static_cast<int>(buttonNameList.size());
    // The picture list alone sets the cycle length: with three modes 2 wraps to 0, and an empty
    // list gives 0.
    currentID = currentID + 1 >= count ? 0 : currentID + 1;
    if (ui::Sprite* current = spriteCurrent.get()) current->node().setLocalPosition(Vec3(0.0f));
    if (ui::Sprite* next = spriteNext.get()) {
        next->setEnabled(true);
        next->node().setLocalPosition({distanceButtons, 0.0f, 0.0f});
        showMode(next);
    }
    dt = 0.0f;
    isChanging = true;
    if (Node* parent = myParent.get()) parent->sendNamed("OnClickSwitchButton", currentID);
    return currentID;
}

void GestoSwitchButton::OnClickThis() { SetNext(0.2f); }

void GestoSwitchButton::onUpdate() {
    if (!isChanging) return;
    dt = std::min(dt + static_cast<float>(clock::delta()), duration);
    ui::Sprite* current = spriteCurrent.get();
    ui::Sprite* next = spriteNext.get();
    // With duration 0.2 and dt 0.05 progress is 0.25, so at distance 80 the sprites stand at -20
    // and 60. A zero duration counts as finished and avoids dividing by zero.
    const float progress = duration > 0.0f ? 1.0f - (duration - dt) / duration : 1.0f;
    if (current) current->node().setLocalPosition({-progress * distanceButtons, 0.0f, 0.0f});
    if (current && next) next->node().setLocalPosition(current->node().localPosition() + Vec3(distanceButtons, 0.0f, 0.0f));
    if (dt < duration) return;
    isChanging = false;
    if (current) {
        // The resting sprite takes over the picture at the spot the incoming one has just reached,
        // so hiding the latter causes no visible jump.
        showMode(current);
        current->node().setLocalPosition(Vec3(0.0f));
    }
    if (next) next->setEnabled(false);
    showCaption();
}
