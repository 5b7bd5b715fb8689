// gesto_highlight_controller.h: one hidden pick part of a rig.
//
// A highlight part is a skinned mesh that follows the skeleton. Its node is named "highlight_" plus
// the joint name, sits on layer 30 and carries a mesh collider: picking hits the collider, and the
// mesh is shown to mark the selected joint. Every part starts hidden. The collider is only as fresh
// as the last RefreshColliderMesh: rigs call it after each pose change, not per frame.
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/render.h"
#include "platform/scene.h"

class GestoHighlightController : public plat::Component {
public:
    plat::Ref<plat::Node> myParent;               // the rig object the part belongs to (template)
    plat::Ref<plat::SkinnedRenderer> myMesh;      // the part's own renderer when the template leaves it empty
    int myPartsIndex = 0;                         // index of the part's joint in its rig's joint list

    PLAT_FIELDS(GestoHighlightController, myParent, myMesh, myPartsIndex)

    void onCreate() override;
    void onStart() override;

    // Rebakes the collider from the current skinned pose; the previous baked mesh is released.
    void RefreshColliderMesh();
    void ShowHighlightMesh(bool _bToggle);
};
