// Props, horses, dragons, dinosaurs and vehicles: post-incremented ids, pack bundles, type checks,
// limits with their messages, standing on the ground, picking and selection.
#include "editor_fixture.h"

#include "content/animal_rigs.h"
#include "editor/tactra_pan_rotate_scale_script.h"
#include "content/data_files.h"
#include "platform/content.h"
#include "platform/physics.h"

using namespace plat;

namespace {

// Loads every kind through the manager and checks the ids, refusals, messages and placement, then
// how clicks and drags select what was loaded. The pack kinds come from bundles, so the fixture
// writes small ones whose payload is a single word, and a decoder registered under this tag turns
// the word into a rig template. SetUp registers the decoder, loadPack() writes and opens a bundle,
// and openWithPacks() fills the slots that the pack tests need.
constexpr std::uint32_t kTemplateTag = 0x7E57;
// A pixel of the view with neither an object nor the interface under it.
constexpr Vec2 kEmpty{1270.0f, 710.0f};

// A prop reaching 0.25 below its origin, with a mesh collider on the pick layer.
Asset<Template> boxProp() {
    TemplateBuilder b("prefab_Props_Box");
    b.root()->attach<gestoPropController>();
    auto mesh = Mesh::create();
    // Three quads: a sloped face, a back at z = -0.2 and a top. The bounds are centred on the
    // origin and the sloped face passes through it, so a ray aimed at the centre of the bounds
    // meets the mesh.
    mesh->positions = {{-0.2f, -0.25f, -0.2f}, {0.2f, -0.25f, -0.2f}, {0.2f, 0.25f, 0.2f}, {-0.2f, 0.25f, 0.2f},
                       {-0.2f, 0.25f, -0.2f}, {0.2f, 0.25f, -0.2f}};
    mesh->indices = {0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1, 3, 2, 5, 3, 5, 4};
    Ref<Node> collider = Node::create("Collider", b.root());
    collider->setLayer(30);
    collider->attach<HitShape>().setMesh(mesh);
    return b.freeze();
}

// A controller and its hip node, with no mesh or collider. Every vehicle asset here decodes to
// this same template, so tests tell vehicles apart by bikeID and not by shape.
Asset<Template> bareVehicle() {
    TemplateBuilder b("prefab_vehicle");
    Ref<Node> hip = Node::create("RootHip", b.root());
    b.root()->attach<GestoVehicleController>().RootHip = hip;
    return b.freeze();
}

// Built from the first type in the horse's rig file. A file that is missing, does not parse or
// lists no types gives null, and the decoder passes that null on.
Asset<Template> dinosaur() {
    const auto text = ::content::readDataFile("rigs/horse.json");
    const auto file = text ? ::content::parseAnimalFile(*text) : std::nullopt;
    return file && !file->types.empty() ? ::content::buildDinosaur(*file, file->types[0]) : nullptr;
}

// A prop without a shape is recorded as a failure and gives an empty box, so the test goes on to
// its other checks.
Aabb propBounds(Node& prop) {
    const HitShape* shape = prop.componentInSubtree<HitShape>(Include::All);
    EXPECT_NE(shape, nullptr);
    return shape ? shape->worldBounds() : Aabb{};
}

class KindsTest : public EditorTest {
protected:
    void SetUp() override {
        // The decoder reads the payload as a word; a word it does not know gives a null asset.
        ContentBundle::registerDecoder<Template>(kTemplateTag, [](const Bytes& b) -> Asset<Template> {
            const std::string what(b.begin(), b.end());
            if (what == "horse") return ::content::buildHorse();
            if (what == "dragon") return ::content::buildDragon();
            if (what == "dino") return dinosaur();
            if (what == "vehicle") return bareVehicle();
            return nullptr;
        });
    }

