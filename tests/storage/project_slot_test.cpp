// The slot layout as data: every field round-trips, the version gates and defaults of older and
// partial slots, bounded reads of damaged values, the horse's stirrup keys, emptying, summaries.
#include "storage/project_slot.h"

#include "platform/json.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace storage;

namespace {

// Fills a slot with known values, writes it to the preference store, and compares what the reader
// returns. Many tests then overwrite single keys in that store, so the reader also meets old
// version stamps, absent keys and damaged counts. ramp builds joint lists, figure uses it, and
// fullSlot assembles the scene the tests alter. ProjectSlotTest supplies the store, and keys
// written earlier in a test stay there, so a test that simulates damage has to write the full slot
// first and break it afterwards.
std::vector<Vec3> ramp(int n, float base) {
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) out.push_back({base + i, base - i, 0.5f * i});
    return out;
}

// Two calls differ in the id alone, so the id is what tells figures apart after a read. Left and
// right fields get different values wherever both exist, which makes a swap of sides visible in
// the comparison.
SlotFigure figure(int id) {
    SlotFigure f;
    // Zero is a real value here: a slot without this key reads 1, so getting 0 back shows that it
    // was stored.
    f.dressID = 0;
    f.costumeMaterial = 3;
    f.scale = {1.5f, 1.5f, 1.5f};
    gestoModelSaveData& r = f.record;
    r._uniqueID = id;
    r._modelType = 7;
    r.myPosition = {1, 2, 3};
    r.myRotation = {0, 90, 0};
    r.leftHandIndex = 2;
    r.rightHandIndex = 5;
    r.myJointList = ramp(20, 10.0f);
    r.mySubJoints = ramp(6, -3.0f);
    // The counts state the lengths of the two ramps above. Change a ramp and its count together.
    r.countJoint = 20;
    r.countSubJoint = 6;
    r.hairType = 4;
    r.faceAcceType = 2;
    r.hairAcceType = 1;
    r.EquipLeftHandPropIndex = 3;
    r.LeftHandProp_LocalPos = {0.1f, 0.2f, 0.3f};
    r.LeftHandProp_LocalScale = {2, 2, 2};
    r.LeftHandProp_LocalRot = {10, 0, 0};
    r.EquipRightHandPropIndex = 6;
    r.RightHandProp_LocalPos = {-0.1f, 0, 0};
    r.RightHandProp_LocalScale = {0.5f, 0.5f, 0.5f};
    r.RightHandProp_LocalRot = {0, 0, 45};
    r.scaleLeftHand = {1.1f, 1.1f, 1.1f};
    r.scaleRightHand = {0.9f, 0.9f, 0.9f};
    r.scaleHead = {1.2f, 1.2f, 1.2f};
    r.materialIndex = 8;
    r.materialIndex_Hair = 9;
    r.EquipLeftHandPropCategory = 1;
    r.EquipRightHandPropCategory = 2;
    r.LeftHandProp_Material = 3;
    r.RightHandProp_Material = 4;
    r.Glasses_Material = 5;
    // The eye directions 1 and 7 both avoid 4, which is what an absent key reads as.
    r.LeftEye_Direction = 1;
    r.LeftEye_Material = 2;
    r.RightEye_Direction = 7;
    r.RightEye_Material = 3;
    r.hairAcceMaterial = 6;
    r.shoeIndex = 2;
    r.shoeMaterial = 1;
    r.scaleLeftFoot = 1.25f;
    r.scaleRightFoot = 0.75f;
    r.isEditedLeftHand = true;
    // The hands start from opposite bases: the first left finger entry is {5, 5, 0} and the first
    // right one {-5, -5, 0}.
    r.EditedLeftFingerList = ramp(kFingersPerHand, 5.0f);
    r.isEditedRightHand = true;
    r.EditedRightFingerList = ramp(kFingersPerHand, -5.0f);
    // Equal to costumeMaterial above, since the round trip checks the figure's own field and the
    // record's text.
    r.material_Costume = 3;
    return f;
}

