#pragma once

#include <string>
#include <vector>

namespace vorn::platform {

// The system share sheet: one file, a subject and a text.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void share(const std::string& filePath, const std::string& subject, const std::string& text) = 0;
};

class RecordingShareSheet : public ShareSheet {
public:
    struct Shared {
        std::string filePath, subject, text;
    };
    void share(const std::string& filePath, const std::string& subject, const std::string& text) override {
        shared.push_back({filePath, subject, text});
    }
    std::vector<Shared> shared;
};

}  // namespace vorn::platform
