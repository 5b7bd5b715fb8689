/*
 * Registers content builders with the platform library by path: templates arrive through a sink
 * passed to three registration functions, while the "ui/main" atlas is registered directly.
 */
#include "content/anim_clips_catalogue.h"
#include "content/figure_parts.h"
#include "content/human_figures.h"
#include "content/rig_templates.h"
#include "content/template_sink.h"
#include "content/ui_sprites.h"

#include "platform/atlas.h"
#include "platform/content.h"

namespace content {

TemplateSink contentLibrarySink() {
    return [](const std::string& path, TemplateMaker make) {
        plat::content::registerBuilder<plat::Template>(path, std::move(make));
    };
}

void registerBuiltInContent() {
    // A function-local static runs its initialiser once, so later calls to this function register
    // nothing again.
    static const bool registered = [] {
        const TemplateSink sink = contentLibrarySink();
        registerHumanFigures(sink);
        registerFigureParts(sink);
        registerRigTemplates(sink);
        registerAnimationSets();
        plat::content::registerBuilder<plat::Atlas>("ui/main", [] { return uiAtlas(); });
        return true;
    }();
    (void)registered;
}

}  // namespace content
