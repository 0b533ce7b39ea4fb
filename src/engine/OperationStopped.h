#pragma once

#include <stdexcept>
#include <string>

namespace vorn::engine {

// Thrown by accessors that find nothing (a destroyed reference, an index out of range).
// The dispatcher that ran the operation catches it, logs it at error level and carries on:
// what the operation did before the throw stays done.
class OperationStopped : public std::runtime_error {
public:
    explicit OperationStopped(const std::string& what) : std::runtime_error(what) {}
};

// Checked element access that follows the failure rule.
template <class Container>
decltype(auto) at(Container& c, long long index) {
    if (index < 0 || static_cast<unsigned long long>(index) >= c.size())
        throw OperationStopped("index " + std::to_string(index) + " is outside 0.." +
                               std::to_string(static_cast<long long>(c.size()) - 1));
    return c[static_cast<std::size_t>(index)];
}

}  // namespace vorn::engine
