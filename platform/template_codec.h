// template_codec.h: templates as bundle entries — a node tree with transforms, components and their
// declared fields, and the meshes they use embedded.
//
//   // In the component's source file, instead of PLAT_COMPONENT:
//   PLAT_PACKED_COMPONENT(HorseRig, "gestoHorseController");
//
//   std::optional<Bytes> bytes = encodeTemplate(*horseTemplate);      // the pack build
//   entries.push_back({"assets/.../prefab_horse_01.prefab", kTemplateTypeTag, *bytes});
//   entries.push_back({"assets/.../armor_inner_00.mat", kMaterialTypeTag, encodeMaterial(*inner)});
//   registerTemplateDecoder();                                        // once, before loading
//   Asset<Template> horse = bundle.load<Template>("assets/.../prefab_horse_01.prefab");
//
// Fields are written by name, so a field added later reads its default from an older pack and an
// unknown one is skipped. Supported field types: bool, integers, enums, float, double, strings,
// Vec2/3/4, Quat, Mat4, Color, optionals, vectors, PLAT_FIELDS records, a renderer's material slots,
// Ref to nodes and components of the same template (others read as none) and Asset<T> for types
// with an AssetCodec (Mesh, Material with its properties and Texture here; an asset shared by
// several fields is stored once); a renderer's material slots store what each slot draws.
// Encoding refuses, with one log line, a component whose type was not registered with
// PLAT_PACKED_COMPONENT or an asset type it cannot store; decoding refuses damaged or foreign bytes.
// A packed component type needs an out-of-line member, so that its source file, and with it the
// registration, links wherever the type is used.
#pragma once

#include "platform/bytes.h"
#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/scene.h"

#include <bit>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat {

inline constexpr std::uint32_t kTemplateTypeTag = 0x3150544d;  // "MTP1"
inline constexpr std::uint32_t kMaterialTypeTag = 0x3154414d;  // "MAT1"

std::optional<Bytes> encodeTemplate(const Template& source);
// None (one log line) for bytes that are not a template of this format.
Asset<Template> decodeTemplate(const Bytes& bytes);
// A material alone, with its properties and textures, as a bundle entry.
Bytes encodeMaterial(const Material& material);
Asset<Material> decodeMaterial(const Bytes& bytes);
// Lets ContentBundle::load<Template> read entries tagged kTemplateTypeTag, and load<Material>
// entries tagged kMaterialTypeTag.
void registerTemplateDecoder();

