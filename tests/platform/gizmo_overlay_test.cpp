// The gizmo overlay through the GL renderer: handles show in their axis colours on top of a box
// that stands between them and the camera, and the dragged handle turns yellow. The image is
// saved under $GESTO_ARTIFACT_DIR.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app.h"
#include "platform/gizmo.h"
#include "platform/render.h"
#include "platform/testing/harness.h"
#include "platform/testing/pictures.h"

namespace plat {
namespace {

// Box of the given half size, clockwise fronts seen from outside.
Asset<Mesh> box(float half) {
    // A face gets four vertices of its own, because a vertex shared round a corner could carry
    // just one of the three normals. Six faces give 24 vertices and 36 indices.
    auto m = Mesh::create();
    const Vec3 axes[3] = {kRight, kUp, kForward};
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.0f, 1.0f}) {
            // Taking the axes in cyclic order makes u cross v equal to +axes[a] for a = 0, 1 and
            // 2. On the s = -1 face the normal flips while u and v do not, so the same corner
            // order turns the other way when seen from outside.
            const Vec3 n = axes[a] * s, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(m->positions.size());
            for (Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                m->positions.push_back((n + u * c.x + v * c.y) * half);
                m->normals.push_back(n);
            }
            // Swapping the last two indices of both triangles undoes that flip, so the two faces
            // of an axis keep the same winding as seen from outside. base is read before the
            // corners are pushed, so it is the face's first vertex.
            if (s > 0) m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    return m;
}

// True when the channel is above 0.6 and beats the mean of the other two by more than 0.3. For
// (0.9, 0.3, 0.3) and red, 0.9 > 0.3 + 0.3 holds; white fails, as 1 > 1.3 is false. Yellow (1, 1,
// 0) would pass as red, 1 > 0.5 + 0.3, which is why the held handle is tested channel by channel.
bool dominant(const Color& c, float Color::*channel) {
    const float v = c.*channel;
    return v > 0.6f && v > (c.r + c.g + c.b - v) / 2.0f + 0.3f;
}

TEST(GizmoOverlay, HandlesAreDrawnOnTopInAxisColoursAndTheActiveOneYellow) {
    testing::Harness h(testing::Harness::Render::Gl, {1280, 720});
    if (!h.rendering()) GTEST_SKIP() << "no headless GL context here";
    Ref<Node> cam = Node::create("Camera");
    cam->setLocalPosition({0, 0, -10});
    cam->attach<Camera>().setMain(true);
    Ref<Node> light = Node::create("Light");
    light->setLocalEuler({30, 0, 0});
    light->attach<Light>();
    Ref<Node> wall = Node::create("Wall");
    // The box spans z = -5 to -1, so it stands wholly in front of the target at the origin. A
    // handle drawn with ordinary depth testing would be hidden behind it.
    wall->setLocalPosition({0, 0, -3});
    auto& r = wall->attach<Renderer>();
    r.setMesh(box(2.0f));
    r.setMaterialAsset(0, Material::create());
    Ref<Node> target = Node::create("Target");
    Ref<Gizmo> g = gizmo::toolkit().create(GizmoKind::Move);
    g->setTarget(target);
    const Vec2 centre{640, 360};

    const Image idle = plat::testing::drawFrame(h);
    plat::testing::keepArtifact(idle, "gizmo_move.png");
    // Image rows count up from the bottom, so (640, 410) lies 50 pixels above the centre, on the y
    // handle, and (690, 360) lies 50 to the right, on the x handle.
    const Color xArrow = idle.pixel(690, 360), yArrow = idle.pixel(640, 410), wallOnly = idle.pixel(800, 500);
    EXPECT_TRUE(dominant(xArrow, &Color::r)) << xArrow.r << " " << xArrow.g << " " << xArrow.b;
    EXPECT_TRUE(dominant(yArrow, &Color::g)) << yArrow.r << " " << yArrow.g << " " << yArrow.b;
    EXPECT_LT(std::abs(wallOnly.r - wallOnly.b), 0.1f) << "the wall, untinted, away from the handles";

    // The press lands on the pixel sampled as xArrow above, so the same spot is compared idle and
    // held.
    input::backend().moveMouse(centre + Vec2(50, 0));
    input::backend().pressButton(0);
    const Image active = plat::testing::drawFrame(h);
    const Color held = active.pixel(690, 360);
    EXPECT_TRUE(held.r > 0.8f && held.g > 0.7f && held.b < 0.4f) << held.r << " " << held.g << " " << held.b;
    // The release is followed by a frame so that it is sampled before the gizmo goes and the
    // button is up for the gizmos below.
    input::backend().releaseButton(0);
    h.frame();
    gizmo::toolkit().destroy(g);

    // Rings for rotation (x and y seen edge on), cubes at the ends of the scale sliders.
    struct Look {
        GizmoKind kind;
        const char* artifact;
        Vec2 pixel;
        float Color::*channel;
    };
    // The offset (70.7, 70.7) is 100 pixels from the centre at 45 degrees, on the z ring and clear
    // of the x and y rings, which show as straight lines along the axes. The scale probes sit 4
    // pixels off the axis, to hit the cube rather than the thin line leading to it.
    for (const Look& look : {Look{GizmoKind::Rotate, "gizmo_rotate.png", centre + Vec2(70.7f, 70.7f), &Color::b},
                             Look{GizmoKind::Rotate, nullptr, centre + Vec2(0, 90), &Color::r},
                             Look{GizmoKind::Scale, "gizmo_scale.png", centre + Vec2(94, 4), &Color::r},
                             Look{GizmoKind::Scale, nullptr, centre + Vec2(4, 94), &Color::g}}) {
        // A gizmo is made and destroyed per look, so handles of one kind cannot colour the pixel
        // probed for the next.
        Ref<Gizmo> other = gizmo::toolkit().create(look.kind);
        other->setTarget(target);
        const Image img = plat::testing::drawFrame(h);
        if (look.artifact) plat::testing::keepArtifact(img, look.artifact);
        const Color c = img.pixel(static_cast<int>(look.pixel.x), static_cast<int>(look.pixel.y));
        EXPECT_TRUE(dominant(c, look.channel)) << c.r << " " << c.g << " " << c.b;
        gizmo::toolkit().destroy(other);
    }
}

}  // namespace
}  // namespace plat
