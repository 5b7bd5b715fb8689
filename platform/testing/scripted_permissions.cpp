/*
 * Answers permission requests from a scripted table, keeping granted state apart from scripted
 * answers. State changes at once, while the completion waits for a queued event.
 */
#include "platform/testing/scripted_permissions.h"

#include "platform/frame.h"
#include "platform/frame.h"

namespace plat::testing {

bool ScriptedPermissions::isGranted(const std::string& name) {
    auto it = granted_.find(name);
    return it != granted_.end() && it->second;
}

void ScriptedPermissions::request(const std::string& name, permissions::Completion done) {
    ++requests_;
    auto it = answers_.find(name);
    const bool grant = it == answers_.end() || it->second;
    // Only a grant is written, so a scripted refusal leaves an earlier grant in place.
    if (grant) granted_[name] = true;
    frame::queueEvent([name, grant, done = std::move(done)] {
        if (done) done(name, grant);
    });
}

void ScriptedPermissions::openAppSettings() {
    ++settingsOpened_;
    frame::focusChanged(false);
}

void ScriptedPermissions::returnFromSettings(const std::string& name, bool granted) {
    granted_[name] = granted;
    frame::focusChanged(true);
}

}  // namespace plat::testing