    // Writes one pack's bundle with the named assets and loads it into the manager's slot.
    void loadPack(gestoMainManager& m, int pack, const std::vector<std::pair<std::string, std::string>>& assets) {
        std::vector<ContentBundle::Entry> entries;
        // The payload is the word's own bytes, with no terminator, which the decoder turns back
        // into a string.
        for (const auto& [name, what] : assets) entries.push_back({name, kTemplateTag, Bytes(what.begin(), what.end())});
        const std::string path = harness.dataFolder() + "/pack" + std::to_string(pack) + ".bundle";
        // A failed ASSERT leaves only loadPack, not the test that called it.
        ASSERT_TRUE(ContentBundle::write(path, entries));
        m.myDownloadedBundle[pack] = ContentBundle::open(path);
        ASSERT_TRUE(m.myDownloadedBundle[pack]);
    }

    // Opens the scene with dragons in slot 1, horses in 2, bicycles in 3, dinosaurs in 8 and cars
    // in 9. The number in an asset's name is the one a test asks for: LoadNewDino(3) finds
    // prefab_dino_03, while 2 has no asset and is refused.
    gestoMainManager& openWithPacks() {
        gestoMainManager& m = open();
        const std::string prefix = "assets/resources/assetbundleresources/";
        loadPack(m, 2, {{prefix + "horsepack/prefabs/prefab_horse_01.prefab", "horse"}});
        loadPack(m, 1, {{prefix + "dragonpack/prefabs/prefab_dragon_01.prefab", "dragon"}});
        loadPack(m, 8, {{prefix + "dinopack/prefabs/prefab_dino_03.prefab", "dino"}});
        loadPack(m, 3, {{prefix + "bicyclepack/prefabs/prefab_vehicle_07.prefab", "vehicle"},
                        {prefix + "bicyclepack/prefabs/prefab_vehicle_00.prefab", "vehicle"}});
        loadPack(m, 9, {{prefix + "CarPack/Prefabs/prefab_vehicle_car01.prefab", "vehicle"}});
        return m;
    }

    // For loads that are expected to succeed. The reference is to the controller in the scene, so
    // it must not be used once the node is gone.
    template <class Rig>
    static Rig& rigOf(const Ref<Node>& node) {
        EXPECT_TRUE(node);
        return *node->component<Rig>();
    }

