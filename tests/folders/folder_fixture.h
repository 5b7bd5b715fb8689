// folder_fixture.h: the editing scene with one object of every kind made by the manager's own
// creation (the rigs come from small pack bundles, the prop from a registered template), so that
// undo and redo can make them again, and a comparable picture of objects and folders.
#pragma once

#include "../support/every_kind_fixture.h"
#include "platform/content.h"
#include "platform/physics.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// Every object's world placement and folder, every folder's placement and children.
struct FolderScene {
    // Position, scale and rotation are world values, so a child that changes parent but stays put
    // compares equal in all but its folder.
    struct Object {
        // Kind and id joined, such as "prop3", so that objects of different kinds with the same id
        // stay apart.
        std::string key;
        plat::Vec3 position, scale;
        plat::Quat rotation;
        // -1 stands for an object that is in no folder.
        int folder = -1;
    };
    // Position and rotation are world values, while take() fills the scale with the folder's local
    // one.
    struct Folder {
        int id = -1;
        plat::Vec3 position, scale;
        plat::Quat rotation;
        std::vector<std::pair<int, int>> children;  // (category, id), sorted
    };
    std::vector<Object> objects;
    std::vector<Folder> folders;

    // Copies plain values, so a picture stays usable after the objects in it are deleted or made
    // again. Objects, folders and children are all sorted, because undo may put a remade object at
    // another place in the manager's lists and that order should not count as a difference.
    static FolderScene take(const gestoMainManager& m) {
        FolderScene s;
        auto add = [&s](const char* kind, const auto& list) {
            for (const auto& o : list) {
                if (!o) continue;
                const plat::Node& n = o->node();
                s.objects.push_back({std::string(kind) + std::to_string(o->uniqueID), n.worldPosition(), n.worldScale(),
                                     n.worldRotation(), o->ParentFolderIndex});
            }
        };
        add("figure", m.myLoadedModelList);
        add("prop", m.myLoadedPropList);
        add("horse", m.myLoadedHorseList);
        add("dragon", m.myLoadedDragonList);
        add("vehicle", m.myLoadedVehicleList);
        add("dino", m.myLoadedDinoList);
        // The order is that of text, so "prop10" comes before "prop2". That does no harm, as both
        // pictures in a comparison are sorted the same way.
        std::sort(s.objects.begin(), s.objects.end(), [](const Object& a, const Object& b) { return a.key < b.key; });
        for (const auto& f : m.myLoadedFolderList) {
            if (!f) continue;
            Folder out{f->UniqueID, f->node().worldPosition(), f->node().localScale(), f->node().worldRotation(), {}};
            for (const GestoGroupItem& c : f->myChildrenList) out.children.push_back({static_cast<int>(c.category), c.uniqueID});
            std::sort(out.children.begin(), out.children.end());
            s.folders.push_back(out);
        }
        std::sort(s.folders.begin(), s.folders.end(), [](const Folder& a, const Folder& b) { return a.id < b.id; });
        return s;
    }

    // The limit is on the squared distance, so it allows just under 0.001 units: an offset of
    // 0.0005 gives 2.5e-7 and passes, one of 0.002 gives 4e-6 and fails. It serves for positions
    // and scales alike.
    static bool near(const plat::Vec3& a, const plat::Vec3& b) { return plat::squaredDistance(a, b) < 1e-6f; }
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 corresponds to a turn of about 1.6 degrees, so smaller turns count as equal.
    static bool near(const plat::Quat& a, const plat::Quat& b) { return std::abs(plat::dot(a, b)) > 0.9999f; }

    // The first difference, empty when there is none.
    std::string differenceTo(const FolderScene& o) const {
        std::ostringstream out;
        // The counts are compared first, so that the loop below can index both lists with the same
        // i.
        if (objects.size() != o.objects.size()) return "object count " + std::to_string(objects.size()) + " vs " + std::to_string(o.objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const Object& a = objects[i];
            const Object& b = o.objects[i];
            // With equal counts, a different key at the same sorted place means that one object is
            // missing and another has taken its place; the poses are compared only between objects
            // with the same key.
            if (a.key != b.key) return a.key + " vs " + b.key;
            if (!near(a.position, b.position)) return a.key + " position";
            if (!near(a.rotation, b.rotation)) return a.key + " rotation";
            if (!near(a.scale, b.scale)) return a.key + " world scale";
            if (a.folder != b.folder) return a.key + " folder";
        }
        if (folders.size() != o.folders.size()) return "folder count " + std::to_string(folders.size()) + " vs " + std::to_string(o.folders.size());
        for (std::size_t i = 0; i < folders.size(); ++i) {
            const Folder& a = folders[i];
            const Folder& b = o.folders[i];
            const std::string name = "folder " + std::to_string(a.id);
            if (a.id != b.id) return name + " vs " + std::to_string(b.id);
            if (!near(a.position, b.position) || !near(a.rotation, b.rotation) || !near(a.scale, b.scale)) return name + " placement";
            // The pairs were sorted when the picture was taken, so only membership matters here,
            // not the order in the folder's list.
            if (a.children != b.children) return name + " children";
        }
        return {};
    }
};

