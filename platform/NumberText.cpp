/*
 * Turns numbers into text and back with the same rules on every target. Both FormatNumber
 * overloads share one template that lays out the digits itself and allocates nothing. The
 * floating-point parsers wrap strtod and strtof in checks that bring them down to the stricter
 * grammar of std::from_chars, which the integer parsers call directly. Each parser works on a
 * local and assigns the caller's variable only on success.
 */
#include "platform/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Platform {

namespace {

// The shortest digits come from the JSON library's Grisu2 (value = digits x 10^exponent); the layout
// follows std::to_chars.
template <class T> char* Format(char* first, char* last, T value) noexcept {
    // The longest result has 24 characters: a sign, 17 digits, a point, 'e', the exponent's sign
    // and three exponent digits. One test up front therefore covers the unchecked writes below.
    constexpr std::ptrdiff_t Needed = 32;
    if (last - first < Needed) {
        return first;
    }
    char* out = first;
    if (std::isnan(value)) {
        std::memcpy(out, "nan", 3);
        return out + 3;
    }
    // signbit also sees the sign of -0.0, which gives "-0". From here on the value is not
    // negative, as grisu2 requires.
    if (std::signbit(value)) {
        *out++ = '-';
        value = -value;
    }
    if (std::isinf(value)) {
        std::memcpy(out, "inf", 3);
        return out + 3;
    }
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    char digits[24];
    int count = 0;
    int exponent = 0;
    nlohmann::detail::dtoa_impl::grisu2(digits, count, exponent, value);
    // The power of ten of the first digit: 2.5e-07 has the digits "25" and exponent -8, so 2 - 1 -
    // 8 = -7.
    const int scientificExponent = count - 1 + exponent;
    const int exponentDigits = std::abs(scientificExponent) >= 100 ? 3 : 2;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
    const int fixedLength = exponent >= 0             ? count + exponent
                            : scientificExponent >= 0 ? count + 1
                                                      : 1 + 1 + (-scientificExponent - 1) + count;
    // A tie goes to fixed: 10000 takes five characters either way and stays "10000", while 100000
    // would take six against five and becomes "1e+05".
    if (fixedLength <= scientificLength) {
        if (exponent >= 0) {
            out = std::copy(digits, digits + count, out);
            out = std::fill_n(out, exponent, '0');
        } else if (scientificExponent >= 0) {
            const int whole = scientificExponent + 1;
            out = std::copy(digits, digits + whole, out);
            *out++ = '.';
            out = std::copy(digits + whole, digits + count, out);
        } else {
            *out++ = '0';
            *out++ = '.';
            // For 0.025 the scientific exponent is -2, so one zero stands between the point and
            // "25".
            out = std::fill_n(out, -scientificExponent - 1, '0');
            out = std::copy(digits, digits + count, out);
        }
        return out;
    }
    *out++ = digits[0];
    if (count > 1) {
        *out++ = '.';
        out = std::copy(digits + 1, digits + count, out);
    }
    *out++ = 'e';
    *out++ = scientificExponent < 0 ? '-' : '+';
    const int magnitude = std::abs(scientificExponent);
    if (exponentDigits == 3) {
        *out++ = static_cast<char>('0' + magnitude / 100);
    }
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

// What strtod accepts beyond std::from_chars: leading spaces, '+', hexadecimal.
bool IsPlainDecimal(std::string_view text) noexcept {
    // strtod stops at the start of an empty text, which is also its end, so ParseFloating's end
    // test would accept it as 0.
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) {
        return false;
    }
    return text.find_first_of("xX") == std::string_view::npos;
}

template <class T, class Convert> bool ParseFloating(std::string_view text, T& value, Convert convert) {
    if (!IsPlainDecimal(text)) {
        return false;
    }
    const std::string copy(text); // strtod needs the terminating zero
    char* end = nullptr;
    // A successful conversion does not reset errno, so an old ERANGE would be taken for this
    // one's.
    errno = 0;
    const T parsed = convert(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) {
        return false;
    }
    // Out of range: infinity from finite digits, or nothing left of a number too small; a subnormal is
    // still a value.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
        return false;
    }
    value = parsed;
    return true;
}

template <class T> bool ParseInteger(std::string_view text, T& value) noexcept {
    T parsed{};
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

char* FormatNumber(char* first, char* last, double value) noexcept {
    return Format(first, last, value);
}

char* FormatNumber(char* first, char* last, float value) noexcept {
    return Format(first, last, value);
}

bool ParseNumber(std::string_view text, double& value) noexcept {
    try {
        return ParseFloating(text, value, [](const char* s, char** end) { return std::strtod(s, end); });
    } catch (...) {
        return false; // no memory for the copy
    }
}

bool ParseNumber(std::string_view text, float& value) noexcept {
    try {
        // strtof judges the range of a float: "1e39" is refused here but is a valid double.
        return ParseFloating(text, value, [](const char* s, char** end) { return std::strtof(s, end); });
    } catch (...) {
        return false;
    }
}

bool ParseNumber(std::string_view text, int& value) noexcept {
    return ParseInteger(text, value);
}

bool ParseNumber(std::string_view text, unsigned& value) noexcept {
    return ParseInteger(text, value);
}

} // namespace Platform
