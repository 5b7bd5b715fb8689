// gesto_billboard_button.h: a screen element that follows a point of the 3D scene: each frame it
// stands where the main camera sees `parentTransform`'s position plus `RepositionAtParent`, at a
// scale of DefaultScale + (36 - distanceCamera) / 36 x 0.5. It sits directly under the canvas.
//
//   billboard->parentTransform = folder.nodeRef();
//   billboard->RepositionAtParent = {0, 0.4f, 0};
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui_label.h"

class GestoBillboardButton : public plat::Component {
public:
    plat::Ref<plat::Node> parentTransform;
    plat::Vec3 RepositionAtParent{0.0f};
    plat::Ref<plat::ui::Label> labelNumber;
    float zoomMin = 0.0f, zoomMax = 0.0f;
    float menualScale = 0.6f;
    bool bForcedScale = true;
    float distanceCamera = 0.0f;
    plat::Vec3 oldPosition{0.0f};
    float DefaultScale = 0.6f;

    // Stands the element over the followed point now (also each frame after the objects moved).
    void Reposition();
    void onAfterUpdate() override;

    PLAT_FIELDS(GestoBillboardButton, parentTransform, RepositionAtParent, labelNumber, zoomMin, zoomMax, menualScale,
                bForcedScale, distanceCamera, oldPosition, DefaultScale)
};
