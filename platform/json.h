// json.h: PLAT_FIELDS records to and from compact JSON.
//
//   struct Slot { int id = -1; std::string title; std::vector<Vec3> joints; PLAT_FIELDS(Slot, id, title, joints) };
//   std::string text = json::toText(slot);       // {"id":3,"title":"a","joints":[[0,1,0]]}
//   std::optional<Slot> back = json::fromText<Slot>(text);
//
// Fields are written in declared order: integers and enums as numbers, floats in the shortest form
// that reads back exactly (non-finite as null), strings, Vec2/3/4, Quat (x, y, z, w) and Color
// (r, g, b, a) as arrays of numbers, records as objects, vectors as arrays, an empty optional as
// null. Reading matches fields by exact name; a missing or null field, or one of the wrong JSON
// type, keeps the record's default; unknown fields are ignored. Never a general deserialiser: only
// declared fields of declared types are read. The record store uses the same mapping.
#pragma once

#include "platform/fields.h"
#include "platform/math.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace plat::json {

using Value = nlohmann::ordered_json;

// Deepest nesting of arrays and objects a text may have; deeper text is refused as damaged.
inline constexpr int kMaxDepth = 256;

// A dynamic tree; none when `text` is not JSON or nests deeper than kMaxDepth.
std::optional<Value> parse(std::string_view text);
// Compact text; invalid UTF-8 in strings is replaced rather than refused.
std::string dump(const Value& value);

namespace detail {

using fields::IsOptional;
using fields::IsVector;

// Number of float components of the math types written as arrays, 0 for anything else.
template <class T>
constexpr int kComponents = std::is_same_v<T, Vec2> ? 2
                            : std::is_same_v<T, Vec3> ? 3
                            : (std::is_same_v<T, Vec4> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>) ? 4
                                                                                                              : 0;

template <class T>
float* components(T& v) {
    if constexpr (std::is_same_v<T, Color>) {
        return &v.r;
    } else {
        return &v.x;  // Quat stores x, y, z, w in that order
    }
}

inline Value encodeFloat(float v) {
    if (!std::isfinite(v)) return nullptr;
    // The shortest decimal that reads back as this float, held as the double of that decimal.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
}

template <class T>
Value encode(const T& v);

template <class T>
Value encodeRecord(const T& record) {
    Value out = Value::object();
    fields::forEach(record, [&](const std::string& name, const auto& field) { out[name] = encode(field); });
    return out;
}

template <class T>
Value encode(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(v);
    } else if constexpr (std::integral<T>) {
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        return encodeFloat(v);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::isfinite(v) ? Value(v) : Value(nullptr);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (kComponents<T> > 0) {
        Value out = Value::array();
        T copy = v;
        for (int i = 0; i < kComponents<T>; ++i) out.push_back(encodeFloat(components(copy)[i]));
        return out;
    } else if constexpr (IsOptional<T>::value) {
        return v ? encode(*v) : Value(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Value out = Value::array();
        for (const auto& item : v) out.push_back(encode(item));
        return out;
    } else {
        static_assert(fields::Declared<T>, "json: unsupported field type");
        return encodeRecord(v);
    }
}

// Each decode leaves `out` untouched and returns false when `v` has the wrong JSON type.
template <class T>
bool decode(const Value& v, T& out);

template <class T>
void decodeRecord(const Value& v, T& record) {
    fields::forEach(record, [&](const std::string& name, auto& field) {
        auto it = v.find(name);
        if (it != v.end()) decode(*it, field);
    });
}

template <std::integral T>
bool decodeInteger(const Value& v, T& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    auto i = v.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
        if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<T>::max()) return false;
    } else {
        if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return false;
    }
    out = static_cast<T>(i);
    return true;
}

// A number that fits the float type (a larger one is refused like a wrong type).
template <class T>
bool decodeReal(const Value& v, T& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
}

template <class T>
bool decode(const Value& v, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return false;
        out = v.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!decodeInteger(v, raw)) return false;
        out = static_cast<T>(raw);
    } else if constexpr (std::integral<T>) {
        return decodeInteger(v, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        return decodeReal(v, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
    } else if constexpr (kComponents<T> > 0) {
        if (!v.is_array() || v.size() != kComponents<T>) return false;
        T parsed = out;
        for (int i = 0; i < kComponents<T>; ++i) {
            if (!decodeReal(v[i], components(parsed)[i])) return false;
        }
        out = parsed;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type parsed{};
        if (!decode(v, parsed)) return false;
        out = std::move(parsed);
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array()) return false;
        T parsed;
        parsed.reserve(v.size());
        for (const Value& item : v) {
            typename T::value_type element{};
            decode(item, element);
            parsed.push_back(std::move(element));
        }
        out = std::move(parsed);
    } else {
        static_assert(fields::Declared<T>, "json: unsupported field type");
        if (!v.is_object()) return false;
        decodeRecord(v, out);
    }
    return true;
}

}  // namespace detail

// The declared fields of `record` as a JSON object.
template <fields::Declared T>
Value toValue(const T& record) {
    return detail::encodeRecord(record);
}

// Copies the declared fields present in `object` into `record`; everything else keeps its value.
template <fields::Declared T>
void readInto(const Value& object, T& record) {
    if (object.is_object()) detail::decodeRecord(object, record);
}

template <fields::Declared T>
std::string toText(const T& record) {
    return dump(toValue(record));
}

template <fields::Declared T>
std::optional<T> fromText(std::string_view text) {
    std::optional<Value> v = parse(text);
    if (!v) return std::nullopt;
    T record{};
    readInto(*v, record);
    return record;
}

}  // namespace plat::json
