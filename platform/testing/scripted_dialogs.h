// scripted_dialogs.h: alerts that stay open until the test presses their button.
#pragma once

#include "platform/native.h"

#include <deque>
#include <string>

namespace plat::testing {

class ScriptedDialogs : public native::Dialogs {
public:
    struct Alert {
        std::string title;
        std::string text;
        std::string button;
        native::AlertCompletion done;
    };

    void alert(const std::string& title, const std::string& text, const std::string& button,
               native::AlertCompletion done) override;

    // Alerts shown and not yet answered, oldest first.
    const std::deque<Alert>& open() const { return open_; }
    // Presses the oldest open alert's button: its completion runs in the next event phase.
    bool pressButton();

private:
    std::deque<Alert> open_;
};

}  // namespace plat::testing
