// render.h: what the renderer draws: mesh renderers, lights and cameras, and the global settings.
//
//   auto& r = body->attach<SkinnedRenderer>();
//   r.setMesh(mesh);
//   r.setMaterialAsset(0, skin);
//   r.slot(0).set("_Color", Color{0.8f, 0.7f, 0.6f});   // makes a per-renderer instance
//
// Nodes are drawn when active in the tree, their renderer is enabled and their layer is in the main
// camera's layerBits. The two lights are directional along their node's forward axis; the first
// one casting shadows is the main light.
#pragma once

#include "platform/camera_view.h"
#include "platform/image.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/ray.h"
#include "platform/render_frame.h"
#include "platform/render_settings.h"
#include "platform/scene.h"

#include <optional>
#include <span>
#include <vector>

namespace plat {

// Mesh and ordered material slots, shared by both renderer kinds ("the material" is slot 0).
class RendererBase : public Component {
public:
    Asset<Mesh> mesh() const { return mesh_; }
    void setMesh(Asset<Mesh> mesh) { mesh_ = std::move(mesh); }

    std::size_t materialCount() const { return slots_.count(); }
    void setMaterialCount(std::size_t n) { slots_.setCount(n); }
    Asset<Material> materialAsset(std::size_t i = 0) const { return slots_.asset(i); }
    // Drops any instance in that slot.
    void setMaterialAsset(std::size_t i, Asset<Material> material) { slots_.setAsset(i, std::move(material)); }
    // Reads the instance if any, else the asset; the first write makes this renderer's instance.
    MaterialSlot slot(std::size_t i = 0) { return slots_.slot(i); }
    // What is drawn in slot i.
    Asset<Material> drawnMaterial(std::size_t i = 0) const { return slots_.drawn(i); }

protected:
    Asset<Mesh> mesh_;
    MaterialSlots slots_;
};

class Renderer : public RendererBase {
public:
    PLAT_FIELDS(Renderer, mesh_, slots_)
};

class SkinnedRenderer : public RendererBase {
public:
    const std::vector<Ref<Node>>& bones() const { return bones_; }
    void setBones(std::vector<Ref<Node>> bones) { bones_ = std::move(bones); }
    Ref<Node> rootBone() const { return rootBone_; }
    void setRootBone(Ref<Node> root) { rootBone_ = root; }

    // The pose as it is now, in this node's local frame (its scale included), so a collider on this
    // node with `out` coincides with the drawn surface.
    void bakePose(Mesh& out) const;
    // Skin matrices of the current pose (renderer-local); a missing bone keeps its bind pose. They
    // are made again only when a bone, this node or the mesh changed since the last call.
    const std::vector<Mat4>& skinMatrices() const;

    // While set, this already deformed surface (in this node's local frame) is drawn in place of
    // the skinned mesh: a running cloth simulation hands its surface over this way.
    void setDrawnSurface(Asset<Mesh> surface) { surface_ = std::move(surface); }
    const Asset<Mesh>& drawnSurface() const { return surface_; }

    PLAT_FIELDS(SkinnedRenderer, mesh_, slots_, bones_, rootBone_)

private:
    bool skinIsCurrent() const;

    std::vector<Ref<Node>> bones_;
    Ref<Node> rootBone_;
    Asset<Mesh> surface_;
    // What the last skin matrices were made from: a world version per bone (0: missing) and of
    // this node, and the mesh with its version.
    mutable std::vector<Mat4> skin_;
    mutable std::vector<Ref<Node>> skinBones_;
    mutable std::vector<std::uint32_t> skinBoneVersions_;
    mutable std::uint32_t skinNodeVersion_ = 0;
    mutable const Mesh* skinMesh_ = nullptr;
    mutable std::uint64_t skinMeshVersion_ = 0;
};

class Light : public Component {
public:
    float intensity() const { return intensity_; }
    void setIntensity(float v) { intensity_ = v; }
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    bool castsShadows() const { return castsShadows_; }
    void setCastsShadows(bool on) { castsShadows_ = on; }

