#pragma once
// The system's handler of web and store addresses, behind Device::OpenUrl (which checks the address first).

#include <string>

namespace Platform {

// Opens the address; false with the reason in error when the system could not.
bool OpenUrlWithSystem(const std::string& address, std::string& error);

} // namespace Platform
