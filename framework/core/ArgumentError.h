#pragma once

#include <stdexcept>

namespace Tarvo {

// An argument outside what the operation accepts.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace Tarvo
