// history_fixture.h: the editing scene with one object of every kind, registered with the manager
// as loading would, and a snapshot of every transform in the scene to compare undo and redo with.
#pragma once

#include "../support/every_kind_fixture.h"

#include <string>
#include <vector>

struct SceneSnapshot {
    struct Entry {
        std::string name;
        plat::Vec3 position;
        plat::Quat rotation;
        plat::Vec3 scale;
    };
    std::vector<Entry> entries;

    static SceneSnapshot take() {
        SceneSnapshot s;
        for (const plat::Ref<plat::Node>& root : plat::scene::roots()) {
            if (!root) continue;
            root->forEachInSubtree(
                [&s](plat::Node& n) {
                    s.entries.push_back({n.name(), n.localPosition(), n.localRotation(), n.localScale()});
                    return plat::Walk::Continue;
                },
                plat::Include::All);
        }
        return s;
    }

    // The first node whose transform differs, empty when none does.
    std::string firstDifference(const SceneSnapshot& o) const {
        if (entries.size() != o.entries.size()) return "node count " + std::to_string(entries.size()) + " vs " +
                                                       std::to_string(o.entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& a = entries[i];
            const Entry& b = o.entries[i];
            const bool same = plat::squaredDistance(a.position, b.position) < 1e-8f &&
                              std::abs(plat::dot(a.rotation, b.rotation)) > 0.99999f &&
                              plat::squaredDistance(a.scale, b.scale) < 1e-8f;
            if (!same) return a.name;
        }
        return {};
    }
};

// The rigs are instantiated and listed directly, with fixed ids, rather than made by the manager.
class HistoryTest : public EveryKindTest {
protected:
    void SetUp() override {
        m = &open();
        figure = &addFigure(*m);
        horse = &listed<gestoHorseController>(content::buildHorse(), m->myLoadedHorseList, 3, {2.0f, 0.0f, 0.0f});
        dragon = &listed<GestoDragonController>(content::buildDragon(), m->myLoadedDragonList, 4, {-3.0f, 0.0f, 0.0f});
        dino = &listed<GestoDinoController>(content::buildDinosaur(content::dinosaurTypes().front()), m->myLoadedDinoList,
                                            5, {0.0f, 0.0f, 4.0f});
        vehicle = &listed<GestoVehicleController>(content::buildVehicle(0), m->myLoadedVehicleList, 6, {0.0f, 0.0f, -4.0f});
        prop = &makeProp(7);
        m->DeselectAllObjects();
        m->ClearHistoryBuffer();
    }

    template <class Rig>
    Rig& listed(const plat::Asset<plat::Template>& source, std::vector<plat::Ref<Rig>>& list, int id, plat::Vec3 at) {
        EXPECT_TRUE(source);
        plat::Ref<plat::Node> node = plat::instantiate(source);
        Rig* rig = node ? node->component<Rig>() : nullptr;
        EXPECT_NE(rig, nullptr);
        rig->uniqueID = id;
        node->setLocalPosition(at);
        list.push_back(plat::refOf(rig));
        return *rig;
    }

    // A prop whose mesh is a 1 m cube over its origin, so its lowest point follows its placement.
    gestoPropController& makeProp(int id) {
        plat::Ref<plat::Node> node = plat::Node::create("prop_cube");
        gestoPropController& p = node->attach<gestoPropController>();
        auto mesh = plat::Mesh::create();
        mesh->positions = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        node->attach<plat::HitShape>().setMesh(mesh);
        p.uniqueID = id;
        m->myLoadedPropList.push_back(plat::refOf(p));
        return p;
    }

    // Gives a hand a held prop, as the hand-prop popup will.
    static plat::Node& holdProp(GestoModelHandController& hand) {
        plat::Ref<plat::Node> held = plat::Node::create("held_prop", hand.nodeRef());
        hand.myProp = held;
        return *held.get();
    }

    static plat::Node& jointOf(const GestoRigController& rig, const std::string& name) {
        plat::Node* n = rig.GetJointAtName(name).get();
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
};
