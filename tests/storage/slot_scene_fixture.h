// slot_scene_fixture.h: the editing scene with the animal and vehicle packs in the manager, and
// one posed object of every kind made through the manager's creation operations, as a user would.
#pragma once

#include "../support/every_kind_fixture.h"
#include "platform/json.h"

#include <cmath>
#include <regex>
#include <string>
#include <utility>
#include <vector>

// Sets up an editing scene with posed objects of six kinds and turns scenes into text that can be
// compared. A test opens the manager with packs, calls populate, takes sceneState, saves and
// reloads, then passes both snapshots to firstDifference. The packs must be loaded before
// populate, which creates dinos and vehicles from them. Snapshots go through the controllers' own
// fill methods, so they reflect the live objects and not what a slot stored.
class SlotSceneTest : public EditorTest {
protected:
    static constexpr int kDinoType = 3;
    static constexpr int kVehicleType = 0;

    // Runs before the test body, so the dino decoder is registered by the time a test loads the
    // packs.
    void SetUp() override { rig_packs::registerDecoder(kDinoType); }

    gestoMainManager& openWithPacks() {
        gestoMainManager& m = open();
        loadPacks(m);
        return m;
    }

    // Separate from openWithPacks, so packs can also be loaded into a manager that is already
    // open.
    void loadPacks(gestoMainManager& m) { rig_packs::load(harness, m, kDinoType, kVehicleType, "vehicle"); }

    // Creation calls return a node, while posing works on the controller attached to it. Rig
    // cannot be deduced from the argument, so callers name it.
    template <class Rig>
    static Rig& rigOf(const plat::Ref<plat::Node>& made) {
        EXPECT_TRUE(made);
        return *made->component<Rig>();
    }

    // Turns every third joint and skips null ones. The index goes into the second angle so that
    // joints differ: 20 degrees gives joint 0 {20, 10, 0} and joint 3 {20, 13, 0}. A list restored
    // in the wrong order therefore shows up.
    static void turn(const std::vector<plat::Ref<plat::Node>>& joints, float degrees) {
        for (std::size_t i = 0; i < joints.size(); i += 3)
            if (plat::Node* j = joints[i].get()) j->setLocalEuler({degrees, 0.5f * degrees + i, 0.0f});
    }

    // One of each kind, posed, coloured and placed away from its creation defaults.
    void populate(gestoMainManager& m) {
        // Needs the packs loaded first. The objects become the first entries of their lists in a
        // fresh scene, which tests rely on when they index them.
        gestoModelController& figure = addFigure(m);
        turn(figure.myJointsList, 20.0f);
        turn(figure.mySubJointList, -15.0f);
        figure.node().setWorldPosition({1.0f, 0.0f, 2.0f});
        figure.node().setWorldEuler({0.0f, 30.0f, 0.0f});
        figure.node().setLocalScale(plat::Vec3(1.25f));
        // One foot is scaled and the other left alone, so a swap of the two would be noticed.
        figure.SetFootScale(1, 1.5f);
        figure.curLeftHandPose = 0;
        gestoModelController& second = addFigure(m, 2);
        second.node().setWorldPosition({-1.0f, 0.0f, 0.0f});

        gestoPropController& prop = rigOf<gestoPropController>(m.LoadNewProp(1, 3, false, 0));
        prop.ChangeMaterial(2, false);
        prop.node().setWorldPosition({0.0f, 0.5f, -2.0f});
        prop.node().setLocalScale(plat::Vec3(2.0f));

        gestoHorseController& horse = rigOf<gestoHorseController>(m.LoadNewHorse(1, false, false, 0));
        turn(horse.myJointList, 10.0f);
        // The two stirrups get different scales, 1.5 and 0.75, so a save that kept one shared
        // value could not restore both.
        horse.SetStirrupScale(0, plat::Vec3(1.5f));
        horse.SetStirrupScale(1, plat::Vec3(0.75f));
        horse.SetStirrupPos(0, {-0.2f, 0.4f, 0.0f});
        horse.ChangeMaterial(2);
        horse.node().setWorldPosition({3.0f, 0.0f, 0.0f});

        GestoDragonController& dragon = rigOf<GestoDragonController>(m.LoadNewDragon(1, false, 0));
        turn(dragon.myJointList, -12.0f);
        dragon.ChangeMaterial(1);
        dragon.node().setWorldPosition({-4.0f, 0.0f, 1.0f});

        GestoDinoController& dino = rigOf<GestoDinoController>(m.LoadNewDino(kDinoType, false, 0));
        turn(dino.myJointList, 7.0f);
        dino.node().setWorldPosition({0.0f, 0.0f, 5.0f});

        GestoVehicleController& vehicle = rigOf<GestoVehicleController>(m.LoadNewVehicle(kVehicleType, false, 0));
        turn(vehicle.myJointRotList, 33.0f);
        vehicle.ChangeMaterial(3);
        vehicle.node().setWorldPosition({0.0f, 0.0f, -5.0f});
        // Runs a frame after the last change, so callers start from an updated scene.
        harness.frame();
    }

