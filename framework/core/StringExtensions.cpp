/*
 * Implements the step-by-step splitting iterator, a single replacement and first-letter
 * capitalisation. Splitting and replacing work on plain chars, while capitalisation decodes one
 * UTF-8 code point, maps it and encodes it again.
 */
#include "framework/core/StringExtensions.h"

namespace Tarvo {

// Produces one piece per call. For "a,b" split at ",", the first call yields "a" and remembers
// index 1 as pending, the second yields "," and moves the start to 2, the third yields "b", and
// the fourth sets the done flag.
void StringExtensions::SplitAndKeepSequence::Iterator::Advance() {
    if (_done) {
        return;
    }
    const std::string& text = _sequence->_text;
    if (_pendingDelimiter != std::string::npos) {
        _current.assign(1, text[_pendingDelimiter]);
        _start = _pendingDelimiter + 1;
        _pendingDelimiter = std::string::npos;
        return;
    }
    // With no delimiters the whole text comes out as one piece.
    const std::size_t p =
        _sequence->_delims.empty() ? std::string::npos : text.find_first_of(_sequence->_delims, _start);
    if (p == std::string::npos) {
        if (_start < text.size()) {
            _current.assign(text, _start);
            _start = text.size();
            return;
        }
        // Makes the iterator equal to end(), since the comparison ignores positions once both
        // sides are done.
        _done = true;
        _current.clear();
        return;
    }
    if (p > _start) {
        _current.assign(text, _start, p - _start);
        _pendingDelimiter = p;
        return;
    }
    // The delimiter sits right at the start position, so no empty piece precedes it: ",," yields
    // "," twice.
    _current.assign(1, text[p]);
    _start = p + 1;
}

std::string StringExtensions::ReplaceFirst(std::string_view text, std::string_view search,
                                           std::string_view replace) {
    std::string result(text);
    // An empty search text is found at 0, so the replacement is then put in front.
    const std::size_t at = result.find(search);
    if (at == std::string::npos) {
        return result;
    }
    result.replace(at, search.size(), replace);
    return result;
}

StringExtensions::SplitAndKeepSequence StringExtensions::SplitAndKeep(std::string_view s,
                                                                      std::string_view delims) {
    return SplitAndKeepSequence(std::string(s), std::string(delims));
}

namespace {

// Decodes one UTF-8 code point at the start of s; 0 bytes when it is not a well-formed two-byte sequence or
// an ASCII byte.
std::size_t DecodeFirst(std::string_view s, char32_t& codePoint) {
    // Needs a non-empty s; ToFirstUpper returns early for an empty one.
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    }
    if ((b0 & 0xE0) == 0xC0 && s.size() >= 2 && (static_cast<unsigned char>(s[1]) & 0xC0) == 0x80) {
        // Joins five bits of the lead byte with six of the next: C3 A9 gives 0xC0 | 0x29 = 0xE9,
        // whose upper case is 0xC9.
        codePoint = (static_cast<char32_t>(b0 & 0x1F) << 6) | (static_cast<unsigned char>(s[1]) & 0x3F);
        return 2;
    }
    return 0;
}

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    // 0xF7 is the division sign. 0xFF is left out because its capital lies outside this block.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) { // Latin-1 letters
        return c - 0x20;
    }
    // 0x3C2 is the final sigma; subtracting 0x20 would give an unassigned code point.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) { // Greek
        return c - 0x20;
    }
    if (c >= 0x430 && c <= 0x44F) { // Cyrillic
        return c - 0x20;
    }
    // These capitals are at 0x400 to 0x40F, hence the larger distance.
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        // Two bytes suffice: DecodeFirst yields at most 0x7FF and UpperOf never raises a value.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::string StringExtensions::ToFirstUpper(std::string_view s) {
    if (s.empty()) {
        return {};
    }
    char32_t first = 0;
    const std::size_t length = DecodeFirst(s, first);
    // Longer sequences and malformed starts are returned unchanged.
    if (length == 0) {
        return std::string(s);
    }
    std::string result;
    result.reserve(s.size());
    AppendUtf8(result, UpperOf(first));
    result.append(s.substr(length));
    return result;
}

} // namespace Tarvo
