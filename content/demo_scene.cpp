/*
 * Builds a small still scene from code alone: procedural sphere and box meshes, a generated floor
 * texture and a few one-colour materials. Registration only hands the build function over under
 * the scene's name; when it runs, it creates the camera and lights first and then passes each mesh
 * and material through one helper that makes the node. Objects are placed by hand so that their
 * lowest points match the floor's top at y = 0, apart from the standing figure, which hovers a
 * little.
 */
#include "content/demo_scene.h"

#include "platform/app.h"
#include "platform/render.h"

namespace content {

using namespace plat;

namespace {

// Walks from the bottom pole (v = 0, y = -radius) to the top. Each ring repeats its first vertex
// at the end so that u can reach 1 at the seam: 32 rings and 48 segments give 33 * 49 = 1617
// vertices.
Asset<Mesh> uvSphere(float radius, int rings, int segments) {
    auto m = Mesh::create();
    for (int r = 0; r <= rings; ++r) {
        const float v = float(r) / rings;
        const float phi = glm::pi<float>() * v;
        for (int s = 0; s <= segments; ++s) {
            const float u = float(s) / segments;
            const float theta = glm::two_pi<float>() * u;
            const Vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
            m->positions.push_back(n * radius);
            m->normals.push_back(n);
            m->uvs.push_back({u, v});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // With 48 segments a row holds 49 vertices, so r = 1, s = 0 gives a = 49, b = 50, c =
            // 98, d = 99.
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

// Each face has four vertices of its own, 24 in total, so that normals stay flat and the texture
// fills each side.
Asset<Mesh> box(Vec3 half) {
    auto m = Mesh::create();
    const Vec3 axes[3] = {kRight, kUp, kForward};
    for (int a = 0; a < 3; ++a) {
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 n = axes[a] * s, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const auto base = static_cast<std::uint32_t>(m->positions.size());
            for (Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                m->positions.push_back((n + u * c.x + v * c.y) * half);
                m->normals.push_back(n);
                m->uvs.push_back(c * 0.5f + 0.5f);
            }
            // On the negative side n flips but u and v do not, so the corner order is reversed to
            // keep the winding the same seen from outside.
            if (s > 0) m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    return m;
}

// A light floor with faint lines every metre (the texture repeats once over the floor).
Asset<Texture> gridTexture(int cells) {
    constexpr int kCell = 32;
    Image img(cells * kCell, cells * kCell, PixelFormat::Rgb24);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Lines lie on the first pixel of each cell; 12 cells make a 384 pixel square.
            const bool line = x % kCell == 0 || y % kCell == 0;
            img.setPixel(x, y, line ? Color{0.92f, 0.92f, 0.93f, 1} : Color{1, 1, 1, 1});
        }
    return Texture::fromImage(img, true);
}

Asset<Material> matte(Color c) {
    auto m = Material::create();
    m->set("_Color", c);
    return m;
}

void shape(const char* name, Asset<Mesh> mesh, Asset<Material> material, Vec3 at) {
    Ref<Node> n = Node::create(name);
    n->setLocalPosition(at);
    auto& r = n->attach<Renderer>();
    r.setMesh(std::move(mesh));
    r.setMaterialAsset(0, std::move(material));
}

void build() {
    Ref<Node> cam = Node::create("Main Camera");
    cam->setLocalPosition({0.0f, 1.6f, -4.5f});
    cam->lookAt({0.0f, 0.7f, 0.0f});
    cam->attach<Camera>().setMain(true);

    Ref<Node> key = Node::create("Main Light");
    key->setLocalEuler({50.0f, 30.0f, 0.0f});
    auto& keyLight = key->attach<Light>();
    keyLight.setIntensity(0.75f);
    keyLight.setColor({1.0f, 0.97f, 0.92f, 1.0f});
    keyLight.setCastsShadows(true);

    Ref<Node> back = Node::create("Back Light");
    back->setLocalEuler({20.0f, 200.0f, 0.0f});
    auto& backLight = back->attach<Light>();
    backLight.setIntensity(0.45f);
    backLight.setColor({0.85f, 0.9f, 1.0f, 1.0f});

    constexpr int kFloorCells = 12;
    auto floorMaterial = matte({0.68f, 0.68f, 0.69f, 1});
    floorMaterial->set("_MainTex", gridTexture(kFloorCells));
    floorMaterial->set("_RimColor", Color{0, 0, 0, 1});
    // The half height of 0.01 and the centre at -0.01 put the top at y = 0, and 12 cells over 12
    // units give one cell per unit.
    shape("Floor", box({kFloorCells * 0.5f, 0.01f, kFloorCells * 0.5f}), floorMaterial, {0, -0.01f, 0});

    const Color warmGrey{0.78f, 0.74f, 0.70f, 1.0f};
    shape("Sphere", uvSphere(0.45f, 32, 48), matte(warmGrey), {-0.9f, 0.45f, 0.4f});
    shape("Box", box({0.35f, 0.35f, 0.35f}), matte({0.62f, 0.66f, 0.70f, 1}), {0.9f, 0.35f, 0.2f});
    shape("Head", uvSphere(0.22f, 24, 32), matte(warmGrey), {0.0f, 1.35f, 0.9f});
    shape("Body", box({0.22f, 0.5f, 0.14f}), matte(warmGrey), {0.0f, 0.6f, 0.9f});
}

}  // namespace

void registerDemoScene() { scene::registerScene(kDemoScene, build); }

}  // namespace content
