/*
 * Turns a node tree or a single material into a tagged byte stream and back. Encoding numbers all
 * nodes and components first, so that references become index pairs, then writes the tree depth
 * first. Decoding builds the whole tree before it reads any component field, since a field may
 * refer to a node further on. Asset ids follow first use, so both sides must visit fields in the
 * same order: nested writers borrow the parent's asset table and hand it back, while readers point
 * at one Shared. Component codecs must be registered before either direction runs.
 */
#include "platform/template_codec.h"

#include "platform/content.h"
#include "platform/log.h"

// Payload layout, little-endian:
//   "GTPL", u32 version
//   node: name, i32 layer, u8 active, 3 floats position, 4 floats rotation (x, y, z, w), 3 floats
//         scale, u32 component count, per component (type name, u8 enabled, block of fields),
//         u32 child count, the children
// A field block is u32 count, then per field its name and a u32-length block with its value.
// A material entry: "GMTL", u32 version, the material as a template field stores it.
namespace plat {
namespace template_codec {
namespace {

constexpr std::uint8_t kMagic[4] = {'G', 'T', 'P', 'L'};
constexpr std::uint8_t kMaterialMagic[4] = {'G', 'M', 'T', 'L'};
// Payload accepts exactly this number, so raising it makes existing packs unreadable. A new
// component field does not need that, because fields are matched by name.
constexpr std::uint32_t kVersion = 3;  // 2: meshes carry their sub-meshes; 3: materials and textures
// Bounds the recursion of readNode on damaged input. The root is depth 0, so 257 levels can be
// read.
constexpr int kMaxDepth = 256;

// A name leads to a type and the type to its codec, so each codec is held once and both lookups
// end at the same entry.
struct Registry {
    std::unordered_map<std::type_index, ComponentCodec> byType;
    std::unordered_map<std::string, std::type_index> byName;
};

Registry& registry() {
    // Built on first use, because PLAT_PACKED_COMPONENT registers from static initialisers in
    // other source files, whose order against this one is not fixed.
    static Registry r;
    return r;
}

using Targets = std::unordered_map<std::uint64_t, std::pair<std::int32_t, std::int32_t>>;

// Must form keys just as writeValue does for a Ref, or references inside the template would be
// written as none.
std::uint64_t keyOf(const Object& o) { return scene_detail::keyOf(o.slotIndex(), o.slotGeneration()); }

// Pre-order node index of every node, and (node, position) of every component.
void collectTargets(const Node& node, Targets& targets, std::int32_t& nodes) {
    // The number is taken before the children are visited, the order in which readNode fills
    // shared.nodes. A root whose only child has two components gives root (0, -1), child (1, -1)
    // and components (1, 0) and (1, 1); -1 stands for the node itself.
    const std::int32_t index = nodes++;
    targets.emplace(keyOf(node), std::make_pair(index, -1));
    std::int32_t c = 0;
    for (const Component* component : node.allComponents()) targets.emplace(keyOf(*component), std::make_pair(index, c++));
    for (int i = 0; i < node.childCount(); ++i) collectTargets(*node.child(i), targets, nodes);
}

template <class V>
void putFloats(Writer& w, const V& v) {
    // Sixteen floats hold a Mat4, the largest type kFloats knows.
    float f[16];
    floatsOf(v, f);
    for (int i = 0; i < kFloats<V>; ++i) w.putFloat(f[i]);
}

template <class V>
V getFloats(Reader& r) {
    float f[16];
    for (int i = 0; i < kFloats<V>; ++i) f[i] = r.getFloat();
    return fromFloats<V>(f);
}

// Stops at the first value that cannot be written and leaves the reason in w.error; the partial
// bytes are then dropped by encodeTemplate.
bool writeNode(Writer& w, const Node& node) {
    w.putString(node.name());
    w.put<std::int32_t>(node.layer());
    w.put<std::uint8_t>(node.ownActive() ? 1 : 0);
    putFloats(w, node.localPosition());
    putFloats(w, node.localRotation());
    putFloats(w, node.localScale());
    const std::vector<Component*> components = node.allComponents();
    w.put<std::uint32_t>(static_cast<std::uint32_t>(components.size()));
    for (const Component* c : components) {
        // typeid of the dereferenced pointer gives the concrete component type, so registering
        // only a base class is not enough.
        const ComponentCodec* codec = codecOf(typeid(*c));
        if (!codec) {
            w.error = "component " + c->typeName() + " on " + node.name() + " is not a packed component";
            return false;
        }
        w.putString(codec->name);
        w.put<std::uint8_t>(c->enabled() ? 1 : 0);
        // Fields go to a writer of their own because the block's length precedes its bytes. The
        // asset table moves in and back out, so an asset first stored here is only referred to by
        // id in later components.
        Writer fieldsOut;
        fieldsOut.assets = std::move(w.assets);
        fieldsOut.targets = w.targets;
        codec->write(fieldsOut, *c);
        w.assets = std::move(fieldsOut.assets);
        if (!fieldsOut.error.empty()) {
            w.error = codec->name + " on " + node.name() + ": " + fieldsOut.error;
            return false;
        }
        w.putBlock(fieldsOut.out);
    }
    w.put<std::uint32_t>(static_cast<std::uint32_t>(node.childCount()));
    for (int i = 0; i < node.childCount(); ++i) {
        if (!writeNode(w, *node.child(i))) return false;
    }
    return true;
}

// The reader in here points into the encoded bytes and the component belongs to the tree being
// built, so both must outlive the second pass in decodeTemplate.
struct PendingFields {
    const ComponentCodec* codec;
    Component* component;
    Reader fields;
};

// Builds the node under `node` from the stream; component fields wait until every node exists.
bool readNode(Reader& r, Node& node, int depth, Reader::Shared& shared, std::vector<PendingFields>& pending,
              std::string& error) {
    if (depth > kMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    node.setName(r.getString());
    // Keeps the layer within 0 to 31; a stored 33 becomes 1.
    node.setLayer(r.get<std::int32_t>() & 31);
    node.setActive(r.get<std::uint8_t>() != 0);
    node.setLocalPosition(getFloats<Vec3>(r));
    const Quat rotation = getFloats<Quat>(r);
    node.setLocalScale(getFloats<Vec3>(r));
    // Reads after a failure return zeros without moving on, so one check covers all the values
    // above.
    if (r.failed) return false;
    // A zero quaternion describes no rotation, so the node keeps the one it was created with.
    if (dot(rotation, rotation) > 0.0f) node.setLocalRotation(rotation);
    // nodes and components grow together, so one index serves both, and it equals the number
    // collectTargets gave this node.
    shared.nodes.push_back(&node);
    shared.components.emplace_back();
    const std::size_t self = shared.nodes.size() - 1;

    std::optional<std::uint32_t> componentCount = r.count();
    // Returning with error left empty makes decodeTemplate report the bytes as damaged.
    if (!componentCount) return false;
    for (std::uint32_t i = 0; i < *componentCount; ++i) {
        const std::string name = r.getString();
        const bool enabled = r.get<std::uint8_t>() != 0;
        Reader fields = r.block();
        if (r.failed) return false;
        const ComponentCodec* codec = codecNamed(name);
        if (!codec) {
            error = "unknown component " + name;
            return false;
        }
        // Attached now, with its fields still unread, so that references from any other component
        // can find it.
        Component& component = codec->attach(node);
        component.setEnabled(enabled);
        shared.components[self].push_back(&component);
        pending.push_back({codec, &component, fields});
    }
    std::optional<std::uint32_t> childCount = r.count();
    if (!childCount) return false;
    for (std::uint32_t i = 0; i < *childCount; ++i) {
        // Created with an empty name under its parent; the recursive call reads the real name
        // first.
        Ref<Node> child = Node::create("", refOf(node));
        if (!readNode(r, *child.get(), depth + 1, shared, pending, error)) return false;
    }
    return true;
}

template <class T>
Asset<T> refuse(const char* kind, const std::string& why) {
    log::warning("Content", std::string(kind) + " refused: " + why);
    return nullptr;
}

Writer startedWith(const std::uint8_t (&magic)[4]) {
    Writer w;
    // Magic, then version: the order in which Payload checks them.
    w.out.assign(std::begin(magic), std::end(magic));
    w.put<std::uint32_t>(kVersion);
    return w;
}

// The bytes past their magic and version, read with the state that assets and references share.
struct Payload {
    Payload(const Bytes& bytes, const std::uint8_t (&magic)[4], const char* kind) : reader(bytes.data(), bytes.size()) {
        // The reader keeps a pointer to this object's own shared member, which is why Payload
        // cannot be copied.
        reader.share(shared);
        for (std::uint8_t m : magic) {
            // Input that ends early reads as 0, which matches no magic byte, so it is refused here
            // as well. If only the version is cut off, it is reported as version 0.
            if (reader.get<std::uint8_t>() != m) {
                problem = std::string("not a ") + kind;
                return;
            }
        }
        if (const std::uint32_t version = reader.get<std::uint32_t>(); version != kVersion) {
            problem = "version " + std::to_string(version);
        }
    }
    Payload(const Payload&) = delete;

    Reader::Shared shared;
    Reader reader;
    std::string problem;  // why the header is refused; empty when it is fine
};

}  // namespace

void registerComponentCodec(std::type_index type, ComponentCodec codec) {
    Registry& r = registry();
    // The name must be used before the next statement moves the codec away. Registering a type
    // again replaces its codec.
    r.byName.insert_or_assign(codec.name, type);
    r.byType.insert_or_assign(type, std::move(codec));
}

const ComponentCodec* codecOf(std::type_index type) {
    auto it = registry().byType.find(type);
    return it == registry().byType.end() ? nullptr : &it->second;
}

const ComponentCodec* codecNamed(std::string_view name) {
    auto it = registry().byName.find(std::string(name));
    return it == registry().byName.end() ? nullptr : codecOf(it->second);
}

// Still walks every name and block, because decodeTemplate refuses a component whose reader has
// not reached its end.
void skipFields(Reader& r) {
    std::optional<std::uint32_t> n = r.count();
    for (std::uint32_t i = 0; n && i < *n && !r.failed; ++i) {
        r.getString();
        r.block();
    }
}

// Nothing in the stream labels these arrays, so their order must match read exactly.
void AssetCodec<Mesh>::write(Writer& w, const Mesh& mesh) {
    writeValue(w, mesh.positions, "positions");
    writeValue(w, mesh.normals, "normals");
    writeValue(w, mesh.uvs, "uvs");
    writeValue(w, mesh.indices, "indices");
    w.put<std::uint32_t>(static_cast<std::uint32_t>(mesh.skin.size()));
    for (const BoneWeights& b : mesh.skin) {
        for (std::uint16_t bone : b.bones) w.put<std::uint16_t>(bone);
        for (float weight : b.weights) w.putFloat(weight);
    }
    writeValue(w, mesh.bindPoses, "bindPoses");
    w.put<std::uint32_t>(static_cast<std::uint32_t>(mesh.subMeshes.size()));
    for (const SubMesh& s : mesh.subMeshes) {
        w.put<std::uint32_t>(s.start);
        w.put<std::uint32_t>(s.count);
    }
}

Asset<Mesh> AssetCodec<Mesh>::read(Reader& r) {
    Asset<Mesh> mesh = Mesh::create();
    readValue(r, mesh->positions);
    readValue(r, mesh->normals);
    readValue(r, mesh->uvs);
    readValue(r, mesh->indices);
    std::optional<std::uint32_t> skinned = r.count();
    if (!skinned) return nullptr;
    // count has limited this to the bytes left, so a damaged count cannot ask for an arbitrarily
    // large array.
    mesh->skin.resize(*skinned);
    for (BoneWeights& b : mesh->skin) {
        for (std::uint16_t& bone : b.bones) bone = r.get<std::uint16_t>();
        for (float& weight : b.weights) weight = r.getFloat();
    }
    readValue(r, mesh->bindPoses);
    std::optional<std::uint32_t> ranges = r.count();
    if (!ranges) return nullptr;
    mesh->subMeshes.resize(*ranges);
    for (SubMesh& s : mesh->subMeshes) {
        s.start = r.get<std::uint32_t>();
        s.count = r.get<std::uint32_t>();
    }
    if (r.failed) return nullptr;
    // Arrays the renderer indexes by vertex must agree with the positions.
    const std::size_t n = mesh->positions.size();
    // An optional array is either absent or has one entry per vertex.
    auto fits = [n](std::size_t size) { return size == 0 || size == n; };
    if (!fits(mesh->normals.size()) || !fits(mesh->uvs.size()) || !fits(mesh->skin.size()) ||
        mesh->indices.size() % 3 != 0) {
        return nullptr;
    }
    for (std::uint32_t i : mesh->indices) {
        // With no positions, any index at all is refused.
        if (i >= n) return nullptr;
    }
    for (const SubMesh& s : mesh->subMeshes) {
        const bool wholeTriangles = s.start % 3 == 0 && s.count % 3 == 0;
        // The sum is taken in 64 bits: start 4294967295 and count 3 are both multiples of 3, but
        // in 32 bits they would wrap to 2 and pass.
        if (!wholeTriangles || std::uint64_t(s.start) + s.count > mesh->indices.size()) return nullptr;
    }
    return mesh;
}

void AssetCodec<Texture>::write(Writer& w, const Texture& texture) {
    const Image& image = texture.image();
    w.put<std::int32_t>(image.width());
    w.put<std::int32_t>(image.height());
    w.put<std::uint8_t>(image.format() == PixelFormat::Rgba32 ? 4 : 3);
    w.put<std::uint8_t>(texture.mipmaps() ? 1 : 0);
    // The pixels carry no length; read derives it from the size and channels, so a 2 by 2 image
    // with 3 channels takes 12 bytes.
    w.out.insert(w.out.end(), image.data().begin(), image.data().end());
}

Asset<Texture> AssetCodec<Texture>::read(Reader& r) {
    const std::int32_t width = r.get<std::int32_t>();
    const std::int32_t height = r.get<std::int32_t>();
    const std::uint8_t channels = r.get<std::uint8_t>();
    const bool mipmaps = r.get<std::uint8_t>() != 0;
    // Checked before the multiplication below, since a negative side would become a huge size_t.
    const bool sized = width >= 0 && height >= 0 && width <= Image::kMaxSide && height <= Image::kMaxSide;
    if (r.failed || !sized || (channels != 3 && channels != 4)) return nullptr;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * channels;
    // Refuses a short stream before allocating the image.
    if (bytes > r.remaining()) return nullptr;
    Image image(width, height, channels == 4 ? PixelFormat::Rgba32 : PixelFormat::Rgb24);
    for (std::uint8_t& b : image.data()) b = r.get<std::uint8_t>();
    return Texture::fromImage(image, mipmaps);
}

void AssetCodec<Material>::write(Writer& w, const Material& material) {
    w.putString(material.name());
    w.put<std::uint32_t>(static_cast<std::uint32_t>(material.colors().size()));
    for (const auto& [name, color] : material.colors()) {
        w.putString(name);
        writeValue(w, color, name);
    }
    w.put<std::uint32_t>(static_cast<std::uint32_t>(material.numbers().size()));
    for (const auto& [name, number] : material.numbers()) {
        w.putString(name);
        w.putFloat(number);
    }
    w.put<std::uint32_t>(static_cast<std::uint32_t>(material.textures().size()));
    for (const auto& [name, texture] : material.textures()) {
        w.putString(name);
        // Going through writeValue gives the texture an asset id, so one used under several names
        // or by several materials is stored once.
        writeValue(w, texture, name);
    }
}

Asset<Material> AssetCodec<Material>::read(Reader& r) {
    Asset<Material> material = Material::create(r.getString());
    std::optional<std::uint32_t> colors = r.count();
    for (std::uint32_t i = 0; colors && i < *colors && !r.failed; ++i) {
        const std::string name = r.getString();
        Color color;
        readValue(r, color);
        material->set(name, color);
    }
    // Each section is read only if the count before it was good, so a failure leaves textures
    // empty and the single check at the end catches it.
    std::optional<std::uint32_t> numbers = colors ? r.count() : std::nullopt;
    for (std::uint32_t i = 0; numbers && i < *numbers && !r.failed; ++i) {
        const std::string name = r.getString();
        material->set(name, r.getFloat());
    }
    std::optional<std::uint32_t> textures = numbers ? r.count() : std::nullopt;
    for (std::uint32_t i = 0; textures && i < *textures && !r.failed; ++i) {
        const std::string name = r.getString();
        Asset<Texture> texture;
        readValue(r, texture);
        material->set(name, std::move(texture));
    }
    if (r.failed || !textures) return nullptr;
    return material;
}

}  // namespace template_codec

Bytes encodeMaterial(const Material& material) {
    using namespace template_codec;
    Writer w = startedWith(kMaterialMagic);
    // The material itself is written without an asset id, so its first texture gets id 1;
    // decodeMaterial likewise calls the codec directly, which keeps the numbering equal.
    AssetCodec<Material>::write(w, material);
    return std::move(w.out);
}

Asset<Material> decodeMaterial(const Bytes& bytes) {
    using namespace template_codec;
    Payload p(bytes, kMaterialMagic, "material");
    if (!p.problem.empty()) return refuse<Material>("material", p.problem);
    Asset<Material> material = AssetCodec<Material>::read(p.reader);
    // Bytes left over after the material count as damage too.
    if (!material || !p.reader.atEnd()) return refuse<Material>("material", "damaged");
    return material;
}

std::optional<Bytes> encodeTemplate(const Template& source) {
    using namespace template_codec;
    Targets targets;
    std::int32_t nodes = 0;
    // Must finish before writing starts, because a field may refer to a node or component that
    // comes later in the tree.
    collectTargets(source.root(), targets, nodes);
    Writer w = startedWith(kMagic);
    w.targets = &targets;
    if (!writeNode(w, source.root())) {
        log::error("Content", "template " + source.name() + " cannot be packed: " + w.error);
        return std::nullopt;
    }
    // out is a member, so without the move the return would copy all the bytes.
    return std::move(w.out);
}

Asset<Template> decodeTemplate(const Bytes& bytes) {
    using namespace template_codec;
    Payload p(bytes, kMagic, "template");
    if (!p.problem.empty()) return refuse<Template>("template", p.problem);
    Reader& r = p.reader;
    Reader::Shared& shared = p.shared;
    TemplateBuilder builder("");
    std::vector<PendingFields> pending;
    std::string error;
    // Only the tree is built here, with the field blocks set aside in pending.
    if (!readNode(r, *builder.root().get(), 0, shared, pending, error) || !r.atEnd()) {
        return refuse<Template>("template", error.empty() ? "damaged" : error);
    }
    // pending has the order in which writeNode wrote the components. An asset's bytes sit at its
    // first use, and readValue expects new ids to count up by one, so reading in another order
    // would fail.
    for (PendingFields& p : pending) {
        p.fields.share(shared);
        p.codec->read(p.fields, *p.component);
        // A codec must use up its block exactly; too few or too many bytes refuse the whole
        // template.
        if (p.fields.failed || !p.fields.atEnd()) return refuse<Template>("template", "fields of " + p.codec->name + " damaged");
    }
    // Frozen only after the fields are read, so the template holds their values.
    return builder.freeze();
}

void registerTemplateDecoder() {
    ContentBundle::registerDecoder<Template>(kTemplateTypeTag, decodeTemplate);
    ContentBundle::registerDecoder<Material>(kMaterialTypeTag, decodeMaterial);
}

}  // namespace plat
