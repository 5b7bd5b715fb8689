/*
 * Turns the live scene into a RenderFrame, a plain list of what to draw, and passes it to the
 * installed backend once per render phase. Gathering starts from the main camera; without one the
 * frame holds just a screen size. Otherwise lights, contact shadows and mesh items are collected
 * in scene order, and skinned renderers add matrices they cache against transform and mesh
 * versions. Cameras keep a shared list of themselves between onCreate() and onDestroyed(), which
 * mainCamera() searches first. A backend must be set before pixels can be read back.
 */
#include "platform/render.h"

#include "platform/app.h"
#include "platform/fisheye.h"
#include "platform/skinning.h"
#include "platform/template_codec.h"

namespace plat {

PLAT_PACKED_COMPONENT(Renderer, "Renderer");
PLAT_PACKED_COMPONENT(SkinnedRenderer, "SkinnedRenderer");
PLAT_COMPONENT(Light, "Light");
PLAT_COMPONENT(Camera, "Camera");
PLAT_COMPONENT(FishEyeEffect, "FishEyeEffect");
PLAT_PACKED_COMPONENT(ContactShadow, "ContactShadow");

bool SkinnedRenderer::skinIsCurrent() const {
    // The caller has ruled out a null mesh. Equal bone lists also mean skinBoneVersions_ has one
    // entry per bone, so the loop below can index it freely.
    if (skinMesh_ != mesh_.get() || skinMeshVersion_ != mesh_->version() || skinBones_ != bones_ ||
        skinNodeVersion_ != node().worldVersion())
        return false;
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Node* bone = bones_[i].get();
        if (skinBoneVersions_[i] != (bone ? bone->worldVersion() : 0)) return false;
    }
    return true;
}

const std::vector<Mat4>& SkinnedRenderer::skinMatrices() const {
    if (!mesh_) {
        skin_.clear();
        // Forgetting the mesh makes the next call with a mesh rebuild, even for the same mesh as
        // before; otherwise the emptied list would pass as current.
        skinMesh_ = nullptr;
        return skin_;
    }
    if (skinIsCurrent()) return skin_;
    const Mat4 rendererWorld = node().toWorldMatrix();
    // Sized to the longer list, so with 18 bones and 20 bind poses the last two entries still get
    // a matrix.
    std::vector<Mat4> worlds(std::max(bones_.size(), mesh_->bindPoses.size()));
    skinBoneVersions_.assign(bones_.size(), 0);
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        const Node* bone = i < bones_.size() ? bones_[i].get() : nullptr;
        if (bone) {
            worlds[i] = bone->toWorldMatrix();
            // Read after toWorldMatrix(), which refreshes a stale transform and raises its
            // version.
            skinBoneVersions_[i] = bone->worldVersion();
        } else if (i < mesh_->bindPoses.size()) {
            // Multiplied by the bind pose again this gives rendererWorld, so vertices tied to the
            // missing bone stay where the mesh was modelled.
            worlds[i] = rendererWorld * glm::inverse(mesh_->bindPoses[i]);
        } else {
            worlds[i] = rendererWorld;
        }
    }
    skin_ = plat::skinMatrices(*mesh_, worlds, rendererWorld);
    skinBones_ = bones_;
    skinNodeVersion_ = node().worldVersion();
    skinMesh_ = mesh_.get();
    skinMeshVersion_ = mesh_->version();
    return skin_;
}

void SkinnedRenderer::bakePose(Mesh& out) const {
    if (!mesh_) {
        out = Mesh{};
        return;
    }
    bakeSkinned(*mesh_, skinMatrices(), out);
}

std::optional<ContactShadowItem> ContactShadow::item() const {
    const Vec3 scale = node().worldScale();
    // The wider horizontal scale counts, and its sign does not. With radius 0.3 and scale 2 the
    // blob is 0.6 wide from the centre; at height 0.45 the fade is 1 - 0.45 / 0.9 = 0.5, so
    // opacity 0.45 gives strength 0.225.
    const float radius = radius_ * std::max(std::abs(scale.x), std::abs(scale.z));
    // Fully dark on the floor, gone once the object is lifted by one and a half radii.
    const float height = std::max(node().worldPosition().y, 0.0f);
    const float strength = opacity_ * std::clamp(1.0f - height / std::max(radius * 1.5f, 1e-3f), 0.0f, 1.0f);
    if (radius <= 0.0f || strength <= 0.0f) return std::nullopt;
    // Just the centre comes from the followed node; height and scale above are this node's own.
    const Node* centre = follow_ ? follow_.get() : &node();
    const Vec3 at = centre->worldPosition();
    return ContactShadowItem{{at.x, 0.0f, at.z}, radius, strength};
}