// Returned by value, so a test can change its copy freely. Other tests rely on the literals here,
// such as ids 11 and 12 and the single prop, so a new value has to be carried through to them.
ProjectSlot fullSlot() {
    ProjectSlot s;
    s.version = kProjectVersion;
    s.uniqueSeed = 12;
    // Must not be zero: a slot whose camera position is zero comes back without its target, and
    // the target check would fail.
    s.cameraPosition = {0, 5, -10};
    s.cameraEuler = {15, 0, 0};
    s.cameraTarget = {0, 1, 0};
    s.visibleMode = 2;
    // Both intensities, 0.9 and 0.4, differ from the 0.7 that is read when a slot has no lights.
    s.lights = {{50, 100, 0}, {20, 2, 2}, 0.9f, 0.4f};
    s.hasLights = true;
    s.figures = {figure(11), figure(12)};
    s.propSeed = 4;
    // The leading numbers are uniqueID 3, category 1 and propID 2; the last one is the material,
    // 5.
    s.props = {{3, 1, 2, {1, 0, 1}, {2, 2, 2}, {0, 30, 0}, 5}};
    s.horseSeed = 2;
    HorsePoseData h;
    h.uniqueID = 1;
    h.materialIndex_Main = 3;
    // An absent armour key reads as true, so false is the value that proves the key is written.
    h.isEquipArmor = false;
    h.PelvisPos = {0, 1, 0};
    h.Position = {4, 0, 0};
    h.Scale = {1, 1, 1};
    h.Rotation = {0, 45, 0};
    h.StirrupPositionLeft = {-0.3f, 0.5f, 0};
    h.StirrupPositionRight = {0.3f, 0.5f, 0};
    // The sides differ because older slots had one shared scale key; equal values could not show
    // that both are kept.
    h.StirrupScaleLeft = {1.5f, 1.5f, 1.5f};
    h.StirrupScaleRight = {0.5f, 0.5f, 0.5f};
    // Exactly the rig's fixed number, because the reader returns that many joints whatever length
    // was saved.
    h.listJoints = ramp(kHorseSlotJoints, 1.0f);
    s.horses = {h};
    s.dragonSeed = 1;
    DragonPoseData d;
    d.uniqueID = 0;
    d.materialIndex_Main = 2;
    d.PelvisPos = {0, 2, 0};
    d.Position = {-4, 0, 0};
    d.Scale = {2, 2, 2};
    d.Rotation = {0, 10, 0};
    d.listJoints = ramp(kDragonSlotJoints, 2.0f);
    s.dragons = {d};
    s.dinoSeed = 1;
    DinoPoseData dino;
    dino.uniqueID = 0;
    dino.modelType = 3;
    dino.materialIndex_Main = 1;
    dino.Position = {0, 0, 4};
    dino.Scale = {1, 1, 1};
    // A dino's joint count is stored with it, so unlike the horse and dragon lists this length is
    // free, up to kMaxSlotJoints.
    dino.listJoints = ramp(30, 3.0f);
    s.dinos = {dino};
    s.vehicleSeed = 1;
    VehiclePoseData v;
    v.uniqueID = 0;
    v.vehicleType = 8;
    v.srcModelID = 8;
    v.materialIndex_Main = 4;
    v.Position = {0, 0, -4};
    v.scale = {1, 1, 1};
    v.rootRotation = {0, 180, 0};
    // Rotations and positions have separate stored counts; lengths 5 and 2 reveal one being used
    // for the other.
    v.listJointRot = ramp(5, 4.0f);
    v.listJointPos = ramp(2, 0.1f);
    s.vehicles = {v};
    return s;
}

// Comparing the JSON text covers the serialized fields in one check, and a failure prints both
// records in full.
template <class T>
std::string text(const T& value) {
    return json::toText(value);
}

// Overload resolution prefers this more specialized template for vectors. One line per record
// keeps order and number significant: an empty list gives an empty string, two records give two
// lines.
template <class T>
std::string text(const std::vector<T>& values) {
    std::string out;
    for (const T& v : values) out += json::toText(v) + "\n";
    return out;
}

class ProjectSlotTest : public ::testing::Test {
protected:
    // googletest constructs the fixture anew for each test, so the harness is rebuilt too and
    // slots do not carry over between tests.
    plat::testing::Harness harness;  // a fresh data folder for the store
    SecurePrefs& store() { return prefs(); }

    // Writes and reads through the same store without calling commit here, so it exercises the key
    // layout and not survival on disk. Keys already in the slot are not cleared first.
    ProjectSlot roundTrip(const ProjectSlot& s, int slot = 0) {
        writeProjectSlot(store(), slot, s);
        return readProjectSlot(store(), slot);
    }
};