    // Empty when two scene states agree: the same text around their numbers, and numbers within
    // the rounding of angles that went through rotations. Otherwise the first entry that differs.
    static std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
        // Compared first, because the loop below indexes both lists by the same i.
        if (a.size() != b.size()) return "object count " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
        // Static, so the pattern is compiled once and reused by later calls.
        static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?(e-?[0-9]+)?)");
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Replacing numbers with # leaves the names and punctuation, which must match exactly.
            // A value of 1.5 against 1.5001 gives the same skeleton, and the difference of 0.0001
            // then passes the numeric check.
            const std::string skeletonA = std::regex_replace(a[i], number, "#");
            const std::string skeletonB = std::regex_replace(b[i], number, "#");
            std::vector<double> na, nb;
            for (auto it = std::sregex_iterator(a[i].begin(), a[i].end(), number); it != std::sregex_iterator(); ++it)
                na.push_back(std::stod(it->str()));
            for (auto it = std::sregex_iterator(b[i].begin(), b[i].end(), number); it != std::sregex_iterator(); ++it)
                nb.push_back(std::stod(it->str()));
            bool same = skeletonA == skeletonB && na.size() == nb.size();
            // The tolerance of 0.002 absorbs rounding but still catches an id or index that is off
            // by one. The loop stops at the first number outside it.
            for (std::size_t j = 0; same && j < na.size(); ++j) same = std::abs(na[j] - nb[j]) < 2e-3;
            if (!same) return a[i] + "\n  vs\n" + b[i];
        }
        return {};
    }

    // Every object's state in the manager's list order, for comparing a scene before and after.
    static std::vector<std::string> sceneState(const gestoMainManager& m) {
        // Kinds are appended in a fixed order and objects in list order, so a load that reorders
        // objects counts as a difference.
        std::vector<std::string> out;
        for (const auto& f : m.myLoadedModelList) {
            // A new record for each object, so nothing from the previous one can remain in its
            // text.
            gestoModelSaveData r;
            f->FillModelData(r);
            // The dress id is taken from the controller and added beside the record, just as a
            // slot keeps it outside the record.
            out.push_back("figure " + plat::json::toText(r) + " dress " + std::to_string(f->EquipedDressID));
        }
        for (const auto& p : m.myLoadedPropList) {
            GestoPropData r;
            p->FillCurPose(r);
            out.push_back("prop " + plat::json::toText(r));
        }
        for (const auto& h : m.myLoadedHorseList) {
            HorsePoseData r;
            h->FillCurPose(r);
            out.push_back("horse " + plat::json::toText(r));
        }
        for (const auto& d : m.myLoadedDragonList) {
            DragonPoseData r;
            d->FillCurPose(r);
            out.push_back("dragon " + plat::json::toText(r));
        }
        for (const auto& d : m.myLoadedDinoList) {
            DinoPoseData r;
            d->FillCurPose(r);
            // The type comes from the controller itself, so a dino rebuilt as another type differs
            // even if its pose agrees.
            out.push_back("dino " + plat::json::toText(r) + " type " + std::to_string(d->dinoTypeID));
        }
        for (const auto& v : m.myLoadedVehicleList) {
            VehiclePoseData r;
            v->FillCurPose(r);
            out.push_back("vehicle " + plat::json::toText(r));
        }
        return out;
    }
};
