// object_list_fixture.h: the editing scene with one object of every kind (folder_fixture.h) and a
// check that the object list shows exactly the scene: one main entry per top-level object and
// folder with its type, and, while a folder is open, one sub entry per child of that folder.
#pragma once

#include "../folders/folder_fixture.h"
#include "../support/picker_road.h"

#include <set>
#include <sstream>
#include <string>
#include <tuple>

class ObjectListTest : public FolderTest {
protected:
    using Entry = std::tuple<int, int, int>;  // category, id, type

    GestoUISelectorController& list() const { return *m->myModels_UISelector.get(); }

    static std::string describe(const std::multiset<Entry>& entries) {
        std::ostringstream out;
        for (const auto& [category, id, type] : entries) out << "(" << category << " " << id << " " << type << ")";
        return out.str();
    }

    static std::multiset<Entry> shown(const std::vector<plat::Ref<gestoTabElementController>>& entries) {
        std::multiset<Entry> out;
        for (const auto& e : entries) {
            if (e && !e->node().isPendingDestroy()) out.insert({e->Category, e->uniqueID, e->myModelType});
        }
        return out;
    }

    std::multiset<Entry> topLevel() const {
        std::multiset<Entry> out;
        auto add = [&out](ModelCategory category, const auto& objects, auto type) {
            for (const auto& o : objects) {
                if (o && o->ParentFolderIndex == -1) out.insert({static_cast<int>(category), o->uniqueID, type(*o.get())});
            }
        };
        add(ModelCategory::eHuman, m->myLoadedModelList, [](const gestoModelController& f) { return f.modelID; });
        add(ModelCategory::eProps, m->myLoadedPropList, [](const gestoPropController& p) { return p.propID; });
        add(ModelCategory::eHorse, m->myLoadedHorseList, [](const gestoHorseController& h) { return h.horseID; });
        add(ModelCategory::eDragon, m->myLoadedDragonList, [](const GestoDragonController& d) { return d.dragonID; });
        add(ModelCategory::eVehicle, m->myLoadedVehicleList, [](const GestoVehicleController& v) { return v.bikeID; });
        add(ModelCategory::eDino, m->myLoadedDinoList, [](const GestoDinoController& d) { return d.dinoTypeID; });
        for (const auto& f : m->myLoadedFolderList) {
            if (f) out.insert({static_cast<int>(ModelCategory::eFolders), f->UniqueID, -1});
        }
        return out;
    }

    // The first way the list differs from the scene after this frame, empty when it does not.
    std::string listMismatch() {
        harness.frame();
        const GestoUISelectorController& l = list();
        const std::multiset<Entry> want = topLevel(), have = shown(l.myChildren);
        if (want != have) return "main list " + describe(have) + " for scene " + describe(want);
        if (!l._isOpenSubGroup) return {};
        const GestoFolderController* folder = m->GetFolderController(l.curSubGroupUniqueID).get();
        if (!folder) return "the sub list shows folder " + std::to_string(l.curSubGroupUniqueID) + ", which is gone";
        std::multiset<Entry> children;
        for (const GestoGroupItem& c : folder->myChildrenList) children.insert({static_cast<int>(c.category), c.uniqueID, c.modelType});
        const std::multiset<Entry> sub = shown(l.myChildrenSub);
        if (children != sub) return "sub list " + describe(sub) + " for folder children " + describe(children);
        return {};
    }

    // The entry widget of an object in the main list (or the sub list).
    const plat::ui::Widget* entryWidget(ModelCategory category, int id, bool sub = false) const {
        for (const auto& e : sub ? list().myChildrenSub : list().myChildren) {
            if (e && e->Category == static_cast<int>(category) && e->uniqueID == id) return e->myIcon.get();
        }
        return nullptr;
    }
    const gestoTabElementController* entry(ModelCategory category, int id, bool sub = false) const {
        for (const auto& e : sub ? list().myChildrenSub : list().myChildren) {
            if (e && e->Category == static_cast<int>(category) && e->uniqueID == id) return e.get();
        }
        return nullptr;
    }

    // The first button of that name at or below `root`.
    static const plat::ui::Widget* buttonNamed(plat::Node* root, const std::string& name) {
        if (!root) return nullptr;
        for (plat::ui::Button* b : root->componentsInSubtree<plat::ui::Button>(plat::Include::All)) {
            if (b->node().name() == name) return b;
        }
        return nullptr;
    }

    // The top bar's list button.
    void openList() {
        ASSERT_TRUE(clickWidget(buttonNamed(m->groupLayer1.get(), "ButtonObjectList")));
        ASSERT_TRUE(list().isShown());
    }
};
