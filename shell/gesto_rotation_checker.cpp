/*
 * Keeps the interface fitted to the shape of the screen. onStart records the offsets of the corner
 * widgets and starts a routine that polls the screen size; a change runs SetUIRoot, which sets the
 * canvas scale and the margins, applies the anchors again and then places the corner widgets from
 * the recorded offsets plus the margins. The Lock methods remember an orientation, pass it to the
 * platform when the window's shape allows and change the icon. A separate small component switches
 * its node off on the platform it is not meant for.
 */
#include "shell/gesto_rotation_checker.h"

#include "platform/scene.h"
#include "platform/ui_grid.h"

PLAT_COMPONENT(GestoRotationChecker, "GestoRotationChecker");
PLAT_COMPONENT(GestoPlatformActive, "GestoPlatformActive");

using namespace plat;

namespace {

bool isIPhone() { return app::productVariant() == app::ProductVariant::IPhone; }

bool isPortraitShape(app::Orientation o) { return o == app::Orientation::Portrait; }

}  // namespace

void GestoRotationChecker::onCreate() {
    // The canvas has to sit on this same node; without it SetUIRoot and the anchoring methods
    // return without doing anything.
    if (ui::Canvas* canvas = node().component<ui::Canvas>()) myRoot = refOf(*canvas);
}

void GestoRotationChecker::onStart() {
    // Recorded once, before the first SetUIRoot. Later layouts add the margins to these originals
    // and not to the widgets' current offsets, so margins do not pile up with each rotation.
    leftTopOrig = SetOrig(AnchorLeftTop.get());
    rightTopOrig = SetOrig(AnchorRightTop.get());
    leftBottomOrig = SetOrig(AnchorLeftBottom.get());
    RightBottomOrig = SetOrig(AnchorRightBottom.get());
    leftTopOrig2 = SetOrig(AnchorLeftTop2.get());
    rightTopOrig2 = SetOrig(AnchorRightTop2.get());
    leftBottomOrig3 = SetOrig(AnchorleftBottom3.get());
    LeftTopOrig3 = SetOrig(AnchorLeftTop3.get());
    RightTopOrig3 = SetOrig(AnchorRightTop3.get());
    bIPhoneMode = isIPhone();
    LockPortrait();
    startRoutine(LayoutRoutine());
    // SetUIRoot does nothing until this is set, which keeps it from placing widgets with offsets
    // that have not been recorded.
    isInit = true;
}

Routine GestoRotationChecker::LayoutRoutine() {
    co_await waitSeconds(kPollSeconds);
    // The first layout runs whatever the size is; after it, only a changed size leads to another.
    SetUIRoot();
    while (true) {
        co_await waitSeconds(kPollSeconds);
        CheckForChange();
    }
}

void GestoRotationChecker::CheckForChange() {
    // Exact comparison of floats is fine here, because both sides come from the same conversion of
    // whole pixel counts.
    if (static_cast<float>(app::screenWidth()) != oldScreenWidth || static_cast<float>(app::screenHeight()) != oldScreenHeight)
        SetUIRoot();
}

AnchorOrig GestoRotationChecker::SetOrig(const ui::Widget* widget) {
    if (!widget) return {};
    const auto axis = [widget](ui::Edge lo, ui::Edge hi, int size, int& loOffset, int& hiOffset) {
        const ui::Anchor& a = widget->anchor(lo);
        const ui::Anchor& b = widget->anchor(hi);
        // An edge without an anchor is derived from the opposite one and the size: a widget 100
        // wide with only its right edge set, at -10, gets -110 for the left. With neither edge set
        // the pair is 0 and the size.
        loOffset = a.set ? a.offset : (b.set ? b.offset - size : 0);
        hiOffset = b.set ? b.offset : (a.set ? a.offset + size : size);
    };
    AnchorOrig orig;
    axis(ui::Edge::Left, ui::Edge::Right, widget->width(), orig.leftAnchor, orig.rightAnchor);
    axis(ui::Edge::Bottom, ui::Edge::Top, widget->height(), orig.bottomAnchor, orig.topAnchor);
    return orig;
}

// Ties both edges of an axis to the same side of the canvas, so the widget keeps its size when the
// canvas changes. The margin is added to both offsets and pushes the widget inward: right-hand
// offsets of -110 and -10 with a right margin of 120 become -230 and -130, still 100 wide.
void GestoRotationChecker::SetAnchorPotrait(const AnchorOrig& orig, ui::Widget* widget, bool isLeft, bool isTop,
                                            bool isCenter) {
    ui::Canvas* canvas = myRoot.get();
    if (!widget || !canvas) return;
    const Ref<ui::Widget> target = refOf<ui::Widget>(*canvas);
    const float horizontal = isLeft ? 0.0f : 1.0f;
    const int side = isLeft ? margin.leftAnchor : -margin.rightAnchor;
    widget->setAnchor(ui::Edge::Left, target, horizontal, orig.leftAnchor + side);
    widget->setAnchor(ui::Edge::Right, target, horizontal, orig.rightAnchor + side);
    // isCenter goes before isTop for the anchor height, but isTop still decides which margin is
    // added.
    const float vertical = isCenter ? 0.5f : isTop ? 1.0f : 0.0f;
    const int end = isTop ? -margin.topAnchor : margin.bottomAnchor;
    widget->setAnchor(ui::Edge::Bottom, target, vertical, orig.bottomAnchor + end);
    widget->setAnchor(ui::Edge::Top, target, vertical, orig.topAnchor + end);
    widget->applyAnchors();
}

