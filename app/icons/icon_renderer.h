// icon_renderer.h: the build step behind the pickers' icons. Every model, animal, vehicle and prop
// of the catalogues is made in the headless editing scene the way the pickers make it (pack-borne
// ones from the packs just built), framed alone, drawn and packed into the atlases that
// icon_atlases.h reads, under the catalogues' sprite names.
//
//   pickers::renderIconAtlases("build/packs", "build/icons");   // gesto-icons
#pragma once

#include <string>

namespace pickers {

// False (logged) when no GL context can be had or a file cannot be written.
bool renderIconAtlases(const std::string& packsFolder, const std::string& outputFolder);

}  // namespace pickers