namespace template_codec {

class Writer {
public:
    template <class T>
    void put(T value) {
        using U = std::make_unsigned_t<T>;
        for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(U(value) >> (8 * i)));
    }
    void putFloat(float v) { put(std::bit_cast<std::uint32_t>(v)); }
    void putString(std::string_view s) {
        put<std::uint32_t>(static_cast<std::uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    // Appends `block` after its length.
    void putBlock(const Bytes& block) {
        put<std::uint32_t>(static_cast<std::uint32_t>(block.size()));
        out.insert(out.end(), block.begin(), block.end());
    }

    Bytes out;
    // First-seen order of the assets written so far (an asset is stored once).
    std::unordered_map<const void*, std::uint32_t> assets;
    // Pre-order node index of every node and component of the template, by handle key.
    const std::unordered_map<std::uint64_t, std::pair<std::int32_t, std::int32_t>>* targets = nullptr;
    std::string error;  // set by the first value that cannot be written
};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <class T>
    T get() {
        using U = std::make_unsigned_t<T>;
        U value = 0;
        if (remaining() < sizeof(T)) {
            failed = true;
            return T{};
        }
        for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(U(data_[at_ + i]) << (8 * i));
        at_ += sizeof(T);
        return static_cast<T>(value);
    }
    float getFloat() { return std::bit_cast<float>(get<std::uint32_t>()); }
    std::string getString() {
        const std::uint32_t n = get<std::uint32_t>();
        if (failed || n > remaining()) {
            failed = true;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    // A reader over the next length-prefixed block; this reader moves past it.
    Reader block() {
        const std::uint32_t n = get<std::uint32_t>();
        if (failed || n > remaining()) {
            failed = true;
            return Reader(nullptr, 0).failedCopy();
        }
        Reader sub(data_ + at_, n);
        sub.shared_ = shared_;
        at_ += n;
        return sub;
    }
    // A count of items that each take at least one byte, checked against what is left.
    std::optional<std::uint32_t> count() {
        const std::uint32_t n = get<std::uint32_t>();
        if (failed || n > remaining()) {
            failed = true;
            return std::nullopt;
        }
        return n;
    }
    std::size_t remaining() const { return size_ - at_; }
    bool atEnd() const { return at_ == size_; }

    struct Shared {
        std::vector<std::pair<std::type_index, std::shared_ptr<void>>> assets;
        std::vector<Object*> nodes;                   // pre-order
        std::vector<std::vector<Object*>> components;  // per node, in attach order
    };
    void share(Shared& s) { shared_ = &s; }
    Shared& shared() { return *shared_; }

    bool failed = false;

private:
    Reader failedCopy() {
        failed = true;
        return *this;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    Shared* shared_ = nullptr;
};

// How one asset type is stored inside a template; specialise for further types.
template <class T>
struct AssetCodec;

template <>
struct AssetCodec<Mesh> {
    static void write(Writer& w, const Mesh& mesh);
    static Asset<Mesh> read(Reader& r);
};

template <>
struct AssetCodec<Texture> {
    static void write(Writer& w, const Texture& texture);
    static Asset<Texture> read(Reader& r);
};

template <>
struct AssetCodec<Material> {
    static void write(Writer& w, const Material& material);
    static Asset<Material> read(Reader& r);
};

template <class T>
concept HasAssetCodec = requires(Writer& w, Reader& r, const T& t) {
    AssetCodec<T>::write(w, t);
    { AssetCodec<T>::read(r) } -> std::same_as<Asset<T>>;
};

using fields::IsOptional;
using fields::IsVector;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<std::shared_ptr<T>> : std::true_type {};

template <class T>
constexpr int kFloats = std::is_same_v<T, Vec2>   ? 2
                        : std::is_same_v<T, Vec3> ? 3
                        : (std::is_same_v<T, Vec4> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>) ? 4
                        : std::is_same_v<T, Mat4> ? 16
                                                  : 0;

template <class T>
void floatsOf(const T& v, float* f) {
    if constexpr (std::is_same_v<T, Color>) {
        f[0] = v.r, f[1] = v.g, f[2] = v.b, f[3] = v.a;
    } else if constexpr (std::is_same_v<T, Quat>) {
        f[0] = v.x, f[1] = v.y, f[2] = v.z, f[3] = v.w;
    } else if constexpr (std::is_same_v<T, Mat4>) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) f[c * 4 + r] = v[c][r];
    } else {
        for (int i = 0; i < kFloats<T>; ++i) f[i] = v[i];
    }
}

template <class T>
T fromFloats(const float* f) {
    if constexpr (std::is_same_v<T, Color>) {
        return Color{f[0], f[1], f[2], f[3]};
    } else if constexpr (std::is_same_v<T, Quat>) {
        return quatXYZW(f[0], f[1], f[2], f[3]);
    } else if constexpr (std::is_same_v<T, Mat4>) {
        Mat4 m(1.0f);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = f[c * 4 + r];
        return m;
    } else {
        T v{};
        for (int i = 0; i < kFloats<T>; ++i) v[i] = f[i];
        return v;
    }
}

template <class T>
void writeValue(Writer& w, const T& v, std::string_view field);
template <class T>
void readValue(Reader& r, T& v);

// Declared fields by name: count, then per field its name and a block with its value.
template <class T>
void writeFields(Writer& w, const T& record) {
    w.put<std::uint32_t>(static_cast<std::uint32_t>(T::platFieldNames().size()));
    fields::forEach(record, [&](const std::string& name, const auto& field) {
        Writer inner;
        inner.assets = std::move(w.assets);
        inner.targets = w.targets;
        writeValue(inner, field, name);
        w.assets = std::move(inner.assets);
        if (w.error.empty()) w.error = inner.error;
        w.putString(name);
        w.putBlock(inner.out);
    });
}

template <class T>
void readFields(Reader& r, T& record) {
    std::optional<std::uint32_t> n = r.count();
    if (!n) return;
    for (std::uint32_t i = 0; i < *n && !r.failed; ++i) {
        const std::string name = r.getString();
        Reader value = r.block();
        if (r.failed) return;
        fields::forEach(record, [&](const std::string& declared, auto& field) {
            if (declared != name) return;
            readValue(value, field);
            if (value.failed || !value.atEnd()) r.failed = true;
        });
    }
}

template <class T>
void writeValue(Writer& w, const T& v, std::string_view field) {
    if constexpr (std::is_same_v<T, bool>) {
        w.put<std::uint8_t>(v ? 1 : 0);
    } else if constexpr (std::is_enum_v<T>) {
        w.put<std::int64_t>(static_cast<std::int64_t>(v));
    } else if constexpr (std::integral<T>) {
        w.put<std::int64_t>(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        w.putFloat(v);
    } else if constexpr (std::is_same_v<T, double>) {
        w.put(std::bit_cast<std::uint64_t>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.putString(v);
    } else if constexpr (kFloats<T> > 0) {
        float f[16];
        floatsOf(v, f);
        for (int i = 0; i < kFloats<T>; ++i) w.putFloat(f[i]);
    } else if constexpr (IsOptional<T>::value) {
        w.put<std::uint8_t>(v ? 1 : 0);
        if (v) writeValue(w, *v, field);
    } else if constexpr (IsVector<T>::value) {
        w.put<std::uint32_t>(static_cast<std::uint32_t>(v.size()));
        for (const auto& item : v) writeValue(w, item, field);
    } else if constexpr (std::is_same_v<T, MaterialSlots>) {
        w.put<std::uint32_t>(static_cast<std::uint32_t>(v.count()));
        for (std::size_t i = 0; i < v.count(); ++i) writeValue(w, v.drawn(i), field);
    } else if constexpr (IsRef<T>::value) {
        auto it = w.targets->find(scene_detail::keyOf(v.slotIndex(), v.slotGeneration()));
        const bool inside = v.slotGeneration() != 0 && it != w.targets->end();
        w.put<std::int32_t>(inside ? it->second.first : -1);
        w.put<std::int32_t>(inside ? it->second.second : -1);
    } else if constexpr (IsAsset<T>::value) {
        using A = typename T::element_type;
        if constexpr (HasAssetCodec<A>) {
            if (!v) {
                w.put<std::uint32_t>(0);
                return;
            }
            auto [it, added] = w.assets.emplace(v.get(), static_cast<std::uint32_t>(w.assets.size() + 1));
            w.put<std::uint32_t>(it->second);
            if (added) AssetCodec<A>::write(w, *v);
        } else {
            w.put<std::uint32_t>(0);
            if (v && w.error.empty()) w.error = "field " + std::string(field) + " holds an asset type that packs cannot store";
        }
    } else {
        static_assert(fields::Declared<T>, "template_codec: unsupported field type");
        writeFields(w, v);
    }
}

template <class T>
void readValue(Reader& r, T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        v = r.get<std::uint8_t>() != 0;
    } else if constexpr (std::is_enum_v<T>) {
        v = static_cast<T>(r.get<std::int64_t>());
    } else if constexpr (std::integral<T>) {
        const std::int64_t n = r.get<std::int64_t>();
        using L = std::numeric_limits<T>;
        if (std::cmp_less(n, L::min()) || std::cmp_greater(n, L::max())) {
            r.failed = true;
            return;
        }
        v = static_cast<T>(n);
    } else if constexpr (std::is_same_v<T, float>) {
        v = r.getFloat();
    } else if constexpr (std::is_same_v<T, double>) {
        v = std::bit_cast<double>(r.get<std::uint64_t>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        v = r.getString();
    } else if constexpr (kFloats<T> > 0) {
        float f[16];
        for (int i = 0; i < kFloats<T>; ++i) f[i] = r.getFloat();
        if (!r.failed) v = fromFloats<T>(f);
    } else if constexpr (IsOptional<T>::value) {
        if (r.get<std::uint8_t>() == 0) {
            v.reset();
            return;
        }
        typename T::value_type inner{};
        readValue(r, inner);
        v = std::move(inner);
    } else if constexpr (IsVector<T>::value) {
        std::optional<std::uint32_t> n = r.count();
        if (!n) return;
        T items(*n);
        for (auto& item : items) readValue(r, item);
        if (!r.failed) v = std::move(items);
    } else if constexpr (std::is_same_v<T, MaterialSlots>) {
        std::optional<std::uint32_t> n = r.count();
        if (!n) return;
        MaterialSlots slots;
        slots.setCount(*n);
        for (std::uint32_t i = 0; i < *n && !r.failed; ++i) {
            Asset<Material> material;
            readValue(r, material);
            slots.setAsset(i, std::move(material));
        }
        if (!r.failed) v = slots;
    } else if constexpr (IsRef<T>::value) {
        const std::int32_t node = r.get<std::int32_t>();
        const std::int32_t component = r.get<std::int32_t>();
        auto& s = r.shared();
        v = T{};
        if (node < 0 || node >= static_cast<std::int32_t>(s.nodes.size())) return;
        Object* target = s.nodes[node];
        if (component >= 0) {
            const auto& list = s.components[node];
            target = component < static_cast<std::int32_t>(list.size()) ? list[component] : nullptr;
        }
        v = T(dynamic_cast<typename IsRef<T>::Target*>(target));
    } else if constexpr (IsAsset<T>::value) {
        using A = typename T::element_type;
        const std::uint32_t id = r.get<std::uint32_t>();
        auto& assets = r.shared().assets;
        if (id == 0 || r.failed) {
            v = nullptr;
        } else if constexpr (HasAssetCodec<A>) {
            if (id == assets.size() + 1) {
                // The slot is taken first: assets inside this one (a material's textures) come next.
                assets.emplace_back(typeid(A), nullptr);
                const std::size_t slot = assets.size() - 1;
                v = AssetCodec<A>::read(r);
                if (!v) r.failed = true;
                assets[slot].second = v;
            } else if (id <= assets.size() && assets[id - 1].first == typeid(A) && assets[id - 1].second) {
                v = std::static_pointer_cast<A>(assets[id - 1].second);
            } else {
                r.failed = true;
            }
        } else {
            r.failed = true;
        }
    } else {
        static_assert(fields::Declared<T>, "template_codec: unsupported field type");
        readFields(r, v);
    }
}

// Steps over declared fields without reading them (a component type that declares none).
void skipFields(Reader& r);

// How a packed component type is attached, written and read.
struct ComponentCodec {
    std::string name;
    std::function<Component&(Node&)> attach;
    std::function<void(Writer&, const Component&)> write;
    std::function<void(Reader&, Component&)> read;
};

void registerComponentCodec(std::type_index type, ComponentCodec codec);
const ComponentCodec* codecOf(std::type_index type);
const ComponentCodec* codecNamed(std::string_view name);

template <class T>
bool registerComponent(const char* name) {
    static_assert(std::is_default_constructible_v<T>, "packed components need a default constructor");
    ComponentCodec codec;
    codec.name = name;
    codec.attach = [](Node& n) -> Component& { return n.attach<T>(); };
    codec.write = [](Writer& w, const Component& c) {
        if constexpr (fields::Declared<T>) {
            writeFields(w, static_cast<const T&>(c));
        } else {
            w.put<std::uint32_t>(0);
        }
    };
    codec.read = [](Reader& r, Component& c) {
        if constexpr (fields::Declared<T>) {
            readFields(r, static_cast<T&>(c));
        } else {
            skipFields(r);
        }
    };
    registerComponentCodec(typeid(T), std::move(codec));
    return true;
}

}  // namespace template_codec
}  // namespace plat

// At namespace scope in the component's source file, in place of PLAT_COMPONENT.
#define PLAT_PACKED_COMPONENT(Type, Name) \
    PLAT_COMPONENT(Type, Name);           \
    [[maybe_unused]] static const bool PLAT_COMPONENT_CAT(platPackedRegistered_, __LINE__) = \
        ::plat::template_codec::registerComponent<Type>(Name)
