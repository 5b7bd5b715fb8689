// The desktop program. It opens the start scene, which loads the editing scene, unless another
// registered scene is asked for.
//   gesto [--frames N] [--scene name] [--debug-overlay]
#include "content/demo_scene.h"
#include "editor/main_scene.h"
#include "platform/sdl/desktop.h"
#include "shell/start_scene.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    plat::DesktopOptions options;
    options.scene = shell::kStartScene;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--debug-overlay") == 0) editor::setDebugOverlays(true);
        if (i + 1 >= argc) break;
        if (std::strcmp(argv[i], "--frames") == 0) options.maxFrames = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--scene") == 0) options.scene = argv[i + 1];
    }
    // Registered here: a registration in a static initialiser may be dropped by the linker.
    content::registerDemoScene();
    editor::registerMainScene();
    shell::registerStartScene();
    return plat::runDesktop(options);
}
