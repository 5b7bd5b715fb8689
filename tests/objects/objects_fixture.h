// objects_fixture.h: the editing scene with one object of every kind made the way the pickers
// make them (the animal and vehicle packs written as bundles), each posed, coloured and placed
// apart, the joint panel wired to the manager, and a per-object summary of the scene to compare
// undo and redo with.
#pragma once

#include "../support/every_kind_fixture.h"
#include "figures/figure_part_services.h"

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// One object as undo and redo must give it back: where it stands, how it is posed, its look.
struct ObjectState {
    plat::Vec3 position;
    plat::Quat rotation;
    plat::Vec3 scale;
    std::vector<plat::Quat> joints;
    std::vector<int> looks;  // colour indices, types and other integer state
};

// Objects by (category, unique id).
using SceneState = std::map<std::pair<int, int>, ObjectState>;

inline std::vector<plat::Quat> rotationsOf(const std::vector<plat::Ref<plat::Node>>& joints) {
    std::vector<plat::Quat> out;
    for (const plat::Ref<plat::Node>& j : joints) out.push_back(j ? j->localRotation() : plat::identityQuat());
    return out;
}

template <class T>
ObjectState placementOf(const T& object) {
    const plat::Node& n = object.node();
    return {n.worldPosition(), n.worldRotation(), n.localScale(), {}, {}};
}

inline SceneState captureScene(const gestoMainManager& m) {
    SceneState s;
    auto key = [](ModelCategory c, int id) { return std::make_pair(static_cast<int>(c), id); };
    for (const auto& ref : m.myLoadedModelList) {
        const gestoModelController& f = *ref.get();
        ObjectState o = placementOf(f);
        for (const auto* list : {&f.myJointsList, &f.mySubJointList, &f.myFingerList}) {
            for (const plat::Quat& q : rotationsOf(*list)) o.joints.push_back(q);
        }
        o.looks = {f.modelID, f.EquipedDressID, f.materialIndex, f.curLeftHandPose, f.curRightHandPose,
                   f.GetEyeMaterial(0), f.GetEyeMaterial(1), f.GetEyeDirection(0), f.GetEyeDirection(1),
                   f.materialIndex_Hair, f.skirtPhysicsOn ? 1 : 0, f.costumeMaterialIndex, f.ParentFolderIndex};
        s[key(ModelCategory::eHuman, f.uniqueID)] = o;
    }
    for (const auto& ref : m.myLoadedPropList) {
        const gestoPropController& p = *ref.get();
        ObjectState o = placementOf(p);
        o.looks = {p.propCategory, p.propID, p.materialIndex, p.ParentFolderIndex};
        s[key(ModelCategory::eProps, p.uniqueID)] = o;
    }
    // A rig: its joints, then its type and what else it looks like, its colour and its folder.
    auto rigs = [&](ModelCategory c, const auto& list, auto joints, auto looks) {
        for (const auto& ref : list) {
            const auto& r = *ref.get();
            ObjectState o = placementOf(r);
            o.joints = rotationsOf(r.*joints);
            o.looks = looks(r);
            o.looks.insert(o.looks.end(), {r.GetMaterialIndex(), r.ParentFolderIndex});
            s[key(c, r.uniqueID)] = o;
        }
    };
    rigs(ModelCategory::eHorse, m.myLoadedHorseList, &gestoHorseController::myJointList,
         [](const gestoHorseController& h) { return std::vector<int>{h.horseID, h.isEquipedArmor ? 1 : 0}; });
    rigs(ModelCategory::eDragon, m.myLoadedDragonList, &GestoDragonController::myJointList,
         [](const GestoDragonController& d) { return std::vector<int>{d.dragonID}; });
    rigs(ModelCategory::eDino, m.myLoadedDinoList, &GestoDinoController::myJointList,
         [](const GestoDinoController& d) { return std::vector<int>{d.dinoTypeID}; });
    rigs(ModelCategory::eVehicle, m.myLoadedVehicleList, &GestoVehicleController::myJointRotList,
         [](const GestoVehicleController& v) { return std::vector<int>{v.bikeID}; });
    return s;
}

inline bool sameState(const ObjectState& a, const ObjectState& b) {
    if (plat::squaredDistance(a.position, b.position) > 1e-8f || plat::squaredDistance(a.scale, b.scale) > 1e-8f) return false;
    if (std::abs(plat::dot(a.rotation, b.rotation)) < 0.99999f) return false;
    if (a.joints.size() != b.joints.size() || a.looks != b.looks) return false;
    for (std::size_t i = 0; i < a.joints.size(); ++i) {
        if (std::abs(plat::dot(a.joints[i], b.joints[i])) < 0.99999f) return false;
    }
    return true;
}

// The objects that differ, missing or added ("category:id"), empty when the scenes agree.
inline std::string differences(const SceneState& a, const SceneState& b) {
    std::ostringstream out;
    for (const auto& [k, o] : a) {
        const auto it = b.find(k);
        if (it == b.end()) {
            out << " missing " << k.first << ":" << k.second;
        } else if (!sameState(o, it->second)) {
            out << " changed " << k.first << ":" << k.second;
        }
    }
    for (const auto& [k, o] : b) {
        if (!a.count(k)) out << " added " << k.first << ":" << k.second;
    }
    return out.str();
}

class ObjectsTest : public EveryKindTest {
protected:
    plat::Ref<GestoJointSliderController> panel;
    int dinoType = 0;

