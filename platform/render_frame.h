// render_frame.h: what one frame draws, gathered from the scene and handed to a renderer backend.
#pragma once

#include "platform/camera_view.h"
#include "platform/material.h"
#include "platform/mesh.h"

#include <vector>

namespace plat {

struct DrawItem {
    Asset<Mesh> mesh;
    Mat4 model{1.0f};
    // The renderer's slots in order: the mesh's range i is drawn with slot i (the last for more ranges).
    std::vector<Asset<Material>> materials;
    // Skin matrices in the renderer's local frame (skinMatrices()); empty for a static mesh.
    std::vector<Mat4> skin;
};

struct LightItem {
    Vec3 direction{0.0f, -1.0f, 1.0f};  // where the light travels (the node's forward axis)
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    bool castsShadows = false;
};

// A soft blob on the floor: darkest at the centre, gone at the radius.
struct ContactShadowItem {
    Vec3 centre{0.0f};
    float radius = 0.0f;
    float strength = 0.0f;  // 0..1, the darkening at the centre
};

struct RenderFrame {
    CameraView camera;
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;  // the first light casting shadows is the main one
    std::vector<ContactShadowItem> contactShadows;
    // Clear to (0, 0, 0, 0) and skip the background gradient (screenshots with alpha).
    bool transparentBackground = false;
    Color backgroundTop{0.80f, 0.81f, 0.82f, 1.0f};
    Color backgroundBottom{0.52f, 0.53f, 0.55f, 1.0f};
    float fishEyeStrength = 0.0f;  // 0 none .. 1 strongest
};

}  // namespace plat
