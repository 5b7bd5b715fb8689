// material.h: typed, named shader properties, and the material slots of a renderer.
//
// Names are exact and case-sensitive. A property the standard shader declares reads as the
// shader's default until written; any other name reads back what was written, or zero.
//
// A renderer's slots hold a shared asset each. The first property write through slot(i) copies the
// asset into an instance owned by that renderer, so writes never recolour others sharing it.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/texture.h"

#include <map>
#include <string>
#include <vector>

namespace plat {

class Material {
public:
    static Asset<Material> create(std::string name = {});
    // A new, independent material with the same properties (an empty one for none).
    static Asset<Material> copyOf(const Asset<Material>& other);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    void set(const std::string& property, const Color& value) { colors_[property] = value; }
    void set(const std::string& property, float value) { numbers_[property] = value; }
    void set(const std::string& property, Asset<Texture> value) { textures_[property] = std::move(value); }
    Color color(const std::string& property) const;
    float number(const std::string& property) const;
    Asset<Texture> texture(const std::string& property) const;
    // The properties written so far (shader defaults not included).
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, float>& numbers() const { return numbers_; }
    const std::map<std::string, Asset<Texture>>& textures() const { return textures_; }

private:
    std::string name_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> numbers_;
    std::map<std::string, Asset<Texture>> textures_;
};

class MaterialSlots;

// A view of one slot: reads the instance if any, else the asset; writes go to the instance.
class MaterialSlot {
public:
    MaterialSlot(MaterialSlots& slots, std::size_t index) : slots_(slots), index_(index) {}

    Color color(const std::string& property) const;
    float number(const std::string& property) const;
    Asset<Texture> texture(const std::string& property) const;
    void set(const std::string& property, const Color& value);
    void set(const std::string& property, float value);
    void set(const std::string& property, Asset<Texture> value);
    // The material drawn in this slot (the instance if one was made).
    Asset<Material> material() const;

private:
    Material* writable();
    MaterialSlots& slots_;
    std::size_t index_;
};

class MaterialSlots {
public:
    MaterialSlots() = default;
    // Copies own their instances: a copied renderer never shares one with its original.
    MaterialSlots(const MaterialSlots& other) { *this = other; }
    MaterialSlots& operator=(const MaterialSlots& other);
    std::size_t count() const { return entries_.size(); }
    void setCount(std::size_t n) { entries_.resize(n); }
    Asset<Material> asset(std::size_t i) const { return i < entries_.size() ? entries_[i].asset : nullptr; }
    // Also drops any instance in that slot.
    void setAsset(std::size_t i, Asset<Material> material);
    // What is drawn: the instance if any, else the asset.
    Asset<Material> drawn(std::size_t i) const;
    MaterialSlot slot(std::size_t i) { return MaterialSlot(*this, i); }

private:
    friend class MaterialSlot;
    struct Entry {
        Asset<Material> asset;
        Asset<Material> instance;
    };
    std::vector<Entry> entries_;
};

}  // namespace plat