TEST_F(ProjectSlotTest, EveryFieldOfEveryKindRoundTrips) {
    const ProjectSlot s = fullSlot();
    // The autosave slot goes through the same key scheme as the numbered ones, so it has to give
    // the same result.
    for (int slot : {kAutosaveSlot, 0, 7}) {
        const ProjectSlot back = roundTrip(s, slot);
        EXPECT_EQ(back.version, kProjectVersion);
        EXPECT_EQ(back.uniqueSeed, s.uniqueSeed);
        EXPECT_EQ(back.cameraPosition, s.cameraPosition);
        EXPECT_EQ(back.cameraEuler, s.cameraEuler);
        EXPECT_EQ(back.cameraTarget, s.cameraTarget);
        EXPECT_EQ(back.visibleMode, s.visibleMode);
        EXPECT_EQ(back.lights.mainEuler, s.lights.mainEuler);
        EXPECT_EQ(back.lights.backEuler, s.lights.backEuler);
        EXPECT_EQ(back.lights.mainIntensity, s.lights.mainIntensity);
        EXPECT_EQ(back.lights.backIntensity, s.lights.backIntensity);
        // ASSERT rather than EXPECT, because the loop below indexes two figures and must not run
        // on a shorter list.
        ASSERT_EQ(back.figures.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(text(back.figures[i].record), text(s.figures[i].record)) << "figure " << i;
            EXPECT_EQ(back.figures[i].dressID, 0);
            EXPECT_EQ(back.figures[i].costumeMaterial, 3);
            EXPECT_EQ(back.figures[i].scale, s.figures[i].scale);
        }
        ASSERT_EQ(back.props.size(), 1u);
        const SlotProp& p = back.props[0];
        // std::tie compares the four fields at once, in the order id, category, propID, material.
        EXPECT_EQ(std::tie(p.uniqueID, p.category, p.propID, p.material), std::make_tuple(3, 1, 2, 5));
        EXPECT_EQ(p.position, s.props[0].position);
        EXPECT_EQ(p.scale, s.props[0].scale);
        EXPECT_EQ(p.euler, s.props[0].euler);
        EXPECT_EQ(text(back.horses), text(s.horses));
        EXPECT_EQ(text(back.dragons), text(s.dragons));
        EXPECT_EQ(text(back.dinos), text(s.dinos));
        EXPECT_EQ(text(back.vehicles), text(s.vehicles));
        // The seeds are stored apart from the lists, so they are compared even though the objects
        // already matched.
        EXPECT_EQ(std::tie(back.propSeed, back.horseSeed, back.dragonSeed, back.dinoSeed, back.vehicleSeed),
                  std::tie(s.propSeed, s.horseSeed, s.dragonSeed, s.dinoSeed, s.vehicleSeed));
    }
}

TEST_F(ProjectSlotTest, SlotsAreSeparate) {
    ProjectSlot a = fullSlot();
    ProjectSlot b = fullSlot();
    b.figures.resize(1);
    b.uniqueSeed = 99;
    writeProjectSlot(store(), 1, a);
    writeProjectSlot(store(), 2, b);
    EXPECT_EQ(readProjectSlot(store(), 1).figures.size(), 2u);
    EXPECT_EQ(readProjectSlot(store(), 2).uniqueSeed, 99);
    // Slot 3 was never written; version 0 is how an empty slot reads.
    EXPECT_EQ(readProjectSlot(store(), 3).version, 0);
}

// A smaller save over a larger one leaves the old keys in place; the counts hide them.
TEST_F(ProjectSlotTest, LeftoverKeysOfALargerSaveAreNotRead) {
    ProjectSlot big = fullSlot();
    big.figures = {figure(1), figure(2), figure(3)};
    writeProjectSlot(store(), 3, big);
    ProjectSlot small = fullSlot();
    small.figures = {figure(4)};
    // Written into the same slot 3 as the larger save, so the keys of figures 1 and 2, counted
    // from zero, are still present.
    const ProjectSlot back = roundTrip(small, 3);
    ASSERT_EQ(back.figures.size(), 1u);
    EXPECT_EQ(back.figures[0].record._uniqueID, 4);
    // The third figure of the first save still has its id in the store. The count of 1 is all that
    // hides it, so a reader that probed for keys instead of trusting the count would bring it
    // back.
    EXPECT_EQ(store().readInt(objectKey(3, 2, "model_uniqueID"), 0), 3);
}