    void SetUp() override {
        // Body and eye colours need materials to take; the scene's tables are not under test.
        figures::partServices().modelMaterial = [](int) { return plat::Material::create("body"); };
        figures::partServices().eyeMaterial = [](int) { return plat::Material::create("eye"); };
        dinoType = content::dinosaurTypes().front();
        rig_packs::registerDecoder(dinoType);
        m = &open();
        rig_packs::load(harness, *m, dinoType, 0, "vehicle");

        panel = GestoJointSliderController::Create(m->groupLayer1->parentRef());
        ASSERT_TRUE(panel);
        m->mainJointController = panel;

        makeEveryKind(dinoType, 0);
        harness.frame();
        setApart();
        // The colours took, so that a copy or a re-creation that loses one shows.
        ASSERT_EQ(figure->materialIndex, 2);
        ASSERT_EQ(prop->materialIndex, 2);
        for (const GestoRigController* rig : std::initializer_list<const GestoRigController*>{horse, dragon, dino, vehicle}) {
            ASSERT_EQ(rig->GetMaterialIndex(), 2);
        }
        m->DeselectAllObjects();
        m->ClearHistoryBuffer();
    }

    void TearDown() override {
        figures::partServices().modelMaterial = nullptr;
        figures::partServices().eyeMaterial = nullptr;
    }

    // Every object somewhere of its own, turned, scaled, posed and coloured away from its defaults.
    void setApart() {
        place(figure->node(), {1.0f, 0.5f, 0.0f}, 20.0f, 1.1f);
        figure->GetJointAtName("Rot_LeftArm")->rotateLocal(plat::kRight, 30.0f);
        figure->SetMaterial(2);
        figure->SetHandPresetLeft(3);
        place(prop->node(), {-1.0f, 0.0f, 2.0f}, 45.0f, 1.5f);
        prop->ChangeMaterial(2, true);
        place(horse->node(), {3.0f, 0.0f, 0.0f}, -30.0f, 0.9f);
        horse->ChangeMaterial(2);
        place(dragon->node(), {-4.0f, 0.0f, 0.0f}, 60.0f, 1.2f);
        dragon->ChangeMaterial(2);
        place(dino->node(), {0.0f, 0.0f, 5.0f}, 90.0f, 0.8f);
        dino->ChangeMaterial(2);
        place(vehicle->node(), {0.0f, 0.0f, -5.0f}, 10.0f, 1.3f);
        vehicle->ChangeMaterial(2);
        figure->skirtPhysicsOn = true;
        turnSideJoint(horse->myJointList);
        turnSideJoint(dragon->myJointList);
        turnSideJoint(dino->myJointList);
        turnSideJoint(vehicle->myJointRotList);
        for (GestoRigController* rig : std::initializer_list<GestoRigController*>{horse, dragon, dino, vehicle}) {
            rig->RefreshHighlightMesh();
        }
    }

    static bool isLeft(const std::string& name) {
        for (const char* key : {"Left", "left", "L_", "_L"}) {
            if (name.find(key) != std::string::npos) return true;
        }
        return false;
    }

    // A joint of one side (else the second joint; the first is the root, which a pose record
    // keeps apart) turned, so that a mirror changes the pose.
    static void turnSideJoint(const std::vector<plat::Ref<plat::Node>>& joints) {
        plat::Node* chosen = joints.size() > 1 ? joints[1].get() : nullptr;
        for (const plat::Ref<plat::Node>& j : joints) {
            const std::string& name = j ? j->name() : std::string();
            if (isLeft(name)) {
                chosen = j.get();
                break;
            }
        }
        if (chosen) chosen->rotateLocal(plat::kForward, 25.0f);
    }

    static void place(plat::Node& n, plat::Vec3 at, float turn, float scale) {
        n.setLocalPosition(at);
        n.setLocalEuler({0.0f, turn, 0.0f});
        n.setLocalScale(plat::Vec3(scale));
    }

    const gestoWorkHistoryData& last() const { return m->myWorkHitoryList.back(); }

    // The edit changed the scene from `before` to `after`; undo gives `before` back, redo `after`.
    void expectUndoAndRedoBetween(const SceneState& before, const SceneState& after) {
        ASSERT_NE(differences(before, after), "") << "the edit changed the scene";
        m->UndoWork();
        EXPECT_EQ(differences(before, captureScene(*m)), "");
        m->RedoWork();
        EXPECT_EQ(differences(after, captureScene(*m)), "");
    }

    // No selection, touch record or joint-panel target of the manager still names a node of the
    // removed object (its node is gone from the scene or about to go).
    std::string danglingRefs(const plat::Node& removed) const {
        auto on = [&removed](const plat::Node* n) { return n && (n == &removed || removed.isAncestorOf(*n)); };
        auto onC = [&on](const plat::Component* c) { return c && on(&c->node()); };
        std::string out;
        if (onC(m->curSelectedModel.get())) out += " curSelectedModel";
        if (onC(m->curSelectedProp.get())) out += " curSelectedProp";
        if (onC(m->curSelectedHorse.get())) out += " curSelectedHorse";
        if (onC(m->curSelectedDragon.get())) out += " curSelectedDragon";
        if (onC(m->curSelectedVehicle.get())) out += " curSelectedVehicle";
        if (onC(m->curSelectedDino.get())) out += " curSelectedDino";
        if (onC(m->curSelectedHandProp.get())) out += " curSelectedHandProp";
        const GestoJointSliderController& p = *panel.get();
        if (onC(p.targetModel.get()) || onC(p.targetHorse.get()) || onC(p.targetDragon.get()) ||
            onC(p.targetVehicle.get()) || onC(p.targetDino.get()) || onC(p.targetProp.get())) {
            out += " panel target";
        }
        if (on(p.targetJoint.get()) || on(p.targetSubJoint.get()) || on(p.gizmoTarget.get())) out += " panel joint";
        return out;
    }
};
