#pragma once
// Numbers to and from text in the C locale, written once for every target: not every standard library
// has the floating-point forms of <charconv>.

#include <string_view>

namespace Platform {

// Writes a short text that reads back as the same value, in the form std::to_chars chooses: fixed or
// scientific, whichever is shorter ("3", "0.1", "1e+20", "-2.5e-07"); "inf", "-inf" and "nan" for the
// values that have no digits. The digits are the shortest but for rare values, which get one more. Returns
// the end of the text; with less than 32 characters of room it writes nothing.
char* FormatNumber(char* first, char* last, double value) noexcept;
char* FormatNumber(char* first, char* last, float value) noexcept;

// Reads the whole text as a number, as std::from_chars does: no leading spaces, no '+', nothing after
// it, and a value in the type's range. False otherwise, with the value left as it was.
bool ParseNumber(std::string_view text, double& value) noexcept;
bool ParseNumber(std::string_view text, float& value) noexcept;
bool ParseNumber(std::string_view text, int& value) noexcept;
bool ParseNumber(std::string_view text, unsigned& value) noexcept;

} // namespace Platform