// What a reader may take from a slot of the given version. Each flag stands for a group of keys
// sharing a gate, and once a flag is true in the cases below it stays true for higher versions.
struct GateCase {
    int version;
    bool rotation, headProps, handProps, scale, colours, lights;
};

// Joins the store fixture to the parameter interface, so the test body has both store() and
// GetParam().
class VersionGates : public ProjectSlotTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(VersionGates, OlderSlotsReadOnlyTheKeysOfTheirVersion) {
    const GateCase c = GetParam();
    writeProjectSlot(store(), 0, fullSlot());
    // Just the stamp is lowered; the newer keys remain in the store. A field that comes back as
    // its default was therefore withheld by the gate, not missing.
    store().writeInt(slotKey(0, "SaveVersion"), c.version);
    const ProjectSlot back = readProjectSlot(store(), 0);
    // An untouched record, for the default that a closed gate should leave behind.
    const gestoModelSaveData fresh;
    ASSERT_EQ(back.figures.size(), 2u);
    const SlotFigure& f = back.figures[0];
    const gestoModelSaveData& r = f.record;
    EXPECT_EQ(r.myJointList.size(), 20u);  // gate 100
    // Comparing two booleans checks both directions: the saved value must appear when the gate is
    // open and must not when it is closed. At version 102, hairType reads 4 while the left hand
    // prop index must not read 3.
    EXPECT_EQ(r.myRotation == Vec3(0, 90, 0), c.rotation);
    EXPECT_EQ(r.hairType == 4, c.headProps);
    EXPECT_EQ(r.EquipLeftHandPropIndex == 3, c.handProps);
    // The head scale shares the hand props' gate, not the figure scale's: at version 103 it reads
    // 1.2 while the figure's scale is still 1.
    EXPECT_EQ(r.scaleHead == Vec3(1.2f), c.handProps);
    if (!c.handProps) { EXPECT_EQ(r.LeftHandProp_LocalScale, Vec3(1.0f)); }
    // The scene's props follow the same gate, though their seed below is read at any accepted
    // version.
    EXPECT_EQ(back.props.size(), c.handProps ? 1u : 0u);
    EXPECT_EQ(f.scale == Vec3(1.5f), c.scale);
    if (!c.scale) { EXPECT_EQ(f.scale, Vec3(1.0f)); }
    EXPECT_EQ(r.materialIndex == 8, c.colours);
    EXPECT_EQ(r.LeftEye_Direction, c.colours ? 1 : fresh.LeftEye_Direction);
    // A foot scale behind a closed gate has to be 1; zero would flatten the foot.
    EXPECT_EQ(r.scaleLeftFoot, c.colours ? 1.25f : 1.0f);
    EXPECT_EQ(back.hasLights, c.lights);
    EXPECT_EQ(back.lights.mainIntensity, c.lights ? 0.9f : 0.7f);
    // Ungated keys are read at every version.
    EXPECT_TRUE(r.isEditedLeftHand);
    EXPECT_EQ(f.costumeMaterial, 3);
    EXPECT_EQ(back.horses.size(), 1u);
    EXPECT_EQ(back.propSeed, 4);
}

// Neighbouring versions fix the edges: 109 has no lights and 110 has them. The figure scale is off
// at 103 and on at 105.
INSTANTIATE_TEST_SUITE_P(Versions, VersionGates,
                         ::testing::Values(GateCase{100, false, false, false, false, false, false},
                                           GateCase{101, true, false, false, false, false, false},
                                           GateCase{102, true, true, false, false, false, false},
                                           GateCase{103, true, true, true, false, false, false},
                                           GateCase{105, true, true, true, true, false, false},
                                           GateCase{106, true, true, true, true, true, false},
                                           GateCase{109, true, true, true, true, true, false},
                                           GateCase{110, true, true, true, true, true, true}));

TEST_F(ProjectSlotTest, BelowVersion100TheSlotIsEmpty) {
    writeProjectSlot(store(), 0, fullSlot());
    // 99 is the last refused version, 0 is what a deleted slot holds, and a negative stamp can
    // come from damage. The data keys stay complete throughout.
    for (int version : {0, 99, -5}) {
        store().writeInt(slotKey(0, "SaveVersion"), version);
        const ProjectSlot back = readProjectSlot(store(), 0);
        EXPECT_TRUE(back.figures.empty() && back.props.empty() && back.horses.empty()) << version;
        // The stored seed is 12, so a 0 shows that scalar fields are withheld along with the
        // lists.
        EXPECT_EQ(back.uniqueSeed, 0);
    }
}

