/*
 * Three free functions forward to one replaceable service, built on first use as a desktop one
 * that grants everything.
 */
#include "platform/permissions.h"

#include "platform/frame.h"

namespace plat::permissions {
namespace {

class DesktopPermissions : public Service {
public:
    bool isGranted(const std::string&) override { return true; }
    void request(const std::string& name, Completion done) override {
        // The answer is queued, so request() returns before done runs; name is captured by copy
        // because the caller's string may be gone by then.
        frame::queueEvent([name, done = std::move(done)] {
            if (done) done(name, true);
        });
    }
    void openAppSettings() override {}
};

std::unique_ptr<Service>& installed() {
    static std::unique_ptr<Service> s = std::make_unique<DesktopPermissions>();
    return s;
}

}  // namespace

bool isGranted(const std::string& name) { return installed()->isGranted(name); }
void request(const std::string& name, Completion done) { installed()->request(name, std::move(done)); }
void openAppSettings() { installed()->openAppSettings(); }

void setService(std::unique_ptr<Service> service) {
    installed() = service ? std::move(service) : std::make_unique<DesktopPermissions>();
}

}  // namespace plat::permissions
