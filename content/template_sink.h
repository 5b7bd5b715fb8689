// template_sink.h: the builders of built-in templates, handed out by resource path.
//
// The same list feeds the content library (registerBuiltInContent) and the pack build, which
// writes the pack-borne templates into their bundles.
#pragma once

#include "platform/handle.h"
#include "platform/scene.h"

#include <functional>
#include <string>

namespace content {

using TemplateMaker = std::function<plat::Asset<plat::Template>()>;
using TemplateSink = std::function<void(const std::string& path, TemplateMaker make)>;

// A sink that registers every template with the content library, built on first load.
TemplateSink contentLibrarySink();

// Registers every built-in template and the UI atlas with the content library (once).
void registerBuiltInContent();

}  // namespace content
