/*
 * Keeps alerts in a first-in, first-out queue and answers them through queued events, not inside
 * the call.
 */
#include "platform/testing/scripted_dialogs.h"

#include "platform/frame.h"

namespace plat::testing {

void ScriptedDialogs::alert(const std::string& title, const std::string& text, const std::string& button,
                            native::AlertCompletion done) {
    open_.push_back({title, text, button, std::move(done)});
}

bool ScriptedDialogs::pressButton() {
    if (open_.empty()) return false;
    // Taken off the queue before its completion runs, so a completion that opens another alert
    // finds this one gone.
    Alert pressed = std::move(open_.front());
    open_.pop_front();
    frame::queueEvent([pressed = std::move(pressed)] {
        if (pressed.done) pressed.done(pressed.button);
    });
    return true;
}

}  // namespace plat::testing
