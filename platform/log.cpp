#include "platform/log.h"

#include <cstdio>

namespace plat::log {
namespace {

void write(const char* level, std::string_view category, std::string_view text) {
    if (category.empty())
        std::fprintf(stderr, "%s: %.*s\n", level, int(text.size()), text.data());
    else
        std::fprintf(stderr, "%s [%.*s]: %.*s\n", level, int(category.size()), category.data(),
                     int(text.size()), text.data());
}

}  // namespace

void debug(std::string_view text) { write("debug", {}, text); }
void warning(std::string_view text) { write("warning", {}, text); }
void error(std::string_view text) { write("error", {}, text); }
void debug(std::string_view category, std::string_view text) { write("debug", category, text); }
void warning(std::string_view category, std::string_view text) { write("warning", category, text); }
void error(std::string_view category, std::string_view text) { write("error", category, text); }

}  // namespace plat::log
