// scripted_permissions.h: permissions the test grants or refuses, with a settings page the user
// "returns" from through a focus event.
#pragma once

#include "platform/permissions.h"

#include <map>
#include <string>

namespace plat::testing {

class ScriptedPermissions : public permissions::Service {
public:
    // What the user answers to the system dialog for `name` (unscripted names: granted).
    void setAnswer(const std::string& name, bool grant) { answers_[name] = grant; }
    // Grants or revokes `name` without a dialog.
    void setGranted(const std::string& name, bool granted) { granted_[name] = granted; }

    bool isGranted(const std::string& name) override;
    // Answers as scripted in the next event phase; a grant is remembered.
    void request(const std::string& name, permissions::Completion done) override;
    // The app loses focus while the settings page is shown.
    void openAppSettings() override;

    int settingsOpened() const { return settingsOpened_; }
    int requestCount() const { return requests_; }
    // The user leaves the settings page: `name` now reads `granted`, and the app regains focus in
    // the next event phase.
    void returnFromSettings(const std::string& name, bool granted);

private:
    std::map<std::string, bool> answers_;
    std::map<std::string, bool> granted_;
    int settingsOpened_ = 0;
    int requests_ = 0;
};

}  // namespace plat::testing
