// Renders posed objects of every kind headless and keeps the pictures as test artefacts.
#include "content/animal_rigs.h"
#include "content/prop_templates.h"
#include "content/rig_parts.h"
#include "content/vehicle_rigs.h"
#include "figures/gesto_dino_controller.h"
#include "figures/gesto_dragon_controller.h"
#include "figures/gesto_horse_controller.h"
#include "figures/gesto_prop_controller.h"
#include "figures/gesto_vehicle_controller.h"
#include "platform/app.h"
#include "platform/frame.h"
#include "platform/render.h"
#include "platform/testing/harness.h"
#include "platform/testing/pictures.h"

#include <gtest/gtest.h>


namespace {

using namespace plat;
using plat::testing::Harness;

// Sets up what a picture needs besides its subjects: a main camera looking from eye to target, a
// light that casts shadows, and a square floor. It is called once per test, before the objects are
// placed.
void stage(Vec3 eye, Vec3 target, float floorSize) {
    Ref<Node> cam = Node::create("Camera");
    cam->setLocalPosition(eye);
    cam->lookAt(target);
    cam->attach<Camera>().setMain(true);
    Ref<Node> light = Node::create("Light");
    light->setLocalEuler({50, 30, 0});
    light->attach<Light>().setCastsShadows(true);
    content::Shape floor;
    floor.size = Vec3(floorSize, 0.1f, floorSize);
    // The floor is 0.1 thick and sits half of that below zero, so its upper face is at height 0,
    // where the objects stand.
    floor.at = Vec3(0, -0.05f, 0);
    auto mesh = Mesh::create();
    content::ShapeWriter(*mesh).write(floor, Mat4(1.0f));
    // The normals are derived from the triangles, so this comes after the floor has been written
    // into the mesh.
    mesh->recalculateNormals();
    auto& r = Node::create("Floor")->attach<Renderer>();
    r.setMesh(mesh);
    // The slot count is set before slot 0 is given its material.
    r.setMaterialCount(1);
    r.setMaterialAsset(0, content::flatMaterial("Floor", {0.78f, 0.78f, 0.76f, 1.0f}));
}

// The yaw replaces the root's whole local rotation, so a tilt set in a template's root would be
// lost. The object stays in the scene after the local handle has ended.
template <class Rig>
Rig& place(const Asset<Template>& source, Vec3 at, float yaw) {
    Ref<Node> n = instantiate(source);
    EXPECT_TRUE(n);
    n->setLocalPosition(at);
    n->setLocalEuler({0, yaw, 0});
    return *n->component<Rig>();
}

// The angles replace the joint's rotation and are not added to it. An unknown joint name fails the
// test and leaves this helper, but the caller carries on, so the picture is still drawn with that
// joint unposed.
void turn(GestoRigController& rig, const char* joint, Vec3 euler) {
    Node* j = rig.GetJointAtName(joint).get();
    ASSERT_NE(j, nullptr) << joint;
    j->setLocalEuler(euler);
}

// A prop standing on the ground at `at`, as the manager sets new props down.
gestoPropController& placeProp(int category, int number, Vec3 at) {
    // The prop is put at its place and turned first, because FindGround measures it as it then
    // stands. The result is taken off the height: at height 0 with a result of 0.2 the prop ends
    // at -0.2.
    auto& prop = place<gestoPropController>(content::buildProp(category, number), at, 200.0f);
    prop.node().setLocalPosition(at - Vec3(0, prop.FindGround(), 0));
    return prop;
}

TEST(RigScreenshot, OneOfEachKindPosed) {
    Harness h(Harness::Render::Gl, {1600, 900});
    // Asserted, since without a renderer there would be no picture to read a pixel from.
    ASSERT_TRUE(h.rendering());
    stage({0, 3.4f, -8.5f}, {0, 1.0f, 0}, 30.0f);

    auto& horse = place<gestoHorseController>(content::buildHorse(), {-3.4f, 0, 0.5f}, 100.0f);
    turn(horse, "horse_Neck", {0, 0, 12});
    turn(horse, "horse_FrontArm_left", {0, 0, 40});
    turn(horse, "horse_FrontLeg_left", {0, 0, -75});
    turn(horse, "horse_Tail1", {0, 0, 30});
    horse.ChangeMaterial(0);

    auto& dragon = place<GestoDragonController>(content::buildDragon(), {0.6f, 0, 2.2f}, 140.0f);
    turn(dragon, "Neck1", {0, 0, 20});
    turn(dragon, "Head", {0, 0, -25});
    turn(dragon, "LowerJaw", {0, 0, -25});
    turn(dragon, "Tail3", {0, 25, 0});
    dragon.ChangeMaterial(1);

    auto& dino = place<GestoDinoController>(content::buildDinosaur(1), {4.2f, 0, 3.5f}, 210.0f);
    turn(dino, "Neck1", {0, 20, 0});
    turn(dino, "LowerJaw", {0, 0, -20});
    turn(dino, "Tail2", {0, -25, 0});
    dino.ChangeMaterial(0);

    auto& bike = place<GestoVehicleController>(content::buildVehicle(2), {-1.0f, 0, -2.0f}, 70.0f);
    turn(bike, "HandleBar", {0, 30, 0});
    turn(bike, "PedalSet", {45, 0, 0});
    bike.ChangeMaterial(1);

    auto& car = place<GestoVehicleController>(content::buildVehicle(8), {3.6f, 0, -0.6f}, 230.0f);
    turn(car, "Door_Front_Left", {0, -55, 0});
    turn(car, "Wheel_Front_Left", {0, 25, 0});
    turn(car, "Wheel_Front_Right", {0, 25, 0});
    car.ChangeMaterial(0);

    placeProp(0, 1, {-2.0f, 0, -3.2f}).ChangeMaterial(2, false);
    placeProp(4, 1, {-2.8f, 0, -3.0f});
    placeProp(6, 1, {0.6f, 0, -3.4f});

    // A single frame is drawn after all posing and painting is done.
    const Image img = plat::testing::drawFrame(h);
    // Rows count from the bottom: the lit floor fills the lower edge.
    EXPECT_GT(img.pixel(800, 30).r, 0.5f);
    // The brightness check before this does not end the test when it fails, so the picture is kept
    // in that case too and can be looked at.
    plat::testing::keepArtifact(img, "rigs_posed.png");
}

// No pixel is checked here: the test passes if everything can be built, painted and drawn, and the
// picture is for the eye.
TEST(RigScreenshot, EveryDinosaurAndVehicle) {
    Harness h(Harness::Render::Gl, {1600, 900});
    ASSERT_TRUE(h.rendering());
    stage({0, 7.5f, -15.0f}, {0, 0.8f, 1.0f}, 60.0f);
    float x = -9.0f;
    for (int type : content::dinosaurTypes()) {
        // The remainder keeps the colour index within 0 to 2 and varies it between neighbours.
        place<GestoDinoController>(content::buildDinosaur(type), {x, 0, 5.0f}, 250.0f).ChangeMaterial(type % 3);
        x += 3.6f;
    }
    x = -8.5f;
    for (int type : content::vehicleTypes()) {
        // Types from 8 upwards are cars. They stand in a row of their own, nearer to the camera,
        // and take a wider step along x than the cycles.
        const bool car = type >= 8;
        auto& v = place<GestoVehicleController>(content::buildVehicle(type), {x, 0, car ? -3.0f : 0.0f}, car ? 210.0f : 90.0f);
        // A vehicle has eight paints, 0 to 7, so type 8 wraps round to paint 0 and type 9 to paint
        // 1.
        v.ChangeMaterial(type % 8);
        x = car ? x + 2.6f : x + 1.7f;
        if (type == 6) x = -5.0f;
    }
    plat::testing::keepArtifact(plat::testing::drawFrame(h), "rigs_dinosaurs_and_vehicles.png");
}

TEST(RigScreenshot, EveryProp) {
    Harness h(Harness::Render::Gl, {1800, 1000});
    ASSERT_TRUE(h.rendering());
    stage({0, 13.0f, -13.0f}, {0, 0, 0.6f}, 40.0f);
    const content::PropCatalogue* catalogue = content::propCatalogue();
    // The catalogue comes as a pointer that may be null, so it is checked before the loop reads
    // it.
    ASSERT_NE(catalogue, nullptr);
    // One row per tab, seventy-three at most: long tabs wrap onto extra rows.
    float z = 7.0f;
    for (const content::PropCategory& category : catalogue->categories) {
        const int count = static_cast<int>(category.props.size());
        for (int number = 1; number <= count; ++number) {
            // Prop numbers start at 1 and columns at 0. Twenty-five columns of 0.8 run from -9.6
            // to 9.6, which centres a full row.
            const int column = (number - 1) % 25;
            // Number 26 falls in column 0 again and starts a further row. Number 1 is in column 0
            // too, but its row is already open, hence the first condition.
            if (number > 1 && column == 0) z -= 0.9f;
            placeProp(category.category, number, {-9.6f + 0.8f * column, 0, z}).ChangeMaterial(number, false);
        }
        // The step between tabs is larger than the 0.9 between wrapped rows, so the tabs can be
        // told apart in the picture.
        z -= 1.3f;
    }
    plat::testing::keepArtifact(plat::testing::drawFrame(h), "rigs_props.png");
}

}  // namespace
