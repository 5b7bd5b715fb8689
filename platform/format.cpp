/*
 * Turns values into text and back without consulting the C locale, apart from the time zone used
 * for local times. formatArgs scans a pattern and hands each "{" to placeholder, which parses the
 * index and the format spec, then visits the argument with Render to produce the text. Parsers
 * return an empty optional unless the whole input is valid. The remaining helpers compare, replace
 * or encode strings byte by byte, with libsodium doing the base64 work.
 */
#include "platform/format.h"

#include <sodium.h>

#include <charconv>
#include <cmath>
#include <ctime>

namespace plat {
namespace {

enum class Style { Plain, Digits, Fixed, Grouped };

// What a parsed format asks for: count is the minimum number of digits for Digits and the number
// of decimals for Fixed and Grouped.
struct Spec {
    Style style = Style::Plain;
    int count = 0;
};

// Matches the largest value two digits can express, so a run of zeros and a letter with a number
// share one limit.
constexpr int kMaxCount = 99;

std::optional<int> smallNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// An empty text means Plain. "000" and "D3" both give Digits with count 3, and "N2" gives Grouped
// with 2. A letter needs its number: "F" alone is refused, because smallNumber rejects the empty
// rest.
std::optional<Spec> parseSpec(std::string_view text) {
    if (text.empty()) return Spec{};
    if (text.find_first_not_of('0') == std::string_view::npos) {
        if (text.size() > kMaxCount) return std::nullopt;
        return Spec{Style::Digits, static_cast<int>(text.size())};
    }
    std::optional<int> n = smallNumber(text.substr(1));
    if (!n) return std::nullopt;
    switch (text[0]) {
        case 'D': case 'd': return Spec{Style::Digits, *n};
        case 'F': case 'f': return Spec{Style::Fixed, *n};
        case 'N': case 'n': return Spec{Style::Grouped, *n};
        default: return std::nullopt;
    }
}

// Gives the fewest digits that read back as the same value of type T, which is why float and
// double have to stay separate types up to this point.
template <class T>
std::string shortest(T value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string fixed(double value, int decimals) {
    if (!std::isfinite(value)) return shortest(value);
    // Large enough for any double: a sign, 309 integer digits, the point and 99 decimals come to
    // 410 characters.
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return shortest(value);
    return std::string(buf, r.ptr);
}

// "-1234567.50" -> "-1,234,567.50"
std::string group(const std::string& number) {
    std::size_t start = (!number.empty() && number[0] == '-') ? 1 : 0;
    std::size_t end = number.find('.');
    if (end == std::string::npos) end = number.size();
    std::string out = number.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        // A comma goes in wherever the digits left before the point are a multiple of three. In
        // "1234567" that is before the 2 (six left) and before the 5 (three left). The i > start
        // test prevents a leading comma, and "inf" or "nan" pass unchanged, being three letters
        // long.
        if (i > start && (end - i) % 3 == 0) out.push_back(',');
        out.push_back(number[i]);
    }
    out.append(number, end, std::string::npos);
    return out;
}

// The sign is set aside and not counted, so -7 with count 3 becomes "-007". Longer numbers are
// never cut.
std::string padDigits(std::string number, int count) {
    bool negative = !number.empty() && number[0] == '-';
    std::string digits = negative ? number.substr(1) : number;
    if (static_cast<int>(digits.size()) < count) digits.insert(0, count - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// The zeros are appended as text rather than converting to double, which would lose digits in
// integers beyond 2^53.
std::string withDecimals(std::int64_t value, int decimals) {
    std::string out = std::to_string(value);
    if (decimals > 0) out.append(".").append(decimals, '0');
    return out;
}

// Visitor over the argument's alternatives. It only refers to the Spec, which must outlive it;
// placeholder uses it within a single expression.
struct Render {
    const Spec& spec;
    std::string operator()(std::int64_t v) const {
        switch (spec.style) {
            case Style::Digits: return padDigits(std::to_string(v), spec.count);
            case Style::Fixed: return withDecimals(v, spec.count);
            case Style::Grouped: return group(withDecimals(v, spec.count));
            case Style::Plain: break;
        }
        return std::to_string(v);
    }
    // The caller supplies the plain text because v has already been widened: 0.1f prints as "0.1",
    // but the same value as a double would print as 0.10000000149011612.
    std::string real(double v, std::string plain) const {
        switch (spec.style) {
            case Style::Digits: return padDigits(fixed(v, 0), spec.count);
            case Style::Fixed: return fixed(v, spec.count);
            case Style::Grouped: return group(fixed(v, spec.count));
            case Style::Plain: break;
        }
        return plain;
    }
    std::string operator()(float v) const { return real(v, shortest(v)); }
    std::string operator()(double v) const { return real(v, shortest(v)); }
    // Booleans and strings ignore the style, though the spec must still have parsed.
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(const std::string& v) const { return v; }
};

// Parses "{index}" or "{index:format}" at pattern[at]; gives the text and the length consumed.
std::optional<std::pair<std::string, std::size_t>> placeholder(std::string_view pattern, std::size_t at,
                                                               std::span<const FormatArg> args) {
    std::size_t close = pattern.find('}', at);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view inside = pattern.substr(at + 1, close - at - 1);
    std::size_t colon = inside.find(':');
    std::string_view indexText = inside.substr(0, colon);
    std::string_view specText = colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
    std::size_t index = 0;
    auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    // The whole index must be digits: r.ptr has to reach the end, so "{0x}" and "{ 0}" are
    // refused.
    if (indexText.empty() || r.ec != std::errc() || r.ptr != indexText.data() + indexText.size()) return std::nullopt;
    if (index >= args.size()) return std::nullopt;
    // "{0:}" is refused here, since parseSpec would take the empty text for Plain.
    if (colon != std::string_view::npos && specText.empty()) return std::nullopt;
    std::optional<Spec> spec = parseSpec(specText);
    if (!spec) return std::nullopt;
    // The length covers both braces: "{0:D3}" at position 0 has its close at 5, so 6 characters
    // are consumed.
    return std::pair{std::visit(Render{*spec}, args[index]), close - at + 1};
}

int lower(int c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

void ensureSodium() {
    // A function-level static runs the initialisation once, even when several threads arrive
    // together.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
}

std::string twoDigits(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

}  // namespace

// Inserted text goes straight to the output and is not scanned again, so braces inside an argument
// stay literal.
std::string formatArgs(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" rather than
        // as the argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            i += 2;
        } else if (c == '{') {
            // When the placeholder is not valid, only its brace is copied and scanning moves on by
            // one, so "{9}" with too few arguments appears unchanged instead of failing.
            if (auto p = placeholder(pattern, i, args)) {
                out += p->first;
                i += p->second;
            } else {
                out.push_back(c);
                ++i;
            }
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

std::string toString(int value) { return std::to_string(value); }

// from_chars takes a minus but no plus, so a leading plus is removed first. Spaces, trailing
// characters and values outside int give an empty result.
std::optional<int> parseInt(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty() || text[0] == '+') return std::nullopt;
    int value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty() || text[0] == '+') return std::nullopt;
    float value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", so the finite test is what turns those away.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string formatLocalTime(std::string_view pattern, std::chrono::system_clock::time_point time) {
    std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    struct Field {
        std::string_view token;
        int value;
        bool padded;
    };
    // The first match wins, so longer tokens must stand before their one-letter forms; with "M"
    // ahead of "MM", March would print as "33" instead of "03".
    const Field fields[] = {
        {"yyyy", tm.tm_year + 1900, false}, {"MM", tm.tm_mon + 1, true}, {"dd", tm.tm_mday, true},
        {"HH", tm.tm_hour, true},           {"mm", tm.tm_min, true},     {"ss", tm.tm_sec, true},
        {"M", tm.tm_mon + 1, false},        {"d", tm.tm_mday, false},    {"H", tm.tm_hour, false},
        {"m", tm.tm_min, false},            {"s", tm.tm_sec, false},
    };
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        // Text between single quotes is copied as it stands, which lets a pattern contain letters
        // such as d or m. An unclosed quote runs to the end of the pattern.
        if (pattern[i] == '\'') {
            std::size_t end = pattern.find('\'', i + 1);
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        const Field* match = nullptr;
        for (const Field& f : fields) {
            if (pattern.substr(i, f.token.size()) == f.token) {
                match = &f;
                break;
            }
        }
        if (match) {
            out += match->padded ? twoDigits(match->value) : std::to_string(match->value);
            i += match->token.size();
        } else {
            out.push_back(pattern[i++]);
        }
    }
    return out;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
bool startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool equals(std::string_view a, std::string_view b) { return a == b; }

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty search text would match at every position without advancing, so the loop would
    // never end.
    if (from.empty()) return std::string(text);
    std::string out;
    for (std::size_t i = 0;;) {
        std::size_t at = text.find(from, i);
        if (at == std::string_view::npos) {
            out.append(text.substr(i));
            return out;
        }
        out.append(text.substr(i, at - i)).append(to);
        // Continues after the match in the source, so replacements are not searched again: "aaa"
        // with "aa" replaced by "b" gives "ba".
        i = at + from.size();
    }
}

// Changes only the bytes A to Z, so multi-byte UTF-8 characters pass through intact and the length
// stays the same.
std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(lower(static_cast<unsigned char>(c)));
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

std::string base64Encode(const Bytes& bytes) {
    ensureSodium();
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    // The reported length includes the terminating NUL: 3 bytes need 5 characters, trimmed to 4
    // below.
    std::string out(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), variant);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    ensureSodium();
    // An upper bound, as four characters carry at most three bytes and the extra 3 cover a partial
    // group; the real length is set after decoding.
    Bytes out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // With an end pointer given, libsodium stops at the first character it cannot use and still
    // reports success, so end is compared with the end of the text. No characters are ignored, so
    // line breaks are refused too.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

// Works on bytes, so a UTF-8 "é" becomes "%c3%a9". A space becomes "+" as in form data, and a real
// plus is escaped to "%2b" so that the two stay distinct.
std::string escapeUrl(std::string_view text) {
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto b = static_cast<unsigned char>(ch);
        if (b == ' ') {
            out.push_back('+');
        } else if (b < 32 || b > 126 || kReserved.find(ch) != std::string_view::npos) {
            out.push_back('%');
            // High four bits first, then the low four: "/" is 47, or 2 * 16 + 15, and gives "%2f".
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

}  // namespace plat
