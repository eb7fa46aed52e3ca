#pragma once

#include <stdexcept>

namespace Tarvo {

// A service type that has neither a binding nor an argument-less construction.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace Tarvo
