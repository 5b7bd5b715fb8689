// folders.h: where user data is written and where shipped data is read.
//
// userDataFolder: $GESTO_DATA_DIR, else $XDG_DATA_HOME/gesto, else ~/.local/share/gesto.
// shippedDataFolder: $GESTO_SHIPPED_DIR, else the source tree's data folder when built with one,
// else the "data" folder next to the executable. Neither has a trailing "/".
#pragma once

#include <string>

namespace plat::app {
std::string userDataFolder();
std::string shippedDataFolder();
}  // namespace plat::app