void GestoRotationChecker::SetAnchorLandscape(const AnchorOrig& orig, ui::Widget* widget, bool isLeft, bool isTop,
                                              bool isCenter) {
    // The arithmetic is the same for both shapes; what differs is margin, which SetUIRoot sets
    // before ReanchorAll runs.
    SetAnchorPotrait(orig, widget, isLeft, isTop, isCenter);
}

void GestoRotationChecker::ReanchorAll() {
    // A square screen counts as landscape, matching the w < h test in SetUIRoot.
    const bool portrait = app::screenWidth() < app::screenHeight();
    const auto set = [this, portrait](const AnchorOrig& orig, const Ref<ui::Widget>& w, bool isLeft, bool isTop) {
        if (portrait) {
            SetAnchorPotrait(orig, w.get(), isLeft, isTop, false);
        } else {
            SetAnchorLandscape(orig, w.get(), isLeft, isTop, false);
        }
    };
    set(leftTopOrig, AnchorLeftTop, true, true);
    set(rightTopOrig, AnchorRightTop, false, true);
    set(leftBottomOrig, AnchorLeftBottom, true, false);
    set(RightBottomOrig, AnchorRightBottom, false, false);
    set(leftTopOrig2, AnchorLeftTop2, true, true);
    set(rightTopOrig2, AnchorRightTop2, false, true);
    set(leftBottomOrig, AnchorLeftBottom2, true, false);
    set(leftBottomOrig3, AnchorleftBottom3, true, false);
    set(LeftTopOrig3, AnchorLeftTop3, true, true);
    set(RightTopOrig3, AnchorRightTop3, false, true);
}

void GestoRotationChecker::SetUIRoot() {
    if (!isInit) return;
    ui::Canvas* root = myRoot.get();
    if (!root) return;
    const float w = static_cast<float>(app::screenWidth());
    const float h = static_cast<float>(app::screenHeight());
    if (w < h) {
        // Cleared first, so margins from an earlier landscape layout do not stay when the test
        // below is not met.
        margin = AnchorOrig();
        root->setScaleMode(ui::ScaleMode::FitWidth);
        root->setReferenceSize(DPICurrent);
        // Only long screens get margins: 1125 by 2436 has a ratio of about 2.17 and does, 750 by
        // 1334 has about 1.78 and does not.
        if (bIPhoneMode && h / w > 2.0f) margin.Set(10, 10, 80, 60);
    } else {
        root->setScaleMode(ui::ScaleMode::FitHeight);
        root->setReferenceSize(DPICurrent);
        margin = bIPhoneMode && w / h > 2.0f ? AnchorOrig(120, 120, 10, 40) : AnchorOrig();
    }
    // The whole interface follows the new scale, then the corner widgets take their corners.
    root->refresh();
    for (ui::Widget* widget : root->node().componentsInDescendants<ui::Widget>(Include::All)) {
        widget->applyAnchors();
        if (auto* grid = dynamic_cast<ui::Grid*>(widget)) grid->layOut();
    }
    // Comes after the loop, which applies the anchors as they stood before; this call sets the
    // corner widgets' anchors from the new margins.
    ReanchorAll();
    if (Node* group = RePositionGroup.get()) group->setLocalPosition(w < h ? Vec3(15.0f, 180.0f, 0.0f) : Vec3(15.0f, 0.0f, 0.0f));
    // Stored only once a layout is complete. The early returns above leave the old size in place,
    // so the next poll still sees a difference and tries again.
    oldScreenWidth = w;
    oldScreenHeight = h;
}

void GestoRotationChecker::Lock(app::Orientation orientation, const char* icon) {
    locked_ = orientation;
    const bool windowPortrait = app::screenHeight() > app::screenWidth();
    // The platform is asked only when the window already has the wanted shape or is square. A
    // landscape lock in a window of 1080 by 1920 changes just locked_ and the icon.
    if (isPortraitShape(orientation) == windowPortrait || app::screenWidth() == app::screenHeight()) {
        app::setOrientation(orientation);
    }
    if (ui::Sprite* sprite = screen_rotSprite.get()) {
        sprite->setSprite(icon);
        // Has to follow setSprite, since the size is taken from the sprite now set.
        sprite->sizeToSprite();
    }
}

void GestoRotationChecker::LockPortrait() { Lock(app::Orientation::Portrait, kIconLocked); }
void GestoRotationChecker::LockLandscapeLeft() { Lock(app::Orientation::LandscapeLeft, kIconEnabled); }
void GestoRotationChecker::LockLandscapeRight() { Lock(app::Orientation::LandscapeRight, kIconLocked); }

void GestoRotationChecker::LockByRotation(int rotation) {
    if (rotation == 2) {
        LockLandscapeLeft();
    } else if (rotation == 3) {
        LockLandscapeRight();
    } else {
        LockPortrait();
    }
}

Routine GestoRotationChecker::ForceAndOrientation(app::Orientation orientation) {
    app::Orientation before = app::orientation();
    for (int i = 0; i < 3; ++i) {
        app::setOrientation(orientation);
        co_await untilTrue([before] { return app::orientation() != before; });
        before = app::orientation();
        co_await waitSeconds(0.5);
    }
}

// Only ever switches the node off. Each product variant other than iPhone is treated as Android,
// so there a node marked IPhonePlayer goes off and one marked Android is left as it was.
void GestoPlatformActive::onCreate() {
    const bool onIPhone = isIPhone();
    if ((platform == ActivePlatform::Android && onIPhone) || (platform == ActivePlatform::IPhonePlayer && !onIPhone))
        node().setActive(false);
}