namespace {

std::vector<Camera*>& startedCameras() {
    // Never deleted, so a camera destroyed while the program exits still finds the list.
    static std::vector<Camera*>* cameras = new std::vector<Camera*>();
    return *cameras;
}

}  // namespace

void Camera::onCreate() { startedCameras().push_back(this); }

void Camera::onDestroyed() { std::erase(startedCameras(), this); }

CameraView Camera::view() const {
    CameraView v;
    v.position = node().worldPosition();
    v.rotation = node().worldRotation();
    v.verticalFov = fov_;
    v.nearPlane = near_;
    v.farPlane = far_;
    v.screenSize = Vec2(std::max(app::screenWidth(), 1), std::max(app::screenHeight(), 1));
    return v;
}

namespace render {

namespace {

RenderBackend* gBackend = nullptr;

template <class T>
std::vector<T*> activeComponents() {
    // The result holds raw pointers in scene order, good until components are next destroyed.
    std::vector<T*> out;
    for (const Ref<Node>& root : scene::roots()) {
        Node* n = root.get();
        if (!n) continue;
        for (T* c : n->componentsInSubtree<T>(Include::ActiveOnly))
            if (c->enabled()) out.push_back(c);
    }
    return out;
}

Camera* mainCameraInSceneOrder() {
    for (Camera* c : activeComponents<Camera>())
        if (c->isMain()) return c;
    return nullptr;
}

}  // namespace

Camera* mainCamera() {
    Camera* found = nullptr;
    for (Camera* c : startedCameras()) {
        // The list is in order of creation, not scene order, which is why a second match falls
        // back to the walk.
        if (!c->isMain() || !c->enabled() || !c->node().activeInTree()) continue;
        // Two main cameras at once: the first in scene order, as a walk finds it.
        if (found) return mainCameraInSceneOrder();
        found = c;
    }
    return found;
}

RenderFrame gatherFrame(Vec2i size) {
    RenderFrame frame;
    frame.camera.screenSize = Vec2(std::max(size.x, 1), std::max(size.y, 1));
    Camera* cam = mainCamera();
    if (!cam) return frame;
    frame.camera = cam->view();
    // view() filled in the window's size; the requested size replaces it, so a frame of another
    // shape gets its own aspect ratio.
    frame.camera.screenSize = Vec2(std::max(size.x, 1), std::max(size.y, 1));
    if (const FishEyeEffect* fe = cam->node().component<FishEyeEffect>(); fe && fe->enabled())
        frame.fishEyeStrength = fe->strength();

    for (Light* l : activeComponents<Light>()) {
        // The first two lights in scene order win.
        if (frame.lights.size() == 2) break;
        frame.lights.push_back({l->node().forward(), l->color(), l->intensity(), l->castsShadows()});
    }
    for (const ContactShadow* c : activeComponents<ContactShadow>())
        if (auto item = c->item()) frame.contactShadows.push_back(*item);
    const std::uint32_t bits = cam->layerBits();
    for (RendererBase* r : activeComponents<RendererBase>()) {
        const int layer = r->node().layer();
        // The range test comes first because shifting by 32 or more is undefined. With the default
        // bits, layer 5 tests 1u << 5 against a cleared bit and is skipped.
        if (!r->mesh() || layer < 0 || layer > 31 || !(bits & (1u << layer))) continue;
        DrawItem item{r->mesh(), r->node().toWorldMatrix(), {}, {}};
        for (std::size_t i = 0; i < r->materialCount(); ++i) item.materials.push_back(r->drawnMaterial(i));
        if (const auto* skinned = dynamic_cast<const SkinnedRenderer*>(r)) {
            // The surface is already deformed, so skin stays empty and it is not skinned twice.
            if (skinned->drawnSurface()) item.mesh = skinned->drawnSurface();
            else item.skin = skinned->skinMatrices();
        }
        frame.items.push_back(std::move(item));
    }
    return frame;
}

void setBackend(RenderBackend* backend) {
    static bool registered = false;
    gBackend = backend;
    // The system is added once and reads gBackend each frame, so later calls merely swap the
    // backend or switch drawing off.
    if (registered) return;
    registered = true;
    frame::addSystem(Phase::Render, [] {
        if (!gBackend) return;
        const Vec2i size{std::max(app::screenWidth(), 1), std::max(app::screenHeight(), 1)};
        gBackend->renderFrame(gatherFrame(size), size);
    });
}

RenderBackend* backend() { return gBackend; }

Image readScreen(RectI rect) { return readScreen(rect, PixelFormat::Rgb24); }

Image readScreen(RectI rect, PixelFormat format) {
    if (!gBackend) return Image(rect.w, rect.h, format);
    return gBackend->readPixels(rect, format);
}

}  // namespace render
}  // namespace plat
