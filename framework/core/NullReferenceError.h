#pragma once

#include <stdexcept>

namespace Tarvo {

// A required object was not given.
class NullReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace Tarvo
