/*
 * Checks that templates and materials come back from their encoded bytes unchanged, and that input
 * which cannot be packed or has been damaged is refused. The small components at the top cover the
 * kinds of field the codec handles and are registered under test names. The fixture builds a
 * three-node tree from them around one shared mesh, and the tests encode it, decode it and inspect
 * the result. That mesh is shared state: a test that alters it must replace it before the next
 * build. The same holds for a component name that is registered anew.
 */
#include "platform/template_codec.h"

#include "platform/content.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace plat;

namespace {

// Numbered from 1, so a side that came back as 0 would equal neither value.
enum class Side { Left = 1, Right = 2 };

// Has a field list of its own, which lets the codec write it as an element of a vector inside a
// component.
struct JointLimit {
    std::string bone;
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    PLAT_FIELDS(JointLimit, bone, min, max)
};

// Has one field for each kind of value under test: references to nodes and components, shared
// assets, a list of structs, optionals, maths types, an enum and plain numbers. buildHorse sets
// nearly all of them away from their defaults, so a lost field shows.
struct Limb : Component {
    Ref<Node> tip;
    Ref<Limb> partner;
    Ref<Node> outside;
    Asset<Mesh> mesh;
    Asset<Mesh> lod;
    std::vector<JointLimit> limits;
    std::optional<std::string> label;
    // Left unset by the tests, so that an empty optional is seen to come back empty.
    std::optional<int> none;
    Quat rest = identityQuat();
    Mat4 bind{1.0f};
    Color tint;
    Side side = Side::Left;
    std::int64_t big = 0;
    double precise = 0.0;
    bool flag = false;
    // Counts runs of onCreate. It is not in the field list, so its value cannot come from the
    // encoded bytes.
    int created = 0;
    void onCreate() override { ++created; }
    PLAT_FIELDS(Limb, tip, partner, outside, mesh, lod, limits, label, none, rest, bind, tint, side, big, precise,
                flag)
};
PLAT_PACKED_COMPONENT(Limb, "TestLimb");

struct Marker : Component {};
PLAT_PACKED_COMPONENT(Marker, "TestMarker");

// Registered without packing, unlike the other components here, so a tree that contains it must be
// refused by the encoder.
struct Unpacked : Component {};
PLAT_COMPONENT(Unpacked, "TestUnpacked");

// Its asset type is one the codec does not write. The component can be packed while text is empty
// and is refused once text is set.
struct HoldsText : Component {
    Asset<TextResource> text;
    PLAT_FIELDS(HoldsText, text)
};
PLAT_PACKED_COMPONENT(HoldsText, "TestHoldsText");

Asset<Mesh> triangle() {
    Asset<Mesh> m = Mesh::create();
    m->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m->uvs = {{0, 0}, {0, 1}, {1, 0}};
    m->indices = {0, 1, 2};
    // One entry per vertex, as the decoder demands. The first vertex is shared half and half by
    // bones 0 and 1, which is why there are two bind poses.
    m->skin = {BoneWeights{{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}, {}, {}};
    m->bindPoses = {Mat4(2.0f), Mat4(1.0f)};
    // Fills in the normals, which one damage case later shortens by one; they must not be empty
    // then.
    m->recalculateNormals();
    return m;
}

class TemplateCodecTest : public ::testing::Test {
protected:
    // Root "Horse" (layer 3) > "Spine" (inactive, Limb disabled) > "Head" (Limb, Marker).
    Asset<Template> buildHorse() {
        TemplateBuilder b("Horse");
        Ref<Node> root = b.root();
        root->setLayer(3);
        root->setLocalPosition({1, 2, 3});
        Ref<Node> spine = Node::create("Spine", root);
        spine->setLocalEuler({0, 90, 0});
        spine->setLocalScale({2, 2, 2});
        Ref<Node> head = Node::create("Head", spine);
        // Both limbs are attached before their fields are set because they point at each other.
        // One of the two references therefore leads to a component that comes later in the tree,
        // so decoding cannot resolve references in a single forward pass.
        Limb& back = spine->attach<Limb>();
        Limb& neck = head->attach<Limb>();
        head->attach<Marker>();
        spine->setActive(false);
        back.setEnabled(false);
        back.tip = head;
        back.partner = refOf(neck);
        // This node is not below the template's root, so the reference has no position to be
        // written as and comes back empty.
        back.outside = outsider;
        back.mesh = mesh;
        back.lod = mesh;
        back.limits = {{"Spine1", {-10, 0, 0}, {10, 20, 30}}, {"Spine2", {}, {1, 1, 1}}};
        back.label = "back";
        back.rest = angleAxis(30.0f, {0, 1, 0});
        back.bind = Mat4(3.0f);
        back.tint = Color{0.1f, 0.2f, 0.3f, 0.4f};
        back.side = Side::Right;
        // Needs more than 32 bits: 2 to the power 40, cut down to 32 bits, would be 0. In the same
        // way 0.1 in the next field would change if it passed through a float.
        back.big = std::int64_t(1) << 40;
        back.precise = 0.1;
        back.flag = true;
        neck.partner = refOf(back);
        neck.mesh = mesh;
        return b.freeze();
    }

    // Declared first, so it exists before the mesh and the outside node are created and is
    // destroyed after them.
    plat::testing::Harness harness;
    Asset<Mesh> mesh = triangle();
    Ref<Node> outsider = Node::create("Outside");
};

TEST_F(TemplateCodecTest, RoundTripKeepsTreeFieldsRefsAndSharedMeshes) {
    Asset<Template> horse = buildHorse();
    std::optional<Bytes> bytes = encodeTemplate(*horse);
    ASSERT_TRUE(bytes);
    Asset<Template> back = decodeTemplate(*bytes);
    ASSERT_TRUE(back);

    const Node& root = back->root();
    EXPECT_EQ(root.name(), "Horse");
    EXPECT_EQ(root.layer(), 3);
    EXPECT_EQ(root.localPosition(), Vec3(1, 2, 3));
    ASSERT_EQ(root.childCount(), 1);
    const Node& spine = *root.child(0);
    EXPECT_EQ(spine.name(), "Spine");
    EXPECT_FALSE(spine.ownActive());
    // Compared as rotations, because a quaternion and its negative describe the same one.
    EXPECT_TRUE(sameRotation(spine.localRotation(), fromEuler({0, 90, 0})));
    EXPECT_EQ(spine.localScale(), Vec3(2, 2, 2));
    ASSERT_EQ(spine.childCount(), 1);
    const Node& head = *spine.child(0);
    ASSERT_EQ(head.allComponents().size(), 2u);
    EXPECT_TRUE(head.component<Marker>());

    const Limb& limb = *spine.component<Limb>();
    const Limb& neck = *head.component<Limb>();
    EXPECT_FALSE(limb.enabled());
    // The targets are the nodes and components of the decoded tree, so the references were set
    // anew and do not lead back to the tree that was encoded.
    EXPECT_EQ(limb.tip.get(), &head);
    EXPECT_EQ(limb.partner.get(), &neck);
    EXPECT_EQ(neck.partner.get(), &limb);
    EXPECT_FALSE(limb.outside) << "refs outside the template are not packed";
    ASSERT_TRUE(limb.mesh);
    // Compares identity, not content: the three fields that shared one mesh must share one again,
    // while the checks below compare its data with the source.
    EXPECT_EQ(limb.mesh, limb.lod);
    EXPECT_EQ(limb.mesh, neck.mesh);
    EXPECT_EQ(limb.mesh->positions, mesh->positions);
    EXPECT_EQ(limb.mesh->normals, mesh->normals);
    EXPECT_EQ(limb.mesh->uvs, mesh->uvs);
    EXPECT_EQ(limb.mesh->indices, mesh->indices);
    EXPECT_EQ(limb.mesh->skin[0].bones, mesh->skin[0].bones);
    EXPECT_EQ(limb.mesh->skin[0].weights, mesh->skin[0].weights);
    EXPECT_EQ(limb.mesh->bindPoses, mesh->bindPoses);
    ASSERT_EQ(limb.limits.size(), 2u);
    EXPECT_EQ(limb.limits[0].bone, "Spine1");
    EXPECT_EQ(limb.limits[0].max, Vec3(10, 20, 30));
    EXPECT_EQ(limb.label, "back");
    EXPECT_FALSE(limb.none);
    EXPECT_TRUE(sameRotation(limb.rest, angleAxis(30.0f, {0, 1, 0})));
    EXPECT_EQ(limb.bind, Mat4(3.0f));
    EXPECT_EQ(limb.tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(limb.side, Side::Right);
    EXPECT_EQ(limb.big, std::int64_t(1) << 40);
    EXPECT_EQ(limb.precise, 0.1);
    EXPECT_TRUE(limb.flag);
    EXPECT_EQ(limb.created, 0) << "no hooks run on a template";

    // A second mesh reference costs only its id.
    Asset<Template> single = buildHorse();
    single->root().child(0)->component<Limb>()->lod = nullptr;
    // Writing the mesh twice would cost far more than 8 bytes, since its three positions alone are
    // nine floats, or 36 bytes. The sizes are unsigned, so a negative difference would wrap to a
    // huge number and fail as well.
    EXPECT_LT(bytes->size() - encodeTemplate(*single)->size(), 8u);

    Ref<Node> copy = instantiate(back);
    ASSERT_TRUE(copy);
    Node* copiedHead = copy->child(0)->child(0);
    EXPECT_EQ(copiedHead->component<Limb>()->created, 0) << "under an inactive node";
    // Instantiating moves the references once more, from the template's head to the copy's own.
    EXPECT_EQ(copy->child(0)->component<Limb>()->tip.get(), copiedHead);
}

TEST_F(TemplateCodecTest, LoadsFromABundleEntry) {
    registerTemplateDecoder();
    const std::string path = harness.dataFolder() + "/pack.ovb";
    // The entry is written with capitals and loaded in lower case, so finding it shows that names
    // match regardless of case.
    ASSERT_TRUE(ContentBundle::write(path, {{"assets/horsepack/Prefab_Horse_01.prefab", kTemplateTypeTag,
                                             *encodeTemplate(*buildHorse())}}));
    std::optional<ContentBundle> bundle = ContentBundle::open(path);
    ASSERT_TRUE(bundle);
    Asset<Template> horse = bundle->load<Template>("assets/horsepack/prefab_horse_01.prefab");
    ASSERT_TRUE(horse);
    EXPECT_EQ(horse->name(), "Horse");
    // A second load gives the same asset and not another decoded copy, and asking for the entry as
    // a different type gives nothing.
    EXPECT_EQ(horse, bundle->load<Template>("assets/horsepack/prefab_horse_01.prefab"));
    EXPECT_FALSE(bundle->load<Mesh>("assets/horsepack/prefab_horse_01.prefab"));
}

// Refusal covers the whole template: one component or asset that cannot be packed makes
// encodeTemplate return nothing, even when it sits on a child node.
TEST_F(TemplateCodecTest, RefusesWhatItCannotPack) {
    {
        TemplateBuilder b("WithUnpacked");
        Node::create("Child", b.root())->attach<Unpacked>();
        EXPECT_FALSE(encodeTemplate(*b.freeze()));
    }
    {
        TemplateBuilder b("WithText");
        b.root()->attach<HoldsText>().text = std::make_shared<TextResource>();
        EXPECT_FALSE(encodeTemplate(*b.freeze()));
    }
    TemplateBuilder b("WithoutText");
    b.root()->attach<HoldsText>();
    EXPECT_TRUE(encodeTemplate(*b.freeze())) << "an empty asset field is fine";
}

TEST_F(TemplateCodecTest, DamagedBytesAreRefusedWithoutHarm) {
    const Bytes good = *encodeTemplate(*buildHorse());
    // Cuts the bytes at each possible length, from none to one short of complete, so a break
    // inside any field is covered.
    for (std::size_t n = 0; n < good.size(); ++n) {
        ASSERT_FALSE(decodeTemplate(Bytes(good.begin(), good.begin() + n))) << "prefix of " << n;
    }
    Bytes longer = good;
    // The decoder has to use up all bytes; one left over means refusal.
    longer.push_back(0);
    EXPECT_FALSE(decodeTemplate(longer));

    // Meshes the renderer could not draw safely.
    struct Case {
        const char* name;
        std::function<void(Mesh&)> spoil;
    };
    // The mesh has three vertices, so index 3 is one past the last. The others leave two indices,
    // two normals or four skin entries. Encoding still succeeds in each case, so it is the decoder
    // that has to reject them.
    for (const Case& c : {Case{"index past the vertices", [](Mesh& m) { m.indices[2] = 3; }},
                          Case{"half a triangle", [](Mesh& m) { m.indices.pop_back(); }},
                          Case{"normals of another mesh", [](Mesh& m) { m.normals.pop_back(); }},
                          Case{"skin of another mesh", [](Mesh& m) { m.skin.push_back({}); }}}) {
        SCOPED_TRACE(c.name);
        c.spoil(*mesh);
        EXPECT_FALSE(decodeTemplate(*encodeTemplate(*buildHorse())));
        // Replaces the spoiled mesh, or the next case would carry this damage too and could be
        // refused for the wrong reason.
        mesh = triangle();
    }

    Bytes foreign(good.size(), 0x41);
    EXPECT_FALSE(decodeTemplate(foreign));
}

TEST_F(TemplateCodecTest, MaterialsTravelWithTheirPropertiesAndSharedTextures) {
    Image image(2, 1, PixelFormat::Rgba32);
    image.setPixel(0, 0, {1, 0, 0, 1});
    image.setPixel(1, 0, {0, 0, 1, 1});
    Asset<Texture> stripes = Texture::fromImage(image, true);
    Asset<Material> coat = Material::create("Coat");
    coat->set("_Color", Color{0.2f, 0.4f, 0.6f, 1.0f});
    coat->set("_Shininess", 3.0f);
    coat->set("_MainTex", stripes);
    Asset<Material> trim = Material::create("Trim");
    trim->set("_MainTex", stripes);
    TemplateBuilder b("Painted");
    Renderer& r = b.root()->attach<Renderer>();
    r.setMesh(mesh);
    // Four slots for three assignments: coat in 0 and 2, trim in 1, and 3 left empty to show that
    // an empty slot keeps its place.
    r.setMaterialCount(4);
    r.setMaterialAsset(0, coat);
    r.setMaterialAsset(1, trim);
    r.setMaterialAsset(2, coat);
    const Bytes bytes = *encodeTemplate(*b.freeze());

    Asset<Template> back = decodeTemplate(bytes);
    ASSERT_TRUE(back);
    const Renderer* copy = back->root().component<Renderer>();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->materialCount(), 4u);
    const Asset<Material> c = copy->materialAsset(0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "Coat");
    EXPECT_EQ(c->color("_Color"), coat->color("_Color"));
    EXPECT_EQ(c->number("_Shininess"), 3.0f);
    EXPECT_EQ(c->colors().size(), 1u) << "shader defaults stay defaults";
    EXPECT_EQ(copy->materialAsset(2), c) << "one material in two slots stays one";
    EXPECT_FALSE(copy->materialAsset(3));
    const Asset<Texture> t = c->texture("_MainTex");
    ASSERT_TRUE(t);
    EXPECT_EQ(copy->materialAsset(1)->texture("_MainTex"), t) << "a texture of two materials stays one";
    EXPECT_TRUE(t->mipmaps());
    EXPECT_EQ(t->image().pixel(1, 0), image.pixel(1, 0));

    // Repeats the cutting test because materials and textures add parts that the horse's bytes do
    // not contain.
    for (std::size_t n = 0; n < bytes.size(); ++n) ASSERT_FALSE(decodeTemplate(Bytes(bytes.begin(), bytes.begin() + n))) << n;
    const Bytes alone = encodeMaterial(*coat);
    ASSERT_TRUE(decodeMaterial(alone));
    EXPECT_EQ(decodeMaterial(alone)->texture("_MainTex")->image().pixel(0, 0), image.pixel(0, 0));
    for (std::size_t n = 0; n < alone.size(); ++n) ASSERT_FALSE(decodeMaterial(Bytes(alone.begin(), alone.begin() + n))) << n;
    EXPECT_FALSE(decodeMaterial(bytes)) << "a template is not a material";
}

// Lists the dropped field before the kept one, so a reader that does not know the first has to
// skip its text correctly to reach the number behind it.
struct Wide : Component {
    int kept = 0;
    std::string dropped;
    PLAT_FIELDS(Wide, dropped, kept)
};
PLAT_PACKED_COMPONENT(Wide, "TestVersioned");

// Not registered here; the test registers it for a moment under the name that Wide uses.
struct Narrow : Component {
    int kept = 0;
    float added = 7.0f;
    PLAT_FIELDS(Narrow, kept, added)
};

TEST_F(TemplateCodecTest, FieldsMatchByNameAcrossVersions) {
    TemplateBuilder b("Versioned");
    Wide& w = b.root()->attach<Wide>();
    w.kept = 42;
    w.dropped = "gone";
    const Bytes bytes = *encodeTemplate(*b.freeze());
    // The same component name, now with one field removed and one added.
    template_codec::registerComponent<Narrow>("TestVersioned");
    Asset<Template> back = decodeTemplate(bytes);
    // Wide is put back straight after decoding and ahead of the first ASSERT, so the registration
    // is restored even when the test stops early.
    template_codec::registerComponent<Wide>("TestVersioned");
    ASSERT_TRUE(back);
    const Narrow* n = back->root().component<Narrow>();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->kept, 42);
    // The bytes hold nothing under this name, so the field keeps the default from its declaration.
    EXPECT_EQ(n->added, 7.0f);
}

}  // namespace
