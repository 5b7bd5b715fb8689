// gesto-packs: builds the content packs at build time.
//   gesto-packs <pack definitions .json> <output folder> [https content server]
#include "content/pack_content.h"
#include "online/pack_builder.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: gesto-packs <definitions.json> <output folder> [https content server]\n");
        return 2;
    }
    std::optional<PackDefinitions> definitions = readPackDefinitions(argv[1]);
    if (!definitions) return 1;
    return buildPacks(*definitions, argv[2], argc == 4 ? argv[3] : "", content::packEntries) ? 0 : 1;
}
