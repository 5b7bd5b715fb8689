/*
 * Keeps the one registered text provider as a component handle and casts it back to the interface
 * on each use.
 */
#include "shell/gesto_text_source.h"

#include "platform/log.h"

namespace {
plat::Ref<plat::Component> registered;
}

void gestoTextSource::setInstance(plat::Ref<plat::Component> source) {
    // A null handle passes this test and clears the registration; a refused component leaves the
    // earlier one in place.
    if (source && !dynamic_cast<gestoTextSource*>(source.get())) {
        plat::log::error("gestoTextSource: the registered component does not provide texts");
        return;
    }
    registered = source;
}

gestoTextSource* gestoTextSource::instance() { return dynamic_cast<gestoTextSource*>(registered.get()); }

std::string gestoTextSource::text(int index) {
    gestoTextSource* source = instance();
    return source ? source->GetXmlString(index) : std::string();
}
