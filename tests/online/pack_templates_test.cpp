// The templates of the downloadable packs travel encoded: what the pack build writes decodes to a
// template that instantiates to the same object as the one the builders make.
#include "content/anim_clips_catalogue.h"
#include "content/animal_rigs.h"
#include "content/figure_parts.h"
#include "content/pack_content.h"

#include "platform/app.h"
#include "platform/content.h"
#include "platform/frame.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/template_codec.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

using namespace plat;

namespace {

// Pack indexes, counted from 0. Each becomes one instance of the parameterised tests; the single
// tests further down use 2, the horse pack, and 7, which holds the armour colours.
constexpr int kDownloadablePacks[] = {1, 2, 3, 7, 8, 9, 11};
// Compared with entry names by plain equality, so its lower case has to match what the pack build
// writes.
constexpr const char* kHorse = "assets/resources/assetbundleresources/horsepack/prefabs/prefab_horse_01.prefab";

// An asset path together with the function that builds its template. Nothing is built until make
// is called.
struct Shipped {
    std::string asset;
    ::content::TemplateMaker make;
};

// Walks the templates of all packs and keeps those of one. An index without templates gives an
// empty list, which the caller has to check, or its loop would pass without testing anything.
std::vector<Shipped> templatesOf(int pack) {
    std::vector<Shipped> out;
    ::content::forEachPackTemplate([&](int p, const std::string& asset, ::content::TemplateMaker make) {
        if (p == pack) out.push_back({asset, std::move(make)});
    });
    return out;
}

// Pre-order position of every node and component below `root`, as the codec numbers references.
void numberTargets(const Node& node, std::unordered_map<std::uint64_t, std::pair<std::int32_t, std::int32_t>>& out,
                   std::int32_t& nodes) {
    // The number is taken before the children are visited, and the counter is shared through the
    // whole recursion. A root with children A and B, where A has a child C, is numbered root 0, A
    // 1, C 2, B 3.
    const std::int32_t index = nodes++;
    // The second number tells nodes from components: -1 stands for the node itself, and its
    // components count up from 0. The first component on node 2 is therefore (2, 0).
    out.emplace(scene_detail::keyOf(node.slotIndex(), node.slotGeneration()), std::make_pair(index, -1));
    std::int32_t c = 0;
    for (const Component* component : node.allComponents())
        out.emplace(scene_detail::keyOf(component->slotIndex(), component->slotGeneration()), std::make_pair(index, c++));
    for (int i = 0; i < node.childCount(); ++i) numberTargets(*node.child(i), out, nodes);
}

// Every declared field of `c`, references written as positions below `root`.
Bytes fieldsOf(const Component& c, const Node& root) {
    // Two instances of one template have different live handles, so comparing those would fail for
    // equal objects. Written as positions, a reference to the first component of the root's first
    // child is (1, 0) in either tree.
    std::unordered_map<std::uint64_t, std::pair<std::int32_t, std::int32_t>> targets;
    std::int32_t nodes = 0;
    numberTargets(root, targets, nodes);
    template_codec::Writer w;
    // The writer keeps a pointer to the map, so the map must be filled before write runs and has
    // to live as long as the writer does.
    w.targets = &targets;
    // typeid on a reference gives the component's actual type, so the codec of the derived class
    // is found and its own fields are written.
    template_codec::codecOf(typeid(c))->write(w, c);
    return w.out;
}

// Probes a shape by behaviour instead of by its fields. The ray starts 1 beyond the bounds on the
// positive z side and runs towards negative z, shifted sideways by 0.3 of the x extent: bounds
// about the origin with extents (1, 1, 2) give a start of (0.3, 0, 3). A miss is a valid answer
// and returns nullopt.
std::optional<float> hitDistance(const HitShape& shape) {
    const Aabb bounds = shape.worldBounds();
    const Ray ray{bounds.center() + Vec3(0.3f * bounds.extents().x, 0.0f, bounds.extents().z + 1.0f), {0, 0, -1}};
    std::optional<RayHit> hit = shape.castRay(ray);
    if (!hit) return std::nullopt;
    return hit->distance;
}

// Compares slot by slot what would be drawn. The equal count must hold before the loop, since one
// index is used for both renderers, and a slot that is empty on one side must be empty on the
// other.
void expectSameMaterials(const RendererBase& made, const RendererBase& loaded) {
    ASSERT_EQ(made.materialCount(), loaded.materialCount());
    for (std::size_t i = 0; i < made.materialCount(); ++i) {
        const Asset<Material> a = made.drawnMaterial(i);
        const Asset<Material> b = loaded.drawnMaterial(i);
        ASSERT_EQ(bool(a), bool(b)) << "slot " << i;
        if (!a) continue;
        EXPECT_EQ(a->name(), b->name());
        EXPECT_EQ(a->color("_Color"), b->color("_Color")) << a->name();
        EXPECT_EQ(a->colors(), b->colors()) << a->name();
        EXPECT_EQ(a->numbers(), b->numbers()) << a->name();
        // Textures are compared by number alone; their pixels are not looked at here.
        EXPECT_EQ(a->textures().size(), b->textures().size()) << a->name();
    }
}

void expectSameComponent(const Component& made, const Component& loaded, const Node& madeRoot, const Node& loadedRoot) {
    // Has to come first and has to stop the function. The casts of loaded further down are used
    // without a null check, which holds because both objects have the same type.
    ASSERT_EQ(typeid(made), typeid(loaded));
    EXPECT_EQ(made.enabled(), loaded.enabled());
    EXPECT_EQ(fieldsOf(made, madeRoot), fieldsOf(loaded, loadedRoot)) << made.typeName() << " fields";
    if (auto* a = dynamic_cast<const RendererBase*>(&made)) {
        auto* b = dynamic_cast<const RendererBase*>(&loaded);
        ASSERT_EQ(bool(a->mesh()), bool(b->mesh()));
        if (a->mesh()) EXPECT_EQ(a->mesh()->positions.size(), b->mesh()->positions.size());
        expectSameMaterials(*a, *b);
    }
    // A separate test and not an else, because one component can match several of these types.
    // Bones are compared by name, as each tree has its own nodes and the pointers differ.
    if (auto* a = dynamic_cast<const SkinnedRenderer*>(&made)) {
        auto* b = dynamic_cast<const SkinnedRenderer*>(&loaded);
        ASSERT_EQ(a->bones().size(), b->bones().size());
        for (std::size_t i = 0; i < a->bones().size(); ++i) {
            ASSERT_EQ(bool(a->bones()[i]), bool(b->bones()[i]));
            if (a->bones()[i]) EXPECT_EQ(a->bones()[i]->name(), b->bones()[i]->name());
        }
    }
    if (auto* a = dynamic_cast<const HitShape*>(&made)) {
        auto* b = dynamic_cast<const HitShape*>(&loaded);
        EXPECT_EQ(a->kind(), b->kind());
        const std::optional<float> da = hitDistance(*a);
        const std::optional<float> db = hitDistance(*b);
        // Both shapes must hit or both must miss. Distances are compared just when there are some,
        // with a small tolerance because they are computed.
        ASSERT_EQ(da.has_value(), db.has_value()) << "ray on " << made.node().name();
        if (da) EXPECT_NEAR(*da, *db, 1e-5f);
    }
}

// Walks both trees in step and counts the visited nodes in joints. The roots are passed down
// unchanged because reference positions are numbered from them. A failed ASSERT ends the
// comparison of this subtree, while the caller goes on with the next sibling.
void expectSameNode(const Node& made, const Node& loaded, const Node& madeRoot, const Node& loadedRoot, int& joints) {
    ++joints;
    ASSERT_EQ(made.name(), loaded.name());
    SCOPED_TRACE(made.name());
    EXPECT_EQ(made.layer(), loaded.layer());
    EXPECT_EQ(made.ownActive(), loaded.ownActive());
    EXPECT_EQ(made.localPosition(), loaded.localPosition());
    EXPECT_EQ(made.localRotation(), loaded.localRotation());
    EXPECT_EQ(made.localScale(), loaded.localScale());
    const std::vector<Component*> a = made.allComponents();
    const std::vector<Component*> b = loaded.allComponents();
    // Components are paired by index, so their order on the node has to survive as well as their
    // number.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) expectSameComponent(*a[i], *b[i], madeRoot, loadedRoot);
    ASSERT_EQ(made.childCount(), loaded.childCount());
    for (int i = 0; i < made.childCount(); ++i) expectSameNode(*made.child(i), *loaded.child(i), madeRoot, loadedRoot, joints);
}

class PackTemplatesTest : public ::testing::TestWithParam<int> {
protected:
    // Decoding through a bundle needs the template decoder registered, so this happens before each
    // test body runs.
    void SetUp() override { registerTemplateDecoder(); }
    plat::testing::Harness harness;
};

// Compares the two routes to an object: instantiating what the builder made, and instantiating the
// same template after encoding and decoding.
TEST_P(PackTemplatesTest, EachEncodedTemplateMakesTheBuiltObject) {
    const std::vector<Shipped> shipped = templatesOf(GetParam());
    ASSERT_FALSE(shipped.empty());
    for (const Shipped& s : shipped) {
        SCOPED_TRACE(s.asset);
        const Asset<Template> built = s.make();
        ASSERT_TRUE(built);
        const std::optional<Bytes> bytes = encodeTemplate(*built);
        ASSERT_TRUE(bytes);
        const Asset<Template> decoded = decodeTemplate(*bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->name(), built->name());
        // Encoding the decoded template must give the same bytes, which also covers encoded
        // details that the comparison of nodes does not look at.
        EXPECT_EQ(encodeTemplate(*decoded), bytes) << "a second trip changes nothing";

        const Ref<Node> made = instantiate(built);
        const Ref<Node> loaded = instantiate(decoded);
        ASSERT_TRUE(made && loaded);
        int joints = 0;
        expectSameNode(*made.get(), *loaded.get(), *made.get(), *loaded.get(), joints);
        // An animal's clips travel as a template that carries them on its root's player.
        if (const Asset<AnimSet> clips = ::content::animationSetOf(built)) {
            const Asset<AnimSet> back = ::content::animationSetOf(decoded);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->states.size(), clips->states.size());
        } else {
            // A template that carries clips may consist of its root alone, so this applies to the
            // rest: they need more than one node, or a nearly empty tree could pass as equal.
            EXPECT_GT(joints, 1);
        }
        // Both instances go before the next template is built, so the scene never holds more than
        // one pair.
        destroyNow(made);
        destroyNow(loaded);
    }
}

