// scripted_sharing.h: share requests kept for the test to look at, answered in the next event phase.
#pragma once

#include "platform/native.h"

#include <string>
#include <vector>

namespace plat::testing {

class ScriptedSharing : public native::Sharing {
public:
    struct Request {
        native::ShareTarget target;
        std::string text;
        Image image;
    };

    // Every request shares into `requests`, which outlives the installed service.
    explicit ScriptedSharing(std::vector<Request>& requests, int result = 0) : requests_(requests), result_(result) {}

    void share(native::ShareTarget target, const std::string& text, const Image& image,
               native::ShareCompletion done) override;

private:
    std::vector<Request>& requests_;
    int result_;
};

}  // namespace plat::testing
