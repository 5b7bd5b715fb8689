// gesto_rotation_checker.h: keeps the editing scene's interface right for the screen's shape.
//
//   GestoRotationChecker& checker = canvasNode->attach<GestoRotationChecker>();
//   checker.AnchorLeftTop = ...;            // the ten corner widgets, before its first frame
//   checker.DPICurrent = 960; checker.SetUIRoot();   // the large-UI mode, laid out at once
//
// The screen's shorter side spans DPICurrent UI pixels (portrait: fit to width, landscape and
// square: fit to height); every widget follows the new scale and the ten corner widgets are
// anchored again to their corners with the offsets they had when it started. The screen size is
// polled every 1.5 s. The lock operations set the orientation lock and the rotate icon; on the
// desktop the window's shape is the user's, so a lock that would swap its sides only records the
// lock and the icon.
#pragma once

#include "platform/app.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/ui_canvas.h"
#include "platform/ui_sprite.h"

struct AnchorOrig {
    int leftAnchor = 0;
    int rightAnchor = 0;
    int topAnchor = 0;
    int bottomAnchor = 0;

    AnchorOrig() = default;
    AnchorOrig(int left, int right, int top, int bottom) { Set(left, right, top, bottom); }
    void Set(int left, int right, int top, int bottom) {
        leftAnchor = left;
        rightAnchor = right;
        topAnchor = top;
        bottomAnchor = bottom;
    }
    bool operator==(const AnchorOrig&) const = default;

    PLAT_FIELDS(AnchorOrig, leftAnchor, rightAnchor, topAnchor, bottomAnchor)
};

class GestoRotationChecker : public plat::Component {
public:
    static constexpr double kPollSeconds = 1.5;
    static constexpr const char* kIconLocked = "Img_GestoUI_Icon_CellphoneRotateLock01";
    static constexpr const char* kIconEnabled = "Img_GestoUI_Icon_CellphoneRotateEnable01";

    plat::Ref<plat::ui::Canvas> myRoot;
    float oldScreenWidth = 0.0f;
    float oldScreenHeight = 0.0f;
    plat::Ref<plat::ui::Widget> AnchorLeftTop;
    plat::Ref<plat::ui::Widget> AnchorRightTop;
    plat::Ref<plat::ui::Widget> AnchorLeftBottom;
    plat::Ref<plat::ui::Widget> AnchorRightBottom;
    plat::Ref<plat::ui::Widget> AnchorLeftTop2;
    plat::Ref<plat::ui::Widget> AnchorRightTop2;
    plat::Ref<plat::ui::Widget> AnchorLeftBottom2;
    plat::Ref<plat::ui::Widget> AnchorleftBottom3;
    plat::Ref<plat::ui::Widget> AnchorLeftTop3;
    plat::Ref<plat::ui::Widget> AnchorRightTop3;
    bool bIPhoneMode = false;
    AnchorOrig leftTopOrig;
    AnchorOrig rightTopOrig;
    AnchorOrig leftBottomOrig;
    AnchorOrig RightBottomOrig;
    AnchorOrig leftTopOrig2;
    AnchorOrig rightTopOrig2;
    AnchorOrig leftBottomOrig3;
    AnchorOrig LeftTopOrig3;
    AnchorOrig RightTopOrig3;
    plat::Ref<plat::Node> RePositionGroup;
    plat::Ref<plat::Node> screen_rotButton;
    plat::Ref<plat::ui::Sprite> screen_rotSprite;
    AnchorOrig margin;
    int DPICurrent = 720;
    bool isInit = false;

    void SetUIRoot();
    // The widget's edge offsets; an edge without an anchor takes the offset its size gives it
    // from the opposite edge.
    static AnchorOrig SetOrig(const plat::ui::Widget* widget);
    void SetAnchorPotrait(const AnchorOrig& orig, plat::ui::Widget* widget, bool isLeft, bool isTop, bool isCenter);
    void SetAnchorLandscape(const AnchorOrig& orig, plat::ui::Widget* widget, bool isLeft, bool isTop, bool isCenter);
    void LockPortrait();
    void LockLandscapeLeft();
    void LockLandscapeRight();
    // The screen-rotation setting: 1 portrait, 2 landscape-left, 3 landscape-right.
    void LockByRotation(int rotation);
    void CheckForChange();
    plat::Routine ForceAndOrientation(plat::app::Orientation orientation);
    // The orientation lock set last.
    plat::app::Orientation lockedOrientation() const { return locked_; }

    void onCreate() override;
    void onStart() override;

    PLAT_FIELDS(GestoRotationChecker, myRoot, oldScreenWidth, oldScreenHeight, AnchorLeftTop, AnchorRightTop,
                AnchorLeftBottom, AnchorRightBottom, AnchorLeftTop2, AnchorRightTop2, AnchorLeftBottom2,
                AnchorleftBottom3, AnchorLeftTop3, AnchorRightTop3, bIPhoneMode, leftTopOrig, rightTopOrig,
                leftBottomOrig, RightBottomOrig, leftTopOrig2, rightTopOrig2, leftBottomOrig3, LeftTopOrig3,
                RightTopOrig3, RePositionGroup, screen_rotButton, screen_rotSprite, margin, DPICurrent, isInit)

private:
    plat::Routine LayoutRoutine();
    void Lock(plat::app::Orientation orientation, const char* icon);
    void ReanchorAll();
    plat::app::Orientation locked_ = plat::app::Orientation::Portrait;
};

// Hides its UI part on the other phone platform.
class GestoPlatformActive : public plat::Component {
public:
    enum class ActivePlatform { Android = 0, IPhonePlayer = 1 };
    ActivePlatform platform = ActivePlatform::Android;

    void onCreate() override;

    PLAT_FIELDS(GestoPlatformActive, platform)
};
