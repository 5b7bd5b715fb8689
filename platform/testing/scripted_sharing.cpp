/*
 * Records each share request at once and queues its completion with the result copied now, so
 * changing result_ later does not affect it.
 */
#include "platform/testing/scripted_sharing.h"

#include "platform/frame.h"

namespace plat::testing {

void ScriptedSharing::share(native::ShareTarget target, const std::string& text, const Image& image,
                            native::ShareCompletion done) {
    requests_.push_back({target, text, image});
    frame::queueEvent([result = result_, done = std::move(done)] {
        if (done) done(result);
    });
}

}  // namespace plat::testing