// Goes through a real bundle file and not just the codec. Each entry must load as the type its tag
// names, and a tag other than the two known ones fails.
TEST_P(PackTemplatesTest, ThePackEntriesAreTheEncodedTemplatesAndMaterials) {
    const std::optional<std::vector<ContentBundle::Entry>> entries = ::content::packEntries(GetParam());
    ASSERT_TRUE(entries);
    const std::string path = harness.dataFolder() + "/pack.ovb";
    ASSERT_TRUE(ContentBundle::write(path, *entries));
    std::optional<ContentBundle> bundle = ContentBundle::open(path);
    ASSERT_TRUE(bundle);
    for (const ContentBundle::Entry& e : *entries) {
        SCOPED_TRACE(e.name);
        if (e.typeTag == kMaterialTypeTag) {
            EXPECT_TRUE(bundle->load<Material>(e.name));
        } else {
            EXPECT_EQ(e.typeTag, kTemplateTypeTag);
            EXPECT_TRUE(bundle->load<Template>(e.name));
        }
    }
}

// Seven packs times two parameterised tests give 14 test cases.
INSTANTIATE_TEST_SUITE_P(Packs, PackTemplatesTest, ::testing::ValuesIn(kDownloadablePacks));

TEST(PackMaterials, TheArmourColoursTravelWithTheirProperties) {
    plat::testing::Harness harness;
    registerTemplateDecoder();
    const std::optional<std::vector<ContentBundle::Entry>> entries = ::content::packEntries(7);
    ASSERT_TRUE(entries);
    const ::content::PartMaterials* shipped = ::content::partMaterials();
    ASSERT_TRUE(shipped);
    int checked = 0;
    for (int table = 13; table <= 15; ++table) {
        const std::vector<std::string> fragments = ::content::packMaterialFragments(table);
        ASSERT_FALSE(fragments.empty());
        for (std::size_t colour = 0; colour < fragments.size(); ++colour) {
            // A fragment is the end of an entry's name, so the folder part before it does not
            // matter.
            auto entry = std::find_if(entries->begin(), entries->end(),
                                      [&](const ContentBundle::Entry& e) { return e.name.ends_with(fragments[colour]); });
            ASSERT_NE(entry, entries->end()) << fragments[colour];
            const Asset<Material> loaded = decodeMaterial(entry->payload);
            // The position in the fragment list is also the colour's position in the built table:
            // fragment 2 of table 14 is compared with packaged[14][2]. Reordering one list without
            // the other would pair the wrong colours.
            const Asset<Material>& made = shipped->packaged[static_cast<std::size_t>(table)][colour];
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->name(), made->name());
            EXPECT_EQ(loaded->color("_Color"), made->color("_Color"));
            EXPECT_EQ(loaded->colors(), made->colors());
            EXPECT_EQ(loaded->numbers(), made->numbers());
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// Puts five spoiled copies of the horse and the good one into a single bundle. Each spoiled entry
// must fail with its own message, and none of them may keep the good one from loading.
TEST(PackEntries, ADamagedEntryIsRefusedWithItsReason) {
    plat::testing::Harness harness;
    registerTemplateDecoder();
    const std::optional<std::vector<ContentBundle::Entry>> entries = ::content::packEntries(2);
    ASSERT_TRUE(entries);
    auto horse = std::find_if(entries->begin(), entries->end(), [](const ContentBundle::Entry& e) { return e.name == kHorse; });
    ASSERT_NE(horse, entries->end());
    const Bytes good = horse->payload;

    // Overwrites the first occurrence in place, so both texts must have the same length or the
    // bytes after the name would be damaged too. Both controller names have 20 characters, which
    // leaves the name itself as the sole difference.
    const auto renamed = [&](const std::string& from, const std::string& to) {
        Bytes b = good;
        auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
        EXPECT_NE(at, b.end()) << from;
        if (at != b.end()) std::copy(to.begin(), to.end(), at);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Each reason is a piece of text to look for in the error output. Setting byte 4 to 1 must be
    // reported as version 1. The half template can break off in the middle of any field, so just
    // the common start of the message is expected.
    const Case cases[] = {
        {"cut short", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)), "template refused"},
        {"trailing bytes", [&] { Bytes b = good; b.push_back(7); return b; }(), "template refused: damaged"},
        {"unknown component", renamed("gestoHorseController", "gestoHorseControllex"),
         "unknown component gestoHorseControllex"},
        {"older format", [&] { Bytes b = good; b[4] = 1; return b; }(), "template refused: version 1"},
        {"not a template", Bytes(good.size(), 0x41), "template refused: not a template"},
    };
    std::vector<ContentBundle::Entry> spoiled;
    for (const Case& c : cases) spoiled.push_back({std::string("bad/") + c.name + ".prefab", kTemplateTypeTag, c.bytes});
    spoiled.push_back(*horse);
    const std::string path = harness.dataFolder() + "/spoiled.ovb";
    ASSERT_TRUE(ContentBundle::write(path, spoiled));
    std::optional<ContentBundle> bundle = ContentBundle::open(path);
    ASSERT_TRUE(bundle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        // The capture started above has to be ended before the next case begins another, as
        // googletest allows one at a time. EXPECT keeps the test running to that point even when
        // the load wrongly succeeds.
        EXPECT_FALSE(bundle->load<Template>(std::string("bad/") + c.name + ".prefab"));
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.reason), std::string::npos);
    }
    EXPECT_TRUE(bundle->load<Template>(kHorse)) << "the good entry beside them still loads";
}