TEST_F(ProjectSlotTest, MissingKeysReadTheirDefaults) {
    store().writeInt(slotKey(0, "SaveVersion"), kProjectVersion);
    // A count of one with no object keys behind it makes the reader build an object of each kind
    // from defaults alone.
    for (const char* count : {"ModelNum", "GlobalPropNum", "HorseModelNum", "DragonModelNum", "DinoModelNum",
                              "VehicleModelNum"}) {
        store().writeInt(slotKey(0, count), 1);
    }
    // The prop entry has an id, so it is read.
    store().writeInt(objectKey(0, 0, "globalProp_propID"), 2);
    const ProjectSlot back = readProjectSlot(store(), 0);
    ASSERT_EQ(back.figures.size(), 1u);
    const SlotFigure& f = back.figures[0];
    // The defaults are not uniformly zero: dress 1, costume material -1, scales 1, eye directions
    // 4. Changing one alters how slots lacking that key load.
    EXPECT_EQ(f.dressID, 1);
    EXPECT_EQ(f.costumeMaterial, -1);
    EXPECT_EQ(f.scale, Vec3(1.0f));
    EXPECT_TRUE(f.record.myJointList.empty());
    EXPECT_EQ(f.record.LeftEye_Direction, 4);
    EXPECT_EQ(f.record.RightEye_Direction, 4);
    EXPECT_EQ(f.record.scaleLeftHand, Vec3(1.0f));
    EXPECT_EQ(f.record.RightHandProp_LocalScale, Vec3(1.0f));
    EXPECT_EQ(f.record.scaleRightFoot, 1.0f);
    ASSERT_EQ(back.props.size(), 1u);
    EXPECT_EQ(back.props[0].uniqueID, -1);
    EXPECT_EQ(back.props[0].category, -1);
    EXPECT_EQ(back.props[0].scale, Vec3(1.0f));  // a missing scale is one, not zero
    ASSERT_EQ(back.horses.size(), 1u);
    EXPECT_TRUE(back.horses[0].isEquipArmor);
    EXPECT_EQ(back.horses[0].Scale, Vec3(1.0f));
    // Horses and dragons have a fixed joint count, so absent joints become zero vectors and the
    // list keeps its full length.
    EXPECT_EQ(back.horses[0].listJoints, std::vector<Vec3>(kHorseSlotJoints, Vec3(0.0f)));
    // at() throws on an empty list, so the plain index on the next line is not reached out of
    // range.
    EXPECT_EQ(back.dragons.at(0).listJoints.size(), static_cast<std::size_t>(kDragonSlotJoints));
    EXPECT_EQ(back.dragons[0].Scale, Vec3(1.0f));
    // A dino's count is itself a key. Absent, it reads as zero and leaves no joints.
    EXPECT_TRUE(back.dinos.at(0).listJoints.empty());
    EXPECT_EQ(back.vehicles.at(0).scale, Vec3(1.0f));
    // The version allows lights here, but their keys are absent, so these are the per-key
    // defaults.
    EXPECT_EQ(back.lights.mainEuler, Vec3(45, 177, 0));
    EXPECT_EQ(back.lights.backEuler, Vec3(30, 1, 1));
    EXPECT_EQ(back.lights.backIntensity, 0.7f);
}

TEST_F(ProjectSlotTest, APropWithoutAnIdIsSkipped) {
    ProjectSlot s = fullSlot();
    s.props.push_back({8, 1, 4, {}, {1, 1, 1}, {}, 0});
    writeProjectSlot(store(), 0, s);
    // Breaks the first of two props and leaves the count at 2. The reader has to step over the
    // entry and go on, not stop at it.
    store().writeInt(objectKey(0, 0, "globalProp_propID"), -1);
    const ProjectSlot back = readProjectSlot(store(), 0);
    ASSERT_EQ(back.props.size(), 1u);
    // The survivor moves up to index 0, so a prop's place in the list need not match its index in
    // the keys.
    EXPECT_EQ(back.props[0].uniqueID, 8);
}

