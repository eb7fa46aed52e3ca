/*
 * Builds JSON text piece by piece in one string. Key places the commas, using a flag for each open
 * object that tells whether it already has a member. The value methods only append, so the caller
 * must call Key before each value or nested object. Text is checked as UTF-8 on the way in, and
 * malformed bytes are replaced, so a bad string cannot spoil the line.
 */
#include "platform/sdk/JsonLineWriter.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace Platform {

namespace {

// U+FFFD, the Unicode replacement character, in UTF-8.
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

void AppendAscii(std::string& out, char c) {
    switch (c) {
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    default:
        break;
    }
    if (static_cast<unsigned char>(c) <= 0x1F) {
        constexpr const char* hex = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(c);
        out += "\\u00";
        out.push_back(hex[byte >> 4]);
        out.push_back(hex[byte & 0xF]);
        return;
    }
    out.push_back(c);
}

// How many continuation bytes a lead byte wants, and the allowed range of the first of them (well-formed
// UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF). 0: not a lead byte.
struct Lead {
    int continuations;
    unsigned char low;
    unsigned char high;
};

Lead LeadOf(unsigned char b) noexcept {
    if (b >= 0xC2 && b <= 0xDF) {
        return {1, 0x80, 0xBF};
    }
    if (b == 0xE0) {
        return {2, 0xA0, 0xBF};
    }
    // Must be tested before the wider E1 to EF range, which contains it. The upper limit 0x9F
    // shuts out the surrogates.
    if (b == 0xED) {
        return {2, 0x80, 0x9F};
    }
    if (b >= 0xE1 && b <= 0xEF) {
        return {2, 0x80, 0xBF};
    }
    if (b == 0xF0) {
        return {3, 0x90, 0xBF};
    }
    if (b >= 0xF1 && b <= 0xF3) {
        return {3, 0x80, 0xBF};
    }
    if (b == 0xF4) {
        return {3, 0x80, 0x8F};
    }
    // Stray continuation bytes, C0 and C1, which could only begin overlong forms, and anything
    // from F5 up.
    return {0, 0, 0};
}

} // namespace

void JsonLineWriter::AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            AppendAscii(out, text[i]);
            ++i;
            continue;
        }
        const Lead lead = LeadOf(b);
        if (lead.continuations == 0) {
            out += Replacement;
            ++i;
            continue;
        }
        // A sequence cut short by a bad byte becomes one replacement, and that byte starts afresh; one cut
        // short by the end of the text becomes one replacement.
        std::size_t length = 1;
        bool bad = false;
        // E2 82 AC passes and leaves length at 3. E2 82 41 stops at length 2: one replacement is
        // written and 41 is read next as the letter A. Length is at least 1, so the outer loop
        // moves on.
        for (; length <= static_cast<std::size_t>(lead.continuations); ++length) {
            if (i + length >= n) {
                bad = true;
                break;
            }
            const auto c = static_cast<unsigned char>(text[i + length]);
            const unsigned char low = length == 1 ? lead.low : 0x80;
            const unsigned char high = length == 1 ? lead.high : 0xBF;
            if (c < low || c > high) {
                bad = true;
                break;
            }
        }
        if (bad) {
            out += Replacement;
            i += length;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    out.push_back('"');
}

void JsonLineWriter::Clear() noexcept {
    _text.clear();
    // Also makes the writer usable again after an exception left objects open.
    _depth = 0;
}

void JsonLineWriter::BeginObject() {
    // Checked before anything is written, so that the index below stays under MaxDepth.
    if (_depth == MaxDepth) {
        throw std::length_error("JsonLineWriter: objects nested deeper than " + std::to_string(MaxDepth));
    }
    _text.push_back('{');
    // Clears what an earlier object at the same depth left, or the first key would get a comma.
    _hasMember[static_cast<std::size_t>(_depth++)] = false;
}

void JsonLineWriter::EndObject() {
    if (_depth == 0) {
        throw std::logic_error("JsonLineWriter: EndObject without an open object");
    }
    // The enclosing object's flag is still set, so its next key gets a comma, as after the inner
    // brace in {"a":{"b":1},"c":2}.
    --_depth;
    _text.push_back('}');
}

void JsonLineWriter::Key(std::string_view key) {
    if (_depth == 0) {
        throw std::logic_error("JsonLineWriter: a key outside an object");
    }
    // _depth counts the open objects, so the innermost one has its flag at _depth - 1.
    bool& hasMember = _hasMember[static_cast<std::size_t>(_depth - 1)];
    if (hasMember) {
        _text.push_back(',');
    }
    hasMember = true;
    AppendQuoted(_text, key);
    _text.push_back(':');
}

void JsonLineWriter::String(std::string_view value) {
    AppendQuoted(_text, value);
}

void JsonLineWriter::Bool(bool value) {
    _text += value ? "true" : "false";
}

void JsonLineWriter::Integer(std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    _text.append(digits.data(), result.ptr);
}

void JsonLineWriter::Double(double value) {
    // JSON has no form for NaN or infinity, and the conversion below needs a finite number.
    if (!std::isfinite(value)) {
        _text += "null";
        return;
    }
    // The library's own shortest form (1.0, 0.5, 1e+20), so that numbers read back as they were written.
    std::array<char, 64> digits{};
    char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    _text.append(digits.data(), end);
}

void JsonLineWriter::Null() {
    _text += "null";
}

} // namespace Platform