TEST(PackRender, AHorseFromThePackLooksLikeTheBuiltOne) {
    plat::testing::Harness harness(plat::testing::Harness::Render::Gl, {320, 240});
    if (!harness.rendering()) GTEST_SKIP() << "no GL context";
    registerTemplateDecoder();
    Ref<Node> camera = Node::create("Camera");
    camera->setLocalPosition({2.5f, 1.6f, 2.5f});
    camera->lookAt({0.0f, 0.8f, 0.0f});
    camera->attach<Camera>().setMain(true);
    Node::create("Light")->attach<Light>();
    // Draws one frame with the given template in view and returns the screen, then removes the
    // object. Camera and light stay, so the pictures differ by the object alone. A null source
    // gives a picture of the empty scene.
    const auto pictureOf = [&](const Asset<Template>& source) {
        const Ref<Node> horse = instantiate(source);
        Image out;
        // The screen is read at the end of the frame, after drawing. The callback writes to the
        // local picture by reference, so it must be removed before this function returns.
        const auto id = frame::addSystem(Phase::EndOfFrame, [&] {
            out = render::readScreen({0, 0, app::screenWidth(), app::screenHeight()}, PixelFormat::Rgb24);
        });
        harness.frame();
        frame::removeSystem(id);
        if (horse) destroyNow(horse);
        return out;
    };
    // The empty picture is the control: without it, two pictures that both miss the horse would
    // count as a match.
    const Image empty = pictureOf(nullptr);
    const Image built = pictureOf(::content::buildHorse());
    const std::optional<std::vector<ContentBundle::Entry>> entries = ::content::packEntries(2);
    ASSERT_TRUE(entries);
    auto entry = std::find_if(entries->begin(), entries->end(), [](const ContentBundle::Entry& e) { return e.name == kHorse; });
    ASSERT_NE(entry, entries->end());
    const Image loaded = pictureOf(decodeTemplate(entry->payload));
    ASSERT_EQ(built.data().size(), loaded.data().size());
    EXPECT_NE(built.data(), empty.data()) << "the horse is in view";
    EXPECT_EQ(built.data(), loaded.data());
}

}  // namespace
