#pragma once

#include <stdexcept>

namespace Tarvo {

// The general error: an operation that is not allowed in the current state (binding a service that
// already exists, returning an object that belongs to no pool).
class InvalidOperationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Tarvo
