#pragma once

#include <string>

namespace vorn::platform {

// One text value kept by the device between runs: a browser's storage under one key.
class ValueStorage {
public:
    enum class Read { Found, Absent, Unavailable };
    virtual ~ValueStorage() = default;
    // The stored text; Unavailable (with the reason in `error`) when the storage cannot be read.
    virtual Read read(std::string& text, std::string& error) = 0;
    // Replaces the stored text whole; false with the reason (full, unavailable) in `error`.
    virtual bool write(const std::string& text, std::string& error) = 0;
};

}  // namespace vorn::platform
