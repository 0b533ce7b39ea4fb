#pragma once

#include <string>

#include "platform/ValueStorage.h"

namespace vorn::platform {

// One value of the browser's localStorage. Private modes, blocked storage and a full quota all
// arrive as exceptions of the browser's storage; each becomes the reason of a failed read or write.
class LocalStorage : public ValueStorage {
public:
    explicit LocalStorage(std::string key) : _key(std::move(key)) {}
    Read read(std::string& text, std::string& error) override;
    bool write(const std::string& text, std::string& error) override;

private:
    std::string _key;
};

}  // namespace vorn::platform