    // A pixel over one of the rig's highlight parts, and that part.
    template <class Rig>
    static std::pair<Vec2, const GestoHighlightController*> pickablePart(const Rig& rig) {
        for (const auto& part : rig.HighlightArrys) {
            const HitShape* shape = part ? part->node().template component<HitShape>() : nullptr;
            if (!shape) continue;
            const Aabb box = shape->worldBounds();
            const Vec3 px = render::mainCamera()->worldToPixel((box.min + box.max) * 0.5f);
            // Another part may lie in front of this one's centre, so a part counts only if the
            // pick at that pixel returns the part itself. When none does, the null tells the
            // caller that there is nothing to click.
            const GestoHighlightController* hit = partAt({px.x, px.y});
            if (hit == part.get()) return {{px.x, px.y}, hit};
        }
        return {{0, 0}, nullptr};
    }
};

TEST_F(KindsTest, OtherKindsTakePostIncrementedIds) {
    gestoMainManager& m = openWithPacks();
    // Each kind counts from its own seed, starting at 0: the two horses take 0 and 1, while the
    // first dragon, vehicle and prop each take 0 as well.
    EXPECT_EQ(rigOf<gestoHorseController>(m.LoadNewHorse(1, false, false, 0)).uniqueID, 0);
    EXPECT_EQ(rigOf<gestoHorseController>(m.LoadNewHorse(1, true, false, 0)).uniqueID, 1);
    EXPECT_EQ(rigOf<GestoDragonController>(m.LoadNewDragon(1, false, 0)).uniqueID, 0);
    EXPECT_EQ(rigOf<GestoVehicleController>(m.LoadNewVehicle(0, false, 0)).uniqueID, 0);
    EXPECT_EQ(m.LoadNewProp(1, 3, false, 0)->component<gestoPropController>()->uniqueID, 0);
    EXPECT_EQ(m.curUniqueSeed_Horse, 2);
    EXPECT_EQ(m.curUniqueSeed_Prop, 1);

    // With the third argument true the horse keeps the id it is given, 9, and the seed stays at 2.
    EXPECT_EQ(rigOf<gestoHorseController>(m.LoadNewHorse(1, false, true, 9)).uniqueID, 9);
    EXPECT_EQ(m.curUniqueSeed_Horse, 2);
    // Moves each seed one past the highest id loaded: horses 0, 1 and 9 give 10, and the lone
    // dragon 0 gives 1. Without this step the seed at 2 would in time reach 9 and hand it out
    // twice.
    m.RaiseUniqueSeedsAboveLoaded();
    EXPECT_EQ(m.curUniqueSeed_Horse, 10);
    EXPECT_EQ(m.curUniqueSeed_Dragon, 1);
    EXPECT_EQ(rigOf<gestoHorseController>(m.LoadNewHorse(1, false, false, 0)).uniqueID, 10);
}

TEST_F(KindsTest, EveryKindCarriesItsLockedDragFromCreation) {
    gestoMainManager& m = openWithPacks();
    const std::pair<const char*, Ref<Node>> made[] = {
        {"figure", m.LoadNewModel(1, false, 0, 0, 1)}, {"prop", m.LoadNewProp(1, 3, false, 0)},
        {"horse", m.LoadNewHorse(1, false, false, 0)}, {"dragon", m.LoadNewDragon(1, false, 0)},
        {"dinosaur", m.LoadNewDino(3, false, 0)},      {"vehicle", m.LoadNewVehicle(7, false, 0)},
    };
    // Clears the selection that loading may have left, so the lock is checked on unselected
    // objects.
    m.DeselectAllObjects();
    for (const auto& [kind, node] : made) {
        ASSERT_TRUE(node) << kind;
        const TactraPanRotateScaleScript* drag = node->component<TactraPanRotateScaleScript>();
        ASSERT_NE(drag, nullptr) << kind;
        // The name streamed after each check tells which kind failed.
        EXPECT_TRUE(drag->isLockMover) << kind;
    }
}

TEST_F(KindsTest, TypesAndBundles) {
    gestoMainManager& m = open();
    // Emptied first, so that an empty text after the two loads shows that a missing pack is
    // refused without a message.
    clearToast(m);
    EXPECT_FALSE(m.LoadNewHorse(1, false, false, 0));  // the horse pack is not loaded
    EXPECT_FALSE(m.LoadNewVehicle(1, false, 0));
    EXPECT_EQ(toastText(m), "");

    // Ends the first scene before the second one opens; m must not be used from here on.
    scene::destroyAll();
    gestoMainManager& again = openWithPacks();
    // Type 0 is refused for a horse and a dinosaur but is a real vehicle, which is why the vehicle
    // is tried with -1.
    EXPECT_FALSE(again.LoadNewHorse(0, false, false, 0));
    EXPECT_FALSE(again.LoadNewDragon(-2, false, 0));
    EXPECT_FALSE(again.LoadNewDino(0, false, 0));
    EXPECT_FALSE(again.LoadNewVehicle(-1, false, 0));
    EXPECT_FALSE(again.LoadNewDino(2, false, 0));  // no asset numbered 02
    // Refused loads use up no id.
    EXPECT_EQ(again.curUniqueSeed_Dino, 0);

    const GestoVehicleController& bike = rigOf<GestoVehicleController>(again.LoadNewVehicle(7, false, 0));
    EXPECT_EQ(bike.bikeID, 7);
    // The bicycle bundle holds only 00 and 07, so number 8 is the car from slot 9, and it still
    // reports 8 as its bikeID.
    const GestoVehicleController& car = rigOf<GestoVehicleController>(again.LoadNewVehicle(8, false, 0));
    EXPECT_EQ(car.bikeID, 8);
    EXPECT_EQ(again.GetVehicleNameIndex(car.uniqueID), 452);
    // An id that no vehicle has gives an index all the same, 351, and not an error value. The
    // dinosaurs do likewise below with 431.
    EXPECT_EQ(again.GetVehicleNameIndex(99), 351);

    const GestoDinoController& dino = rigOf<GestoDinoController>(again.LoadNewDino(3, false, 0));
    EXPECT_EQ(dino.dinoTypeID, 3);
    EXPECT_EQ(again.GetDinoNameIndex(dino.uniqueID), 433);
    EXPECT_EQ(again.GetDinoNameIndex(42), 431);

    // Set before the load, because a new horse takes over the manager's current mode.
    again.curModelVisibleMode = 2;
    const gestoHorseController& horse = rigOf<gestoHorseController>(again.LoadNewHorse(1, false, false, 0));
    EXPECT_EQ(horse.curVisibleMode, 2);
    EXPECT_EQ(horse.node().localPosition(), Vec3(0.0f));
}

TEST_F(KindsTest, PropsStandOnTheGroundAndSayTheyWereAdded) {
    gestoMainManager& m = open();
    clearToast(m);
    // Number 0 and category 8 are out of range. Like the two refusals after them, they show no
    // message and leave the seed at 0.
    EXPECT_FALSE(m.LoadNewProp(1, 0, false, 0));
    EXPECT_FALSE(m.LoadNewProp(8, 3, false, 0));
    EXPECT_FALSE(m.LoadNewProp(7, 3, false, 0));  // the weapon pack is not loaded
    EXPECT_FALSE(m.LoadNewProp(2, 99, false, 0));  // no such template
    EXPECT_EQ(toastText(m), "");
    EXPECT_EQ(m.curUniqueSeed_Prop, 0);

    clearToast(m);
    const Ref<Node> made = m.LoadNewProp(1, 3, false, 0);
    EXPECT_EQ(toastText(m), m.GetXmlString(459));
    ASSERT_TRUE(made);
    const gestoPropController& prop = *made->component<gestoPropController>();
    EXPECT_EQ(prop.propCategory, 1);
    EXPECT_EQ(prop.propID, 3);
    EXPECT_FALSE(prop.isSelected);
    // The lowest point of the bounds rests at height 0, not the node's origin.
    EXPECT_NEAR(propBounds(*made.get()).min.y, 0.0f, 1e-4f);
    EXPECT_EQ(m.GetPropController(prop.uniqueID).get(), &prop);

    clearToast(m);
    // A load that brings its own id, here 40, is silent and leaves the seed at 1, unlike the load
    // above.
    EXPECT_TRUE(m.LoadNewProp(1, 3, true, 40));
    EXPECT_EQ(toastText(m), "");
    EXPECT_EQ(m.curUniqueSeed_Prop, 1);
}

TEST_F(KindsTest, LimitsRefuseWithTheirMessage) {
    gestoMainManager& m = openWithPacks();
    // The argument is the count already loaded, so a count equal to the limit is refused: 1499
    // leaves room for one more prop and 1500 does not.
    EXPECT_FALSE(m.isLimitPropCount(1499));
    EXPECT_TRUE(m.isLimitPropCount(1500));
    EXPECT_FALSE(m.isLimitHorseCount(31));
    EXPECT_TRUE(m.isLimitDinoCount(32));
    EXPECT_TRUE(gestoMainManager::isLimitFolderCount(100));

    const Ref<gestoHorseController> horse = refOf(rigOf<gestoHorseController>(m.LoadNewHorse(1, false, false, 0)));
    // Fills the list to its limit with the same horse many times over, which spares loading that
    // many. The check goes by the length of the list, so the copies count.
    m.myLoadedHorseList.assign(gestoMainManager::limitCountHorse, horse);
    clearToast(m);
    EXPECT_FALSE(m.LoadNewHorse(1, false, false, 0));
    EXPECT_EQ(toastText(m), m.GetXmlString(164));
    // The seed still stands where the one real horse left it, so a refusal at the limit costs no
    // id either.
    EXPECT_EQ(m.curUniqueSeed_Horse, 1);

    const Ref<Node> prop = m.LoadNewProp(1, 3, false, 0);
    m.myLoadedPropList.assign(gestoMainManager::limitCountProps, refOf(prop->component<gestoPropController>()));
    clearToast(m);
    EXPECT_FALSE(m.LoadNewProp(1, 3, false, 0));
    EXPECT_EQ(toastText(m), m.GetXmlString(164));
}

TEST_F(KindsTest, ClickingAHorsePartSelectsTheHorseAndTheJoint) {
    gestoMainManager& m = openWithPacks();
    gestoHorseController& horse = rigOf<gestoHorseController>(m.LoadNewHorse(1, false, false, 0));
    horse.node().setLocalEuler({0.0f, 90.0f, 0.0f});  // side on to the camera
    // The turn moves the parts, so the highlight mesh is refreshed and a frame runs before their
    // bounds are projected to pixels.
    horse.RefreshHighlightMesh();
    harness.frame();
    const auto [px, part] = pickablePart(horse);
    ASSERT_NE(part, nullptr);
    harness.click(px);
    EXPECT_EQ(m.curSelectedHorse.get(), &horse);
    // The part's index is the joint's index, which is how a click on the mesh leads to a joint on
    // the panel.
    EXPECT_EQ(horse.curSelectedJoint, part->myPartsIndex);
    EXPECT_FALSE(m.curSelectedModel);
    const GestoJointSliderController& panel = *m.mainJointController.get();
    EXPECT_TRUE(panel.isHorseJoint) << "the panel took the horse's joint";
    EXPECT_EQ(panel.targetJoint.get(), horse.GetSelectedJoint().get());
    EXPECT_EQ(panel.curSelectedHorse.get(), &horse);

    // A figure selected afterwards takes the selection.
    gestoModelController& figure = addFigure(m);
    // The kinds share one selection: taking the figure must let go of the horse.
    m.SetSelectModel(figure.uniqueID, false, false);
    EXPECT_FALSE(m.curSelectedHorse);
    EXPECT_EQ(m.curSelectedModel.get(), &figure);
}

TEST_F(KindsTest, ClickingAPropSelectsItWhole) {
    gestoMainManager& m = open();
    // A prop with its collider on the pick layer.
    plat::content::registerBuilder<Template>("Props/prefab_Props_Normal_03", [] { return boxProp(); });
    // Category 1, number 3 resolves to the name registered above, so the builder has to be in
    // place before this load.
    const Ref<Node> made = m.LoadNewProp(1, 3, false, 0);
    made->setLocalPosition({0.0f, 1.0f, 0.0f});
    harness.frame();
    // Read after the move and a frame, so that the click is aimed at where the prop now stands.
    const Aabb box = propBounds(*made.get());
    const Vec3 px = render::mainCamera()->worldToPixel((box.min + box.max) * 0.5f);
    harness.click({px.x, px.y});
    gestoPropController& prop = *made->component<gestoPropController>();
    EXPECT_EQ(m.curSelectedProp.get(), &prop);
    EXPECT_TRUE(prop.isSelected);

    // A quick tap on empty space takes the highlight away and keeps the selection.
    harness.click(kEmpty);
    EXPECT_FALSE(prop.isSelected);
    EXPECT_EQ(m.curSelectedProp.get(), &prop);
}

TEST_F(KindsTest, AHeldPropIsTakenOnReleaseWhateverWentDown) {
    gestoMainManager& m = open();
    gestoModelController& figure = addFigure(m);
    m.DeselectAllObjects();
    // Made directly under the figure and not through LoadNewProp. The hand type and the parent's
    // id set below are what mark it as held.
    Ref<Node> held = instantiate(boxProp(), figure.nodeRef());
    held->setLocalPosition({0.5f, 1.0f, 0.6f});
    gestoPropController& prop = *held->component<gestoPropController>();
    prop.propType = GestoPropsType::leftHand;
    prop.parentModelUniqueID = figure.uniqueID;
    harness.frame();

    // The drag from the head to the prop is an orbit gesture too (about half a degree per pixel
    // at 60 frames per second): the view is held still so that the release lands on the prop.
    TactraOrbitScript& orbit = *m.gestureCameraConroller.get();
    orbit.OrbitXSpeed = orbit.OrbitYSpeed = 0.0f;
    const Vec3 at = render::mainCamera()->worldToPixel(held->worldPosition());
    // The press lands on the head and the release on the prop. The release decides the hand prop,
    // and the figure becomes the selected model as well.
    harness.mouseDrag(pixelOf(figure, "Rot_Head"), {at.x, at.y}, 4);
    EXPECT_EQ(m.curSelectedHandProp.get(), &prop);
    EXPECT_TRUE(prop.isSelected);
    EXPECT_EQ(m.curSelectedModel.get(), &figure);

    // Removing the figure forgets the prop it held.
    m.RemoveSceneObject(refOf(figure));
    EXPECT_FALSE(m.curSelectedHandProp);

    // Nothing hit at touch-down: the release selects nothing.
    gestoModelController& other = addFigure(m);
    Ref<Node> second = instantiate(boxProp(), other.nodeRef());
    // The same offset from its figure as the first prop, so the pixel kept in at serves again as
    // the release point.
    second->setLocalPosition({0.5f, 1.0f, 0.6f});
    second->component<gestoPropController>()->propType = GestoPropsType::rightHand;
    m.DeselectAllObjects();
    harness.frame();
    harness.mouseDrag(kEmpty, {at.x, at.y}, 4);
    EXPECT_FALSE(m.curSelectedHandProp);
}

TEST_F(KindsTest, SelectionLookupsAndRemoval) {
    gestoMainManager& m = openWithPacks();
    gestoHorseController& horse = rigOf<gestoHorseController>(m.LoadNewHorse(1, false, false, 0));
    GestoDragonController& dragon = rigOf<GestoDragonController>(m.LoadNewDragon(1, false, 0));
    horse.ParentFolderIndex = 4;
    // The horse and the dragon both have id 0, so the category has to tell them apart: 4 for the
    // horse, -1 for the dragon, which is in no folder. An unknown id and a category without such
    // objects give -1 too.
    EXPECT_EQ(m.GetFolderIndex(static_cast<int>(ModelCategory::eHorse), horse.uniqueID), 4);
    EXPECT_EQ(m.GetFolderIndex(static_cast<int>(ModelCategory::eDragon), dragon.uniqueID), -1);
    EXPECT_EQ(m.GetFolderIndex(static_cast<int>(ModelCategory::eHorse), 77), -1);
    EXPECT_EQ(m.GetFolderIndex(static_cast<int>(ModelCategory::eFolders), horse.uniqueID), -1);

    m.SetSelectDragon(dragon.uniqueID, false, true);
    EXPECT_EQ(m.curSelectedDragon.get(), &dragon);
    // Selecting an id that does not exist clears the selection and does not keep the old dragon.
    m.SetSelectDragon(55, false, false);
    EXPECT_FALSE(m.curSelectedDragon);
    EXPECT_FALSE(m.curSelectedHorse);

    m.SetSelectHorse(horse.uniqueID, false, false);
    // Holding this Ref does not keep the horse alive. The selection and the lookup are empty
    // straight after the removal, and after a frame the Ref reads as empty too.
    const Ref<Node> node = horse.nodeRef();
    m.RemoveSceneObject(refOf(horse));
    EXPECT_FALSE(m.curSelectedHorse);
    EXPECT_FALSE(m.GetHorseController(0));
    harness.frame();
    EXPECT_FALSE(node);
}

}  // namespace
