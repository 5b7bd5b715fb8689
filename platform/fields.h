// fields.h: declared persistent fields of records and components.
//
// A record or component declares its fields once, in declaration order, in a public section:
//
//   struct HorsePose {
//       int uniqueID = -1;
//       std::vector<Vec3> joints;
//       PLAT_FIELDS(HorsePose, uniqueID, joints)
//   };
//
// The same declaration drives instantiation (which copies exactly the declared fields and remaps
// Ref fields), the JSON mapper and the record store. Undeclared members keep constructor values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat::fields {

// "a, b,c" -> {"a", "b", "c"}
inline std::vector<std::string> splitNames(std::string_view list) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : list) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else if (c != ' ' && c != '\t' && c != '\n') {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

template <class T>
concept Declared = requires(T& t) { t.platFieldRefs(); };

// Calls f(name, field) for every declared field, in order.
template <Declared T, class F>
void forEach(T& object, F&& f) {
    const auto& names = T::platFieldNames();
    auto refs = object.platFieldRefs();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(names[I], std::get<I>(refs)), ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(refs)>>{});
}

// Calls f(name, fieldOfA, fieldOfB) for every declared field of two objects of one type.
template <Declared T, class F>
void forEachPair(T& a, const T& b, F&& f) {
    const auto& names = T::platFieldNames();
    auto ra = a.platFieldRefs();
    auto rb = b.platFieldRefs();
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (f(names[I], std::get<I>(ra), std::get<I>(rb)), ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(ra)>>{});
}

// The field shapes the serialisers walk into.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

}  // namespace plat::fields

#define PLAT_FIELDS(Type, ...)                                                       \
    auto platFieldRefs() { return std::tie(__VA_ARGS__); }                           \
    auto platFieldRefs() const { return std::tie(__VA_ARGS__); }                     \
    static const std::vector<std::string>& platFieldNames() {                        \
        static const std::vector<std::string> names = plat::fields::splitNames(#__VA_ARGS__); \
        return names;                                                                \
    }                                                                                \
    static constexpr const char* platTypeName() { return #Type; }
