// format.h: culture-invariant formatting and text helpers.
//
//   plat::format("{0} of {1:00}", 3, 7)     -> "3 of 07"
//   plat::format("{0:N2}", 1234.5)          -> "1,234.50"
//   plat::format("{{0}} {9}", 1)            -> "{0} {9}"   (missing arguments stay literal)
//
// Formats: none (integers plainly, floats in the shortest form that reads back exactly), "0"
// repeated n times or "Dn" (at least n digits, floats rounded first), "Fn"/"fn" (n decimals) and
// "Nn" (n decimals, "," between thousands). Rounding is of the exact binary value, ties to even.
// A malformed placeholder is copied literally: patterns come from text tables and must never fail.
#pragma once

#include "platform/bytes.h"

#include <chrono>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace plat {

using FormatArg = std::variant<std::int64_t, float, double, bool, std::string>;

std::string formatArgs(std::string_view pattern, std::span<const FormatArg> args);

template <class T>
FormatArg toFormatArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::integral<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return value;
    } else {
        return std::string(std::string_view(value));
    }
}

template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
    const FormatArg list[] = {toFormatArg(args)..., FormatArg{std::int64_t{0}}};
    return formatArgs(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
}

std::string toString(int value);
// Invariant forms only: optional sign, ASCII digits, '.' decimal point; the whole text must match.
std::optional<int> parseInt(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

// yyyy MM dd HH mm ss, and M d H m s without padding; 'quoted' text and every other character are
// literal. formatLocalTime("yyyy-MM-dd. HH:mm") -> "2024-03-07. 09:05".
std::string formatLocalTime(std::string_view pattern,
                            std::chrono::system_clock::time_point time = std::chrono::system_clock::now());

bool contains(std::string_view text, std::string_view part);
bool startsWith(std::string_view text, std::string_view prefix);
bool equals(std::string_view a, std::string_view b);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string toLowerAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// RFC 4648 alphabet with "=" padding and no line breaks.
std::string base64Encode(const Bytes& bytes);
std::optional<Bytes> base64Decode(std::string_view text);

// Space -> "+"; control and non-ASCII bytes and @&;:<>=?"'/\!#%+$,{}|^[]` -> "%xx" (lower-case hex).
std::string escapeUrl(std::string_view text);

}  // namespace plat
