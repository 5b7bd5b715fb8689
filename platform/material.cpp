/*
 * Resolves material properties and gives each slot its own copy of a shared material once
 * something writes to it. Reads go from a slot to its drawn material, then to the value set there,
 * then to the shader default. The first write through a slot clones the shared asset into a
 * private instance, which is drawn from then on, so other users of the asset are unaffected.
 */
#include "platform/material.h"

namespace plat {

namespace {

// Defaults of the standard shader's declared properties.
const std::map<std::string, Color>& colorDefaults() {
    static const std::map<std::string, Color> d{
        {"_Color", {1, 1, 1, 1}},           {"_Color2", {1, 1, 1, 1}},
        {"_Color3", {1, 1, 1, 1}},          {"_Color4", {1, 1, 1, 1}},
        {"_LightWrap", {0.3f, 0.3f, 0.3f, 1}}, {"_RimColor", {0.35f, 0.35f, 0.38f, 1}},
        {"_SpecColor", {0, 0, 0, 1}},
    };
    return d;
}

const std::map<std::string, float>& numberDefaults() {
    static const std::map<std::string, float> d{
        {"_RimPower", 3.0f},          {"_MainTexGray", 0.0f}, {"_DiffuseAmbOcclusion", 1.0f},
        {"_DiffuseAmbLight", 0.35f},  {"_Shininess", 10.0f},
    };
    return d;
}

// A value set on the material wins over the default; a name found in neither gives a
// value-initialised result, 0 for numbers. For example, an unset _Shininess reads as 10.
template <class Map, class Defaults>
auto lookup(const Map& values, const Defaults& defaults, const std::string& name) -> typename Map::mapped_type {
    if (auto it = values.find(name); it != values.end()) return it->second;
    if (auto it = defaults.find(name); it != defaults.end()) return it->second;
    return {};
}

}  // namespace

Asset<Material> Material::create(std::string name) {
    auto m = std::make_shared<Material>();
    m->name_ = std::move(name);
    return m;
}

// The copy is a separate Material, but its textures are still shared handles. Null input gives a
// fresh material, so the result is never null.
Asset<Material> Material::copyOf(const Asset<Material>& other) {
    return other ? std::make_shared<Material>(*other) : create();
}

Color Material::color(const std::string& property) const {
    if (auto it = colors_.find(property); it != colors_.end()) return it->second;
    if (auto it = colorDefaults().find(property); it != colorDefaults().end()) return it->second;
    // An unknown colour is spelled out as all zeros, alpha included, so it doesn't depend on how
    // Color initialises itself.
    return Color{0, 0, 0, 0};
}

float Material::number(const std::string& property) const { return lookup(numbers_, numberDefaults(), property); }

Asset<Texture> Material::texture(const std::string& property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second : nullptr;
}

MaterialSlots& MaterialSlots::operator=(const MaterialSlots& other) {
    if (this == &other) return *this;
    entries_ = other.entries_;
    // Plain copying would leave both sets of slots pointing at the same instances, and a write
    // through one would show in the other. Assets stay shared.
    for (Entry& e : entries_)
        if (e.instance) e.instance = Material::copyOf(e.instance);
    return *this;
}

// Grows the list when needed, leaving empty slots in between. Dropping the instance discards
// earlier per-slot changes, which would otherwise keep hiding the new asset.
void MaterialSlots::setAsset(std::size_t i, Asset<Material> material) {
    if (i >= entries_.size()) entries_.resize(i + 1);
    entries_[i].asset = std::move(material);
    entries_[i].instance.reset();
}

// Null when the slot doesn't exist or has no material; the MaterialSlot getters turn that into
// zeros or a null texture.
Asset<Material> MaterialSlots::drawn(std::size_t i) const {
    if (i >= entries_.size()) return nullptr;
    return entries_[i].instance ? entries_[i].instance : entries_[i].asset;
}

Asset<Material> MaterialSlot::material() const { return slots_.drawn(index_); }

Color MaterialSlot::color(const std::string& property) const {
    auto m = material();
    return m ? m->color(property) : Color{0, 0, 0, 0};
}

float MaterialSlot::number(const std::string& property) const {
    auto m = material();
    return m ? m->number(property) : 0.0f;
}

Asset<Texture> MaterialSlot::texture(const std::string& property) const {
    auto m = material();
    return m ? m->texture(property) : nullptr;
}

// Creates the slot and its instance on demand and reuses that instance on later calls. An empty
// slot gets a fresh material, so setters can use the result unchecked. The entry keeps ownership,
// so don't hold the pointer past a setAsset() on the same slot.
Material* MaterialSlot::writable() {
    if (index_ >= slots_.entries_.size()) slots_.entries_.resize(index_ + 1);
    auto& e = slots_.entries_[index_];
    if (!e.instance) e.instance = Material::copyOf(e.asset);
    return e.instance.get();
}

void MaterialSlot::set(const std::string& property, const Color& value) { writable()->set(property, value); }
void MaterialSlot::set(const std::string& property, float value) { writable()->set(property, value); }
void MaterialSlot::set(const std::string& property, Asset<Texture> value) {
    writable()->set(property, std::move(value));
}

}  // namespace plat