TEST_F(ProjectSlotTest, AZeroCameraPositionLeavesTheTargetUnread) {
    ProjectSlot s = fullSlot();
    // fullSlot has the target at {0, 1, 0}; with a zero position the read gives zero for it
    // instead.
    s.cameraPosition = Vec3(0.0f);
    EXPECT_EQ(roundTrip(s).cameraTarget, Vec3(0.0f));
}

TEST_F(ProjectSlotTest, DamagedCountsAreBounded) {
    writeProjectSlot(store(), 0, fullSlot());
    struct Case {
        std::string key;
        int value;
    };
    // Negative counts must act as zero, and 1 << 30, over a thousand million, must be cut to a
    // limit before a list is sized from it. Counts of objects and counts of joints inside an
    // object are both damaged.
    const Case cases[] = {
        {slotKey(0, "ModelNum"), -3},
        {slotKey(0, "GlobalPropNum"), 1 << 30},
        {slotKey(0, "HorseModelNum"), 1 << 30},
        {slotKey(0, "DinoModelNum"), -1},
        {objectKey(0, 0, "model_mainJoint_count"), 1 << 30},
        {objectKey(0, 1, "model_subJoint_count"), -7},
        {objectKey(0, 0, "Dino_cntJoint"), 1 << 30},
        {objectKey(0, 0, "Vehicle_CountRot"), -1},
        {objectKey(0, 0, "Vehicle_CountPos"), 1 << 30},
    };
    for (const Case& c : cases) store().writeInt(c.key, c.value);
    // Small limits passed by the caller, to show that they are obeyed: a horse count of 1 << 30
    // gives exactly 2 horses.
    SlotLimits limits;
    limits.props = 5;
    limits.horses = 2;
    const ProjectSlot back = readProjectSlot(store(), 0, limits);
    EXPECT_TRUE(back.figures.empty());
    EXPECT_TRUE(back.dinos.empty());
    EXPECT_EQ(back.horses.size(), 2u);  // the second one from defaults
    EXPECT_EQ(back.horses[1].Scale, Vec3(1.0f));
    // An upper bound, not an exact size: one prop was saved, and entries without an id are
    // skipped.
    EXPECT_LE(back.props.size(), 5u);
    // With negative counts no figure or dino was read, so their damaged joint counts were not
    // reached. Repairing these two keys lets the second read get to them.
    store().writeInt(slotKey(0, "ModelNum"), 2);
    store().writeInt(slotKey(0, "DinoModelNum"), 1);
    const ProjectSlot again = readProjectSlot(store(), 0, limits);
    // 20 joints were saved but the count claims far more, so the list stops at kMaxSlotJoints.
    EXPECT_EQ(again.figures.at(0).record.myJointList.size(), static_cast<std::size_t>(kMaxSlotJoints));
    EXPECT_TRUE(again.figures.at(1).record.mySubJoints.empty());
    EXPECT_EQ(again.dinos.at(0).listJoints.size(), static_cast<std::size_t>(kMaxSlotJoints));
    EXPECT_TRUE(again.vehicles.at(0).listJointRot.empty());
    EXPECT_EQ(again.vehicles[0].listJointPos.size(), static_cast<std::size_t>(kMaxSlotJoints));
}

// A horse or dragon saved with a different number of joints reads its rig's fixed number.
TEST_F(ProjectSlotTest, HorsesAndDragonsReadTheirFixedJointCounts) {
    ProjectSlot s = fullSlot();
    // Ten joints fill indexes 0 to 9. Index 9 keeps its saved {10, -8, 4.5}, and index 10 is the
    // first to read as zero.
    s.horses[0].listJoints = ramp(10, 1.0f);
    s.dragons[0].listJoints = ramp(120, 1.0f);
    const ProjectSlot back = roundTrip(s);
    ASSERT_EQ(back.horses[0].listJoints.size(), static_cast<std::size_t>(kHorseSlotJoints));
    EXPECT_EQ(back.horses[0].listJoints[9], s.horses[0].listJoints[9]);
    EXPECT_EQ(back.horses[0].listJoints[10], Vec3(0.0f));
    EXPECT_EQ(back.dragons[0].listJoints.size(), static_cast<std::size_t>(kDragonSlotJoints));
}

