// folders.h: where the application keeps its data.
#pragma once

#include <string>

namespace plat::app {

// Per-user writable folder ($GESTO_DATA_DIR, else $XDG_DATA_HOME/gesto, else ~/.local/share/gesto),
// created on demand.
std::string userDataFolder();
// Read-only data shipped with the program ($GESTO_SHIPPED_DIR, else the source tree's data/).
std::string shippedDataFolder();

}  // namespace plat::app
