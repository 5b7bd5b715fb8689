// Touch and mouse picking against layer 30 (the rigs' hidden highlight parts), and the selection
// operations the picking, the object list, undo and creation share.
#include "editor/gesto_main_manager.h"

#include "platform/render.h"
#include "platform/ui.h"

#include <glm/geometric.hpp>

using namespace plat;

namespace {

constexpr int kPickLayer = 30;
constexpr float kTapSeconds = 0.2f;
constexpr float kTapPixels = 10.0f;

Vec3 screenPoint(Vec2 px) { return {px.x, px.y, 0.0f}; }

void show(const Ref<Node>& n, bool on) {
    if (n) n->setActive(on);
}

}  // namespace

bool gestoMainManager::isTouchDown() {
    if (input::touchCount() > 0) {
        const input::Touch first = input::touch(0);
        if (first.phase == input::TouchPhase::Pressed) {
            lastTouchPosition = screenPoint(first.position);
            touchSource_ = TouchSource::Touch;
            touchId_ = first.id;
            return true;
        }
    }
    for (int button = 0; button < 3; ++button) {
        if (!input::buttonPressed(button)) continue;
        lastTouchPosition = screenPoint(input::pointer());
        touchSource_ = TouchSource::Mouse;
        mouseButton_ = button;
        return true;
    }
    return false;
}

bool gestoMainManager::isTouchUp() {
    touchUpOverUi_ = false;
    if (touchSource_ == TouchSource::Touch) {
        for (int i = 0; i < input::touchCount(); ++i) {
            const input::Touch t = input::touch(i);
            if (t.id != touchId_ || t.phase != input::TouchPhase::Released) continue;
            lastTouchPosition = screenPoint(t.position);
            touchUpOverUi_ = ui::isOverUi(t.position);
            touchSource_ = TouchSource::None;
            return true;
        }
    } else if (touchSource_ == TouchSource::Mouse && input::buttonReleased(mouseButton_)) {
        lastTouchPosition = screenPoint(input::pointer());
        touchSource_ = TouchSource::None;
        return true;
    }
    return false;
}

bool gestoMainManager::isTouchUI() const {
    if (input::touchCount() > 0) {
        const input::Touch first = input::touch(0);
        if (first.phase == input::TouchPhase::Pressed) return ui::isOverUi(first.position);
    }
    return (input::buttonPressed(0) || input::buttonPressed(1)) && ui::isOverUi(input::pointer());
}

bool gestoMainManager::isReleaseUI() const { return touchUpOverUi_; }

bool gestoMainManager::isMultiTouchMode() const { return input::touchCount() > 1; }

std::optional<RayHit> gestoMainManager::CastPickRay() const {
    const Camera* camera = render::mainCamera();
    if (!camera) return std::nullopt;
    const Ray ray = camera->rayThroughPixel({lastTouchPosition.x, lastTouchPosition.y});
    return physics::castRay(ray, kInfinity, layerBit(kPickLayer));
}

void gestoMainManager::updateTouchDown() {
    bCheckModeUnselectJoint = false;
    curTouchModelUniqID = -1;
    curTouchJointID = -1;
    curTouchType = TouchedModelType::eNone;
    ptUnselectStartPos = Vec3(0.0f);
    isTwoTouchGesture = false;

    if (isTouchUI()) {
        isTouchLock = true;
        return;
    }
    const std::optional<RayHit> hit = CastPickRay();
    if (!hit) {
        dtSelectJoint = 0.0f;
        bCheckModeUnselectJoint = true;
        ptUnselectStartPos = lastTouchPosition;
        return;
    }
    const Node* node = hit->node.get();
    const GestoHighlightController* part = node ? node->component<GestoHighlightController>() : nullptr;
    const Node* owner = part ? part->myParent.get() : nullptr;
    if (const gestoModelController* figure = owner ? owner->component<gestoModelController>() : nullptr) {
        curTouchType = TouchedModelType::eHumanModel;
        curTouchModelUniqID = figure->uniqueID;
        curTouchJointID = part->myPartsIndex;
    }
}

void gestoMainManager::updateTouchUP_ModelControl() {
    if (curTouchModelUniqID != -1 || curTouchJointID != -1) {
        const std::optional<RayHit> hit = CastPickRay();
        if (!hit || isHideAllUI) return;
        const Node* node = hit->node.get();
        const GestoHighlightController* part = node ? node->component<GestoHighlightController>() : nullptr;
        const Node* owner = part ? part->myParent.get() : nullptr;
        if (owner && owner->component<gestoModelController>()) setTouchUP_SelectModel(*part);
        return;
    }
    if (!bCheckModeUnselectJoint || dtSelectJoint > kTapSeconds) return;
    if (isHideAllUI) {
        show(groupLayer2, true);
        isHideAllUI = false;
    } else if (glm::distance(lastTouchPosition, ptUnselectStartPos) < kTapPixels) {
        DeselectJoint();
    }
}

void gestoMainManager::setTouchUP_SelectModel(const GestoHighlightController& part) {
    const Node* owner = part.myParent.get();
    gestoModelController* figure = owner ? owner->component<gestoModelController>() : nullptr;
    if (!figure || figure->uniqueID != curTouchModelUniqID || part.myPartsIndex != curTouchJointID ||
        curTouchType != TouchedModelType::eHumanModel) {
        return;
    }
    if (isFingerEditMode) {
        if (curSelectedModel.get() != figure) return;
        const std::string joint = figure->GetJointName(part.myPartsIndex);
        const bool allowed = (curSelectedHandSide == 0 && joint.find("LeftHand") != std::string::npos) ||
                             (curSelectedHandSide == 1 && joint.find("RightHand") != std::string::npos);
        if (!allowed) return;
    }
    SetSelectModel(figure->uniqueID, false, false);
    figure->SetSelectJoint(part.myPartsIndex);
}

void gestoMainManager::SetSelectModel(int uniqueID, bool bCameraAutoFocused, bool isSelectFullBody) {
    DeselectAllObjects();
    const Ref<gestoModelController> model = GetModelController(uniqueID);
    if (!model) return;
    curSelectedModel = model;
    if (isSelectFullBody) model->SelectAll(true);
}

void gestoMainManager::DeselectAllObjects() {
    for (const auto& model : myLoadedModelList) {
        if (model) model->SelectAll(false);
    }
    curSelectedModel = {};
}

void gestoMainManager::DeselectJoint() {
    CloseWingEditMode();
    if (gestoModelController* model = curSelectedModel.get()) model->SelectAll(false);
}

void gestoMainManager::CloseWingEditMode() {
    isFingerEditMode = false;
    show(underMainMenu, true);
    show(uiGroupWorkHistory, true);
    for (const auto& button : GroupTopButtons) show(button, true);
}

void gestoMainManager::OnClickHideAllUI() {
    show(groupLayer2, false);
    isHideAllUI = true;
}
