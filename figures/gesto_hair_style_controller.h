// gesto_hair_style_controller.h: on every hair template: its renderer, colour, and the optional
// spring-bone simulation (physicalManager on the hair, physicalBone the swinging root).
#pragma once

#include "platform/fields.h"
#include "platform/frame.h"
#include "platform/hair.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/texture.h"

class gestoModelController;

class gestoHairStyleController : public plat::Component {
public:
    plat::Ref<plat::hair::SpringSystem> physicalManager;
    plat::Ref<plat::hair::SpringChain> physicalBone;
    bool isPhysicsOn = true;
    plat::Ref<plat::RendererBase> myRenderer;
    int materialIndex = 0;
    plat::Asset<plat::Texture> myTexture;

    PLAT_FIELDS(gestoHairStyleController, physicalManager, physicalBone, isPhysicsOn, myRenderer, materialIndex,
                myTexture)

    // The shared prop colour `index` with the hair's own texture.
    void ChangeMaterial(int index);
    bool bHasPhysicsHair() const { return static_cast<bool>(physicalManager); }
    // Switches the simulation; isPhysicsOn stays as it is.
    void TogglePhysics(bool on);
    // Collides with the figure's colliders (those outside the hair) and the floor; on or off by
    // the figure's hair-physics switch.
    void InitPhysics(gestoModelController& figure);
};
