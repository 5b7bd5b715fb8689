/*
 * Guards and wraps the JSON library: text is scanned for nesting depth before a tree is built, and
 * failures come back as an empty optional.
 */
#include "platform/json.h"

#include "platform/log.h"

#include <algorithm>

namespace plat::json {
namespace {

// Deepest bracket nesting outside strings; stops counting once past the limit.
int nestingDepth(std::string_view text) {
    // Brackets inside strings don't count, and a backslash skips the next character so an escaped
    // quote doesn't end the string. Stray closers can push depth below zero, but the parser
    // rejects such text anyway.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size() && deepest <= kMaxDepth; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<Value> parse(std::string_view text) {
    if (nestingDepth(text) > kMaxDepth) {
        log::warning("Json", "text nested deeper than " + std::to_string(kMaxDepth) + " levels refused");
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error yields a discarded value.
    Value v = Value::parse(text.begin(), text.end(), nullptr, false);
    if (v.is_discarded()) return std::nullopt;
    return std::optional<Value>(std::move(v));
}

std::string dump(const Value& value) { return value.dump(-1, ' ', false, Value::error_handler_t::replace); }

}  // namespace plat::json
