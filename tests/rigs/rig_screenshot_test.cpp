// Renders one posed object of each kind headless and keeps the picture as a test artefact.
#include "content/animal_rigs.h"
#include "figures/gesto_dino_controller.h"
#include "figures/gesto_dragon_controller.h"
#include "content/vehicle_rigs.h"
#include "figures/gesto_horse_controller.h"
#include "figures/gesto_vehicle_controller.h"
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
    cam->setLocalPosition({0, 5.0f, -12.0f});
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

    const int dinoTypes = static_cast<int>(content::dinosaurTypes().size());
    EXPECT_EQ(dinoTypes, 6);
    for (int type = 1; type <= dinoTypes; ++type) {
        Ref<Node> dino = place(content::buildDinosaur(type), {-7.0f + 2.6f * type, 0, 6.0f}, -90.0f);
        auto* rig = dino->component<GestoDinoController>();
        ASSERT_NE(rig, nullptr);
        rig->GetJointAtName("Neck1")->setLocalEuler({0, 15, 0});
        rig->GetJointAtName("Tail2")->setLocalEuler({0, -20, 0});
        rig->GetJointAtName("LowerJaw")->setLocalEuler({0, 0, -15});
        rig->ChangeMaterial(type % 3);
    }

    int slot = 0;
    for (int type : content::vehicleTypes()) {
        const bool car = type >= 8;
        Ref<Node> v = place(content::buildVehicle(type), {car ? 5.0f - 2.4f * (type - 8) : -6.0f + 1.3f * slot, 0, car ? -3.0f : 3.0f}, car ? 30.0f : 90.0f);
        auto* rig = v->component<GestoVehicleController>();
        ASSERT_NE(rig, nullptr);
        rig->ChangeMaterial(slot % 8);
        if (plat::Node* bar = rig->GetJointAtName("HandleBar").get()) bar->setLocalEuler({0, 25, 0});
        if (plat::Node* door = rig->GetJointAtName("Door_Front_Left").get()) door->setLocalEuler({0, -50, 0});
        if (plat::Node* wheel = rig->GetJointAtName("Wheel_Front_Left").get()) wheel->setLocalEuler({0, 20, 0});
        ++slot;
    }

    const Image img = renderAndRead(h);
    keep(img, "rigs_posed.png");
}

}  // namespace
