#pragma once
// The framework's failure kinds for misuse. Each carries a fixed message text; callers and tests tell them
// apart by type:
//   InvalidOperationError  the general error (an operation not allowed in the current state)
//   NotImplementedError    a service type that has neither a binding nor an argument-less construction
//   NullReferenceError     a required object was not given
//   ArgumentError          an argument outside what the operation accepts

#include <stdexcept>
#include <string>

namespace Tarvo {

class InvalidOperationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class NullReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace Tarvo
