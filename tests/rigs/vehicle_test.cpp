// Vehicles: turning and sliding joints from the template, their defaults, joint-info links,
// records and the paint table.
#include "content/pack_content.h"
#include "content/rig_templates.h"
#include "content/template_sink.h"
#include "content/vehicle_rigs.h"
#include "figures/gesto_vehicle_controller.h"
#include "platform/content.h"
#include "platform/format.h"

#include <map>
#include "rig_fixture.h"

namespace {

using plat::Node;
using plat::Vec3;

// Both vehicles are built anew for each test, one cycle of type 0 and one car of type 8, so tests
// may bend them freely. The member initialisers call make, which relies on the harness of the base
// class being ready.
class VehicleTest : public RigTest {
protected:
    GestoVehicleController& bike = make<GestoVehicleController>(content::buildVehicle(0));
    GestoVehicleController& car = make<GestoVehicleController>(content::buildVehicle(8));
};

std::vector<std::string> names(const std::vector<plat::Ref<Node>>& list) {
    std::vector<std::string> out;
    for (const auto& n : list) out.push_back(n->name());
    return out;
}

// Turning joints and sliding joints are kept in separate lists. The sliding ones are compared in
// order, because their values are stored by position; the turning ones are merely required to
// exist.
TEST_F(VehicleTest, TheTemplateListsTheTurningAndSlidingJoints) {
    EXPECT_EQ(names(bike.myJointPosList), (std::vector<std::string>{"Seat", "Fork"}));
    for (const char* name : {"Body", "Seat", "PedalSet", "LeftPedal", "RightPedal", "HandleBar", "Fork", "LeftBreak",
                             "RightBreak", "FrontWheel", "RearWheel"})
        EXPECT_GE(bike.GetJointIndexAtName(name), 0) << name;
    EXPECT_FALSE(bike.bHas4WheelsVehicle);
    EXPECT_TRUE(car.bHas4WheelsVehicle);
    EXPECT_EQ(names(car.myJointPosList), (std::vector<std::string>{"Window_Front_Left", "Window_Front_Right"}));
    // A vehicle has no pelvis bone of its own, so the root node takes that role. Head, jaw and
    // mirror lookups, which suit animals, answer with null or an empty name.
    EXPECT_EQ(car.GetPelvis().get(), car.RootHip.get());
    EXPECT_FALSE(car.GetSubJointAtName("Head"));
    EXPECT_FALSE(car.GetMouseJoint());
    EXPECT_EQ(car.GetMirrorJointName(), "");
}

// A link leads from the joint the user picks to the one it carries: a wheel to its tyre, a door to
// its window.
TEST_F(VehicleTest, LinkedJointsComeFromTheJointInfoComponent) {
    const struct {
        const char* joint;
        const char* linked;
    } cases[] = {
        {"Wheel_Front_Left", "Tyre_Front_Left"},
        {"Wheel_Rear_Right", "Tyre_Rear_Right"},
        {"Door_Front_Right", "Window_Front_Right"},
    };
    for (const auto& c : cases) {
        auto info = car.GetJointLockInfo(car.GetJointAtName(c.joint).get());
        // Asserted, because the next line reads through the result.
        ASSERT_TRUE(info) << c.joint;
        EXPECT_EQ(info->subJoint->name(), c.linked);
    }
    // This door has no linked joint, so the lookup gives null, just as it does for a null
    // argument.
    EXPECT_FALSE(car.GetJointLockInfo(car.GetJointAtName("Door_Back_Left").get()));
    EXPECT_FALSE(car.GetJointLockInfo(nullptr));
}

// The visible tyre shape belongs to the wheel joint's part, so choosing the wheel lights it up.
// Counting the enabled parts guards against both extremes: none shown, or the parts of other
// joints shown as well.
TEST_F(VehicleTest, SelectingAWheelShowsTheTyreItCarries) {
    const int wheel = car.GetJointIndexAtName("Wheel_Front_Left");
    car.SetSelectJoint(wheel);
    int shown = 0;
    for (const auto& part : car.HighlightArrys) {
        if (!part->myMesh->enabled()) continue;
        ++shown;
        EXPECT_EQ(part->myPartsIndex, wheel);
    }
    EXPECT_EQ(shown, 1);
    // The tyre's own joint has no part of its own.
    car.SetSelectJoint(car.GetJointIndexAtName("Tyre_Front_Left"));
    // With the tyre joint selected no part has a matching index, so everything is dark, including
    // the part lit a moment ago.
    for (const auto& part : car.HighlightArrys) EXPECT_FALSE(part->myMesh->enabled());
}

// Sliding joints are restored by position and turning joints by rotation. ResetPosition deals with
// the one joint it is given, while ResetPose covers both kinds.
TEST_F(VehicleTest, ResetsReturnTurningAndSlidingJointsToTheirDefaults) {
    Node& seat = *bike.GetPositionJointAtName("Seat").get();
    Node& bar = joint(bike, "HandleBar");
    const Vec3 seatAt = seat.localPosition();
    // HandleBar turns but does not slide, so the sliding lookup does not find it.
    EXPECT_FALSE(bike.GetPositionJointAtName("HandleBar"));
    seat.setLocalPosition(seatAt + Vec3(0, 0.2f, 0));
    bar.setLocalEuler({0, 40, 0});
    bike.ResetPosition(&bar);  // not a sliding joint
    // The seat must still be raised here, or the next reset would have nothing to prove.
    EXPECT_NE(seat.localPosition(), seatAt);
    bike.ResetPosition(&seat);
    EXPECT_EQ(seat.localPosition(), seatAt);
    // The seat is raised once more because it has just been reset. The bar still has its 40
    // degrees, so ResetPose finds one changed joint of each kind.
    seat.setLocalPosition(seatAt + Vec3(0, 0.2f, 0));
    bike.ResetPose();
    EXPECT_EQ(seat.localPosition(), seatAt);
    expectSameRotation(bar.localRotation(), plat::identityQuat());
    bike.RootHip->setLocalPosition({0, 1, 0});
    bike.ResetRootTransform();
    EXPECT_EQ(bike.RootHip->localPosition(), bike.defaultRootPosition);
}

TEST_F(VehicleTest, ASnapshotOnAFreshVehicleReproducesBothJointKindsButNotThePlacement) {
    joint(car, "Door_Front_Left").setLocalEuler({0, 300, 0});
    Node& window = *car.GetPositionJointAtName("Window_Front_Left").get();
    window.setLocalPosition(window.localPosition() - Vec3(0, 0.3f, 0));
    // The car is moved away from the origin so that a placement copied by mistake would show up on
    // the fresh car.
    car.node().setLocalPosition({4, 0, 4});
    car.ChangeMaterial(5);
    VehiclePoseData record;
    car.FillCurPose(record);
    EXPECT_EQ(record.vehicleType, 8);
    EXPECT_EQ(record.materialIndex_Main, 5);
    EXPECT_EQ(record.listJointRot.size(), car.myJointRotList.size());

    auto& fresh = make<GestoVehicleController>(content::buildVehicle(8));
    // With false as the second argument the joints and the paint are taken over, but the fresh car
    // stays at the origin.
    fresh.SetCopyPose(record, false);
    expectSameRotation(joint(fresh, "Door_Front_Left").localRotation(), plat::fromEuler({0, 300, 0}));
    EXPECT_TRUE(plat::sameVector(fresh.GetPositionJointAtName("Window_Front_Left")->localPosition(),
                                 window.localPosition()));
    EXPECT_EQ(fresh.node().localPosition(), Vec3(0.0f));
    EXPECT_EQ(fresh.GetMaterialIndex(), 5);

    // The slot sets type, colour and placement and leaves its other fields as constructed. Passing
    // true applies the placement as well, so the car moves to (1, 0, 1).
    SaveSlotData_Vehicle slot;
    slot.modelType = 9;
    slot.colorIndex = 7;
    slot.position = {1, 0, 1};
    slot.scale = Vec3(1.0f);
    fresh.SetCopyPose_Version2(slot, true);
    // The type number follows the record, although this car was built as type 8.
    EXPECT_EQ(fresh.bikeID, 9);
    EXPECT_EQ(fresh.GetMaterialIndex(), 7);
    EXPECT_TRUE(plat::sameVector(fresh.node().worldPosition(), {1, 0, 1}));
}

TEST_F(VehicleTest, EveryTypeHasEightPaintsThatGoIntoItsMainSlotInEveryMode) {
    for (int type : content::vehicleTypes()) {
        auto& v = make<GestoVehicleController>(content::buildVehicle(type));
        ASSERT_EQ(v.baseMaterials.size(), 8u) << type;
        EXPECT_EQ(v.bikeID, type);
        v.ChangeMaterial(6);
        // Colours are compared, not material objects, so the slot may hold a material of its own
        // as long as it looks like the chosen paint.
        EXPECT_EQ(v.bodyRenderer->slot(v.MainMaterialArry).color("_Color"), v.baseMaterials[6]->color("_Color"));
        // Changing the visible mode must leave the main slot with the chosen paint, so the same
        // comparison is made again.
        v.ChangeVisibleMode(2);
        EXPECT_EQ(v.bodyRenderer->slot(v.MainMaterialArry).color("_Color"), v.baseMaterials[6]->color("_Color"));
        // Valid paints are 0 to 7. Index 8 is refused and the earlier choice of 6 stays.
        v.ChangeMaterial(8);
        EXPECT_EQ(v.GetMaterialIndex(), 6);
    }
}

TEST_F(VehicleTest, TemplatesShipInTheirPacksUnderTheirAssetNames) {
    EXPECT_EQ(content::vehiclePath(7), "assets/resources/assetbundleresources/bicyclepack/prefabs/prefab_vehicle_07");
    EXPECT_EQ(content::vehiclePath(8), "assets/resources/assetbundleresources/CarPack/Prefabs/prefab_vehicle_car01");
    // Maps each asset name to the pack it ships in and the function that builds its template.
    std::map<std::string, std::pair<int, content::TemplateMaker>> shipped;
    content::forEachPackTemplate([&](int pack, const std::string& asset, content::TemplateMaker make) {
        // Inserting reports false when the name is already there, which is how a template listed
        // twice is caught.
        EXPECT_TRUE(shipped.emplace(asset, std::make_pair(pack, std::move(make))).second) << asset << " twice";
    });
    const auto packOf = [&](const std::string& path) {
        // Asset names are looked up in lower case and with ".prefab" added, while the paths have
        // neither: the car path contains "CarPack". A path that ships in no pack gives -1.
        auto it = shipped.find(plat::toLowerAscii(path) + ".prefab");
        return it == shipped.end() ? -1 : it->second.first;
    };
    for (int type : content::vehicleTypes()) {
        SCOPED_TRACE(type);
        // Asserted so that the lookup by name below finds an existing entry. The index operator
        // would otherwise insert an empty maker, and calling that would throw.
        ASSERT_EQ(packOf(content::vehiclePath(type)), type >= 8 ? 9 : 3);
        auto tmpl = shipped[plat::toLowerAscii(content::vehiclePath(type)) + ".prefab"].second();
        ASSERT_TRUE(tmpl);
        EXPECT_NE(tmpl->root().component<GestoVehicleController>(), nullptr);
    }
    EXPECT_EQ(packOf(content::horsePath()), 2);
    EXPECT_EQ(packOf(content::dragonPath()), 1);
    EXPECT_EQ(packOf(content::dinosaurPath(6)), 8);
    // Number 7 ships in no pack, so this also shows that packOf can report a miss.
    EXPECT_EQ(packOf(content::dinosaurPath(7)), -1);

    // The program's own content no longer hands them out.
    content::registerBuiltInContent();
    EXPECT_FALSE(plat::content::load<plat::Template>(content::horsePath()));
    EXPECT_FALSE(plat::content::load<plat::Template>(content::vehiclePath(0)));
}

// Among the flaws are an empty description with no paints, a Fork whose parent Body is not in its
// base, a box with two numbers, a type built on base "c" where just "b" exists, and a string given
// for "slides". The parts around a flaw are kept small, so that a refusal can be put down to it.
TEST(VehicleFileTest, MalformedDescriptionsAreRefused) {
    const char* cases[] = {
        "not json",
        R"({"bases": {}, "types": []})",
        R"({"paints": [[1, 0, 0]], "bases": {"b": {"joints": [{"name": "Fork", "parent": "Body", "at": [0, 0, 0]}]}},
            "types": []})",
        R"({"paints": [[1, 0, 0]], "bases": {"b": {"joints": [{"name": "Body", "at": [0, 0, 0],
            "shapes": [{"box": [1, 1]}]}]}}, "types": []})",
        R"({"paints": [[1, 0, 0]], "bases": {"b": {"joints": []}}, "types": [{"type": 1, "name": "x", "base": "c"}]})",
        R"({"paints": [[1, 0, 0]], "bases": {"b": {"joints": [{"name": "Body", "at": [0, 0, 0], "slides": "yes"}]}},
            "types": []})",
        // A type's own shapes name a joint its base lacks, or are not shapes.
        R"({"paints": [[1, 0, 0]], "bases": {"b": {"joints": [{"name": "Body", "at": [0, 0, 0]}]}},
            "types": [{"type": 1, "name": "x", "base": "b", "extras": {"Basket": [{"sphere": 1}]}}]})",
        R"({"paints": [[1, 0, 0]], "bases": {"b": {"joints": [{"name": "Body", "at": [0, 0, 0]}]}},
            "types": [{"type": 1, "name": "x", "base": "b", "shapes": {"Body": [{"box": [1, 1]}]}}]})",
        R"({"paints": [[1, 0, 0]], "bases": {"b": {"joints": [{"name": "Body", "at": [0, 0, 0]}]}},
            "types": [{"type": 1, "name": "x", "base": "b", "extras": [1]}]})",
    };
    for (const char* text : cases) EXPECT_FALSE(content::parseVehicleFile(text)) << text;
}

}  // namespace
