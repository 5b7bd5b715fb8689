#include "platform/log.h"

#include <cstdio>
#include <string>

namespace plat::log {
namespace {

void emit(std::string_view level, std::string_view category, std::string_view text) {
    std::string line;
    line.reserve(level.size() + category.size() + text.size() + 4);
    line.append(level).append(": ");
    if (!category.empty()) line.append(category).append(": ");
    line.append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void debug(std::string_view text) { emit("debug", {}, text); }
void debug(std::string_view category, std::string_view text) { emit("debug", category, text); }
void warning(std::string_view text) { emit("warning", {}, text); }
void warning(std::string_view category, std::string_view text) { emit("warning", category, text); }
void error(std::string_view text) { emit("error", {}, text); }
void error(std::string_view category, std::string_view text) { emit("error", category, text); }

}  // namespace plat::log