// Gives each test an open scene with one object of every kind at its own place, nothing selected
// and an empty history. The helpers make folders without recording, so any step a test finds comes
// from its own edit.
class FolderTest : public EveryKindTest {
protected:
    // The same type numbers go to the pack loading and to makeEveryKind, so the rigs loaded are
    // those of the objects then created.
    static constexpr int kDinoType = 3;
    static constexpr int kVehicleType = 7;

    // The order matters: the decoder and the prop builder are registered before the scene opens,
    // and the rig packs are loaded before makeEveryKind needs them to create the objects.
    void SetUp() override {
        rig_packs::registerDecoder(::content::dinosaurTypes().front());
        plat::content::registerBuilder<plat::Template>("Props/prefab_Props_Normal_03", [] { return boxProp(); });
        m = &open();
        rig_packs::load(harness, *m, kDinoType, kVehicleType, "bare vehicle");
        makeEveryKind(kDinoType, kVehicleType);
        // Every object gets a different place, so that a mix-up between two of them shows in a
        // comparison.
        place(figure->node(), {-2, 0, 1}, {0, 20, 0});
        place(prop->node(), {3, 0.5f, 0}, {0, 10, 5});
        place(horse->node(), {2, 0, 3}, {0, -30, 0});
        place(dragon->node(), {-3, 0, -2}, {0, 60, 0});
        place(dino->node(), {0, 0, 4}, {0, 90, 0});
        place(vehicle->node(), {1, 0, -4}, {0, 0, 0});
        // Selection and history left by the creation are dropped, so that tests count only their
        // own steps.
        m->DeselectAllObjects();
        m->ClearHistoryBuffer();
        harness.frame();
    }

    // The scene and the data folder's store start again, as for a new test case.
    void reset() {
        // References to folders or objects taken before this point must not be used afterwards.
        // The SetUp call is virtual, so a derived fixture runs its own set-up again as well.
        plat::scene::destroyAll();
        plat::closePrefs();
        SetUp();
    }

    // Every object of the fixture, by category and id.
    std::vector<std::pair<ModelCategory, int>> everyObject() const {
        // Holds ids, not pointers, so a loop over the list may delete and restore the objects as
        // it goes.
        return {{ModelCategory::eHuman, figure->uniqueID}, {ModelCategory::eProps, prop->uniqueID},
                {ModelCategory::eHorse, horse->uniqueID},  {ModelCategory::eDragon, dragon->uniqueID},
                {ModelCategory::eVehicle, vehicle->uniqueID}, {ModelCategory::eDino, dino->uniqueID}};
    }

    // A folder placed, turned and scaled, without a history step.
    GestoFolderController& makeFolder(plat::Vec3 at, plat::Vec3 euler, plat::Vec3 scale) {
        const int id = m->OnCreateFolder(-1, at, euler, scale, false);
        GestoFolderController* f = m->GetFolderController(id).get();
        EXPECT_NE(f, nullptr);
        return *f;
    }

    // A folder holding every object of the fixture (added with fitting, not recorded).
    GestoFolderController& folderWithEverything() {
        // The scale of 2 makes lost fitting visible: a child with a world scale of 1 needs a local
        // scale of 0.5 here, and without that it would appear at twice its size.
        GestoFolderController& f = makeFolder({1, 0.5f, -1}, {0, 35, 0}, plat::Vec3(2.0f));
        // The folder's id comes before the child's; both are plain ints, so swapping them would
        // still compile.
        for (const auto& [category, id] : everyObject()) m->AddChild_Folder(static_cast<int>(category), f.UniqueID, id, false, true);
        return f;
    }

    FolderScene scene() const { return FolderScene::take(*m); }

private:
    // Sets world values, so the result does not depend on the node's parent.
    static void place(plat::Node& n, plat::Vec3 at, plat::Vec3 euler) {
        n.setWorldPosition(at);
        n.setWorldEuler(euler);
    }

    // The prop is a single slanted quad, made of two triangles sharing the diagonal from vertex 0
    // to vertex 2. The mesh is given to the hit shape, and the controller sits on the root beside
    // it.
    static plat::Asset<plat::Template> boxProp() {
        plat::TemplateBuilder b("prefab_Props_Box");
        b.root()->attach<gestoPropController>();
        auto mesh = plat::Mesh::create();
        mesh->positions = {{-0.2f, -0.25f, -0.2f}, {0.2f, -0.25f, -0.2f}, {0.2f, 0.25f, 0.2f}, {-0.2f, 0.25f, 0.2f}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        b.root()->attach<plat::HitShape>().setMesh(mesh);
        return b.freeze();
    }
};
