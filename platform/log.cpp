/*
 * Formats each message as one write to standard error, for example "[warning] Json: text", leaving
 * out the category part when it is empty.
 */
#include "platform/log.h"

#include <cstdio>

namespace plat::log {
namespace {

// The views need not end in a null character, so their lengths are passed as precision. Output of
// a view stops early at an embedded null.
void line(const char* level, std::string_view category, std::string_view text) {
    if (category.empty()) {
        std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(text.size()), text.data());
    } else {
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", level, static_cast<int>(category.size()),
                     category.data(), static_cast<int>(text.size()), text.data());
    }
}

}  // namespace

void debug(std::string_view text) { line("debug", {}, text); }
void warning(std::string_view text) { line("warning", {}, text); }
void error(std::string_view text) { line("error", {}, text); }

void debug(std::string_view category, std::string_view text) { line("debug", category, text); }
void warning(std::string_view category, std::string_view text) { line("warning", category, text); }
void error(std::string_view category, std::string_view text) { line("error", category, text); }

}  // namespace plat::log
