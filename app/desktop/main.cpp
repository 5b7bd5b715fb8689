// The desktop program. Until the editor exists it opens the demo scene.
//   gesto [--frames N]
#include "content/demo_scene.h"
#include "platform/sdl/desktop.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    plat::DesktopOptions options;
    options.scene = content::kDemoScene;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) options.maxFrames = std::atoi(argv[i + 1]);
    content::registerDemoScene();
    return plat::runDesktop(options);
}