    PLAT_FIELDS(Light, intensity_, color_, castsShadows_)

private:
    float intensity_ = 1.0f;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    bool castsShadows_ = false;
};

// A soft dark blob on the floor under an object, drawn whether or not shadows are on, so that an
// object reads as standing on the ground. It sits under `follow` (the object's own node when
// empty) and fades as the object rises above the floor.
class ContactShadow : public Component {
public:
    float radius() const { return radius_; }
    void setRadius(float metres) { radius_ = std::max(metres, 0.0f); }
    float opacity() const { return opacity_; }
    void setOpacity(float o) { opacity_ = std::clamp(o, 0.0f, 1.0f); }
    Ref<Node> follow() const { return follow_; }
    void setFollow(Ref<Node> node) { follow_ = std::move(node); }

    // The blob as drawn now, on the floor plane y = 0; none when it has faded out.
    std::optional<ContactShadowItem> item() const;

    PLAT_FIELDS(ContactShadow, radius_, opacity_, follow_)

private:
    float radius_ = 0.3f;
    float opacity_ = 0.45f;
    Ref<Node> follow_;
};

inline constexpr int kUiLayer = 5;

class Camera : public Component {
public:
    bool isMain() const { return main_; }
    void setMain(bool main) { main_ = main; }
    float verticalFov() const { return fov_; }
    void setVerticalFov(float degrees) { fov_ = std::clamp(degrees, 1.0f, 179.0f); }
    float nearPlane() const { return near_; }
    void setNearPlane(float m) { near_ = m; }
    float farPlane() const { return far_; }
    void setFarPlane(float m) { far_ = m; }
    std::uint32_t layerBits() const { return layerBits_; }
    void setLayerBits(std::uint32_t bits) { layerBits_ = bits; }

    // The camera as placed now, for the current screen size.
    CameraView view() const;
    Ray rayThroughPixel(Vec2 px) const { return view().rayThroughPixel(px); }
    Vec3 pixelToWorld(Vec3 pxAndDepth) const { return view().pixelToWorld(pxAndDepth); }
    Vec3 viewportToWorld(Vec3 v) const { return view().viewportToWorld(v); }
    Vec3 worldToViewport(Vec3 w) const { return view().worldToViewport(w); }
    Vec3 worldToPixel(Vec3 w) const { return view().worldToPixel(w); }
    Vec2 pixelToViewport(Vec2 px) const { return view().pixelToViewport(px); }

    PLAT_FIELDS(Camera, main_, fov_, near_, far_, layerBits_)

    // Cameras that started keep themselves on a list, so the main camera is found without a walk.
    void onCreate() override;
    void onDestroyed() override;

private:
    bool main_ = false;
    float fov_ = 60.0f;
    float near_ = 0.1f;
    float far_ = 1000.0f;
    std::uint32_t layerBits_ = ~(1u << kUiLayer);
};

// A renderer backend (GL in the programs and tests).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void renderFrame(const RenderFrame& frame, Vec2i size) = 0;
    // From the last frame drawn, bottom-left origin.
    virtual Image readPixels(RectI rect, PixelFormat format) const = 0;
};

namespace render {

// The enabled camera flagged main whose node is active in the tree, or nullptr.
Camera* mainCamera();
// Collects what the main camera sees, at `size` pixels.
RenderFrame gatherFrame(Vec2i size);
// Draws the scene in the render phase with `backend` (nullptr: nothing is drawn). Not owned.
void setBackend(RenderBackend* backend);
RenderBackend* backend();
// Pixels of the frame just drawn (meaningful in the end-of-frame phase); black without a backend.
Image readScreen(RectI rect);
Image readScreen(RectI rect, PixelFormat format);

}  // namespace render
}  // namespace plat
