// log.h: one plain line on standard error per message. Never log anything that identifies a user.
#pragma once

#include <string_view>

namespace plat::log {

void debug(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);

void debug(std::string_view category, std::string_view text);
void warning(std::string_view category, std::string_view text);
void error(std::string_view category, std::string_view text);

}  // namespace plat::log
