// permissions.h: runtime permissions, named by the phone platform's permission strings
// ("android.permission.READ_EXTERNAL_STORAGE", ...).
//
// The answer to request() arrives in the event phase. On the desktop everything is granted and
// opening the settings page does nothing; tests install a scripted service that can refuse.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace plat::permissions {

using Completion = std::function<void(std::string name, bool granted)>;

bool isGranted(const std::string& name);
void request(const std::string& name, Completion done);
void openAppSettings();

// The seam behind the functions above.
class Service {
public:
    virtual ~Service() = default;
    virtual bool isGranted(const std::string& name) = 0;
    virtual void request(const std::string& name, Completion done) = 0;
    virtual void openAppSettings() = 0;
};

// Installs `service`; none restores the desktop implementation.
void setService(std::unique_ptr<Service> service);

}  // namespace plat::permissions
