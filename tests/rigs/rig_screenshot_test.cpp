// Renders one posed object of each kind headless and keeps the picture as a test artefact.
#include "content/animal_rigs.h"
#include "figures/gesto_dragon_controller.h"
#include "figures/gesto_horse_controller.h"
#include "platform/app.h"
#include "platform/frame.h"
#include "platform/render.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace plat;
using plat::testing::Harness;

Image renderAndRead(Harness& h) {
    Image out;
    const auto id = frame::addSystem(Phase::EndOfFrame, [&] {
        out = render::readScreen({0, 0, app::screenWidth(), app::screenHeight()}, PixelFormat::Rgb24);
    });
    h.frame();
    frame::removeSystem(id);
    return out;
}

void keep(const Image& img, const char* name) {
    const char* dir = std::getenv("GESTO_ARTIFACT_DIR");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    const Bytes png = img.encodePng();
    std::ofstream(std::filesystem::path(dir) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

Ref<Node> place(const Asset<Template>& source, Vec3 at, float yaw) {
    Ref<Node> n = instantiate(source);
    EXPECT_TRUE(n);
    if (n) {
        n->setLocalPosition(at);
        n->setLocalEuler({0, yaw, 0});
    }
    return n;
}

TEST(RigScreenshot, OneOfEachKindPosed) {
    Harness h(Harness::Render::Gl, {1600, 900});
    ASSERT_TRUE(h.rendering());
    Ref<Node> cam = Node::create("Camera");
    cam->setLocalPosition({0, 3.2f, -9.5f});
    cam->lookAt({0, 1.0f, 0});
    cam->attach<Camera>().setMain(true);
    Ref<Node> light = Node::create("Light");
    light->setLocalEuler({45, 30, 0});
    light->attach<Light>().setCastsShadows(true);

    Ref<Node> horse = place(content::buildHorse(), {-3.0f, 0, 0}, 60.0f);
    auto* rig = horse->component<gestoHorseController>();
    ASSERT_NE(rig, nullptr);
    rig->GetJointAtName("horse_Neck")->setLocalEuler({0, 0, 20});
    rig->GetJointAtName("horse_FrontArm_left")->setLocalEuler({0, 0, 35});
    rig->GetJointAtName("horse_FrontLeg_left")->setLocalEuler({0, 0, -70});
    rig->ChangeMaterial(0);

    Ref<Node> dragon = place(content::buildDragon(), {1.5f, 0, 1.5f}, -120.0f);
    auto* wyrm = dragon->component<GestoDragonController>();
    ASSERT_NE(wyrm, nullptr);
    wyrm->GetJointAtName("Neck1")->setLocalEuler({0, 0, 15});
    wyrm->GetJointAtName("Wing_L_Arm1")->setLocalEuler({-30, 0, 0});
    wyrm->GetJointAtName("Tail3")->setLocalEuler({0, 25, 0});
    wyrm->ChangeMaterial(0);

    const Image img = renderAndRead(h);
    keep(img, "rigs_posed.png");
}

}  // namespace
