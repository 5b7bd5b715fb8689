// gesto-icons: renders the pickers' icon atlases at build time.
//   gesto-icons <packs folder> <output folder>
#include "app/icons/icon_renderer.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gesto-icons <packs folder> <output folder>\n");
        return 2;
    }
    const bool ok = pickers::renderIconAtlases(argv[1], argv[2]);
    std::fprintf(stderr, "gesto-icons: %s\n", ok ? "done" : "failed");
    return ok ? 0 : 1;
}
