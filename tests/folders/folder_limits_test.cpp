// The folder limit and the object limits of a folder copy: a refusal changes nothing, records
// nothing and shows the limit toast.
#include "folder_fixture.h"

using namespace plat;

namespace {

// Fills the scene up to the folder and object limits and checks both sides of them. The helpers
// top the lists up to a wanted size, then a user command is run and the list sizes, the history
// and the toast are compared. The toast and the history are cleared just before the command under
// test, so that nothing left from the filling can pass for its result.
class FolderLimitsTest : public FolderTest {
protected:
    // Counts the folders already there and only ever adds, so the argument is a total.
    void fillFolders(std::size_t count) {
        while (m->myLoadedFolderList.size() < count) makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(1.0f));
    }
    // The fatal check also ends the loop: if a load fails the list stops growing and the condition
    // would hold for good.
    void loadVehicles(std::size_t count) {
        while (m->myLoadedVehicleList.size() < count) ASSERT_TRUE(m->LoadNewVehicle(kVehicleType, false, 0));
    }
};

TEST_F(FolderLimitsTest, NoFolderBeyondTheLimit) {
    // One short of the limit, so that the first CreateFolder makes the hundredth folder and the
    // second is refused.
    fillFolders(gestoMainManager::limitCountFolder - 1);
    m->CreateFolder();
    EXPECT_EQ(m->myLoadedFolderList.size(), 100u);
    clearToast(*m);
    m->ClearHistoryBuffer();
    m->CreateFolder();
    EXPECT_EQ(m->myLoadedFolderList.size(), 100u);
    EXPECT_TRUE(m->myWorkHitoryList.empty());
    EXPECT_EQ(toastText(*m), m->GetXmlString(164));
}

TEST_F(FolderLimitsTest, ACopyCountsEachChildOnceAgainstItsKind) {
    GestoFolderController& f = makeFolder({0, 0, 0}, {0, 0, 0}, Vec3(1.0f));
    m->AddChild_Folder(static_cast<int>(ModelCategory::eVehicle), f.UniqueID, vehicle->uniqueID, false, true);
    // The list size before loading is the index the next vehicle will get, so this finds the
    // second child later.
    const std::size_t second = m->myLoadedVehicleList.size();
    loadVehicles(2);
    m->AddChild_Folder(static_cast<int>(ModelCategory::eVehicle), f.UniqueID, m->myLoadedVehicleList[second]->uniqueID,
                       false, true);
    ASSERT_EQ(f.GetVehicleCount(), 2);
    m->SetSelectFolder(f.UniqueID, false, true);

    const struct {
        const char* name;
        std::size_t loaded;
        bool copied;
    } cases[] = {{"31 + 2 passes 32", 31, false}, {"30 + 2 reaches 32", 30, true}};
    // With two vehicles in the folder, 31 loaded would become 33 and is refused, while 30 become
    // exactly 32 and is allowed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case grows the list from 2 to 31. For the second this call does nothing and
        // the loop below removes one from the back, so the folder's two children at the front
        // stay.
        loadVehicles(c.loaded);
        while (m->myLoadedVehicleList.size() > c.loaded) m->RemoveSceneObject(m->myLoadedVehicleList.back());
        harness.frame();
        const std::size_t folders = m->myLoadedFolderList.size();
        m->ClearHistoryBuffer();
        clearToast(*m);
        m->OnClickGroupCopyPaste();
        EXPECT_EQ(m->myLoadedFolderList.size(), folders + (c.copied ? 1 : 0));
        EXPECT_EQ(m->myLoadedVehicleList.size(), c.loaded + (c.copied ? 2 : 0));
        EXPECT_EQ(m->myWorkHitoryList.size(), c.copied ? 1u : 0u);
        EXPECT_EQ(toastText(*m), c.copied ? std::string() : m->GetXmlString(164));
    }
}

TEST_F(FolderLimitsTest, ACopyNeedsRoomForOneMoreFolder) {
    GestoFolderController& f = folderWithEverything();
    m->SetSelectFolder(f.UniqueID, false, true);
    fillFolders(gestoMainManager::limitCountFolder);
    clearToast(*m);
    m->OnClickGroupCopyPaste();
    EXPECT_EQ(m->myLoadedFolderList.size(), 100u);
    // Still one figure: the refusal comes before any child has been copied.
    EXPECT_EQ(m->myLoadedModelList.size(), 1u);
    EXPECT_EQ(toastText(*m), m->GetXmlString(164));
}

}  // namespace
