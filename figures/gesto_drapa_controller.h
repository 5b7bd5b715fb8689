// gesto_drapa_controller.h: a body part the skirt's cloth collides with: its mesh collider is
// rebaked from the part's skinned mesh whenever the figure's pick colliders are.
#pragma once

#include "platform/cloth.h"
#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/render.h"
#include "platform/scene.h"

class GestoDrapaController : public plat::Component {
public:
    plat::Ref<plat::SkinnedRenderer> myMesh;  // the skinned renderer on this object when empty
    plat::Ref<plat::cloth::BodyCollider> myDrapaCollider;

    PLAT_FIELDS(GestoDrapaController, myMesh, myDrapaCollider)

    void RefreshCollider();
};