TEST_F(ProjectSlotTest, StirrupScalesKeepBothSidesAndOlderSlotsReadTheSharedKey) {
    const ProjectSlot s = fullSlot();
    const ProjectSlot back = roundTrip(s);
    EXPECT_EQ(back.horses[0].StirrupScaleLeft, Vec3(1.5f));
    EXPECT_EQ(back.horses[0].StirrupScaleRight, Vec3(0.5f));
    // An older slot has only the shared key, which held the right scale.
    SecurePrefs older(harness.dataFolder() + "/older");
    // A store of its own is needed: in store() the round trip above has already left scales for
    // both sides, and those would be found.
    older.writeInt(slotKey(0, "SaveVersion"), 110);
    older.writeInt(slotKey(0, "HorseModelNum"), 1);
    // Despite the name, this one key supplies both sides when nothing newer is present.
    older.writeVec3(objectKey(0, 0, "Horse_StirrupLeftScale"), Vec3(0.5f));
    const ProjectSlot old = readProjectSlot(older, 0);
    EXPECT_EQ(old.horses.at(0).StirrupScaleLeft, Vec3(0.5f));
    EXPECT_EQ(old.horses.at(0).StirrupScaleRight, Vec3(0.5f));
}

TEST_F(ProjectSlotTest, DeletingEmptiesTheSlotAndKeepsItsOtherKeys) {
    writeProjectSlot(store(), 4, fullSlot());
    // Written after the slot, so there is a description that deletion could wrongly remove.
    writeSlotDescription(store(), 4, "2026-01-02 03:04:05");
    deleteProjectSlot(store(), 4);
    EXPECT_EQ(readProjectSlot(store(), 4).version, 0);
    for (const char* count : {"SaveVersion", "ModelNum", "HorseModelNum", "GlobalPropNum", "DragonModelNum",
                              "VehicleModelNum", "GroupFolderNum", "DinoModelNum"}) {
        // The fallback of -1 tells a key set to zero from one that was erased.
        EXPECT_EQ(store().readInt(slotKey(4, count), -1), 0) << count;
    }
    EXPECT_EQ(store().readString(slotKey(4, "SaveSlotDescription"), ""), "2026-01-02 03:04:05");
    // Object keys survive deletion too; 11 is the first figure's id. The zero counts are what make
    // them unreachable.
    EXPECT_EQ(store().readInt(objectKey(4, 0, "model_uniqueID"), 0), 11);
    const SlotSummary summary = readSlotSummary(store(), 4);
    EXPECT_FALSE(summary.hasData);
    // The stored description still exists, but an empty slot's summary does not show it.
    EXPECT_EQ(summary.description, "No Data");
}

TEST_F(ProjectSlotTest, SummaryShowsAThumbnailOnlyWhenItDecodesWithinLimits) {
    writeProjectSlot(store(), 0, fullSlot());
    writeSlotDescription(store(), 0, "2026-12-27 10:00:00");
    Image small(170, 170, PixelFormat::Rgb24);
    small.setPixel(3, 4, {1, 0, 0, 1});
    struct Case {
        const char* what;
        Bytes bytes;
        int side;
        bool shown;
    };
    // The stored side is not relied on: with 1 << 30 the thumbnail still comes out 170 wide, from
    // the decoded image. One side a single pixel over the limit is enough to refuse an image, even
    // at height 4.
    const Case cases[] = {
        {"a thumbnail", small.encodePng(), 170, true},
        {"a huge stored size", small.encodePng(), 1 << 30, true},
        {"no bytes", {}, 170, false},
        {"undecodable bytes", Bytes{0x89, 'P', 'N', 'G', 1, 2, 3}, 170, false},
        {"an image too large", Image(kMaxThumbnailSide + 1, 4, PixelFormat::Rgb24).encodePng(), 170, false},
        {"too many bytes", Bytes(kMaxThumbnailBytes + 1, 0x89), 170, false},
    };
    // The cases share a slot and run in order, so the empty bytes must replace the good thumbnail
    // stored just before them.
    for (const Case& c : cases) {
        writeSlotThumbnail(store(), 0, c.bytes, c.side);
        const SlotSummary s = readSlotSummary(store(), 0);
        // A refused thumbnail costs the picture alone; the slot still counts as saved and keeps
        // its description.
        EXPECT_TRUE(s.hasData) << c.what;
        EXPECT_EQ(s.description, "2026-12-27 10:00:00") << c.what;
        ASSERT_EQ(s.thumbnail.has_value(), c.shown) << c.what;
        if (c.shown) { EXPECT_EQ(s.thumbnail->width(), 170) << c.what; }
    }
}

}  // namespace
