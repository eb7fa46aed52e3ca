/*
 * Parses and writes JSON through the nlohmann library and words its failures for people. ParseJson
 * has JsonDepthExceededAt scan the text before the parser sees it, and turns the library's
 * exceptions into text. FirstDuplicateKey runs a parse of its own, since a finished document no
 * longer shows that a name was repeated.
 */
#include "platform/Json.h"

#include <set>
#include <vector>

namespace Platform {

std::size_t JsonDepthExceededAt(std::string_view text, int limit) noexcept {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that an escaped quote does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, "[[[" reaches depth 3 at index 2 and gives 3; counting from one leaves
            // 0 free to mean no excess.
            if (++depth > limit) {
                return i + 1;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets stop at zero; whether brackets match is left to the parser.
            --depth;
        }
    }
    return 0;
}

std::optional<Json> ParseJson(std::string_view text, std::string& error) {
    if (const auto at = JsonDepthExceededAt(text); at != 0) {
        error =
            "byte " + std::to_string(at) + ": nested deeper than " + std::to_string(MaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Parse errors and numbers out of range ("number overflow parsing '1e999999'") alike. The library's
        // texts start with an internal tag such as "[json.exception.parse_error.101] ".
        std::string what = e.what();
        if (auto tag = what.find("] "); what.rfind("[json.exception", 0) == 0 && tag != std::string::npos) {
            what.erase(0, tag + 2);
        }
        if (what.rfind("parse error ", 0) == 0) {
            what.erase(0, 12);
        }
        if (what.rfind("at ", 0) == 0) {
            what.erase(0, 3);
        }
        error = what;
        return std::nullopt;
    }
}

std::string FirstDuplicateKey(std::string_view text) {
    std::vector<std::set<std::string>> open; // the names met in each object being read
    std::string found;
    // One set of names per open object: in {"a":1,"b":{"a":2},"a":3} the inner "a" is no repeat,
    // the last one is. Once a name is found, later keys are ignored.
    auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            open.pop_back();
        } else if (event == Json::parse_event_t::key && found.empty() && !open.empty() &&
                   !open.back().insert(parsed.get<std::string>()).second) {
            found = parsed.get<std::string>();
        }
        return true;
    };
    try {
        const Json whole = Json::parse(text.begin(), text.end(), watch);
    } catch (const Json::exception&) {
        // Not valid JSON: ParseJson says why.
    }
    return found;
}

std::string DumpCompact(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string_view JsonKindName(const Json& json) {
    switch (json.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    // Decided by how the number was stored: 1.0 parses to "a number", 1 to "an integer".
    case Json::value_t::number_float:
        return "a number";
    default:
        return "an unknown value";
    }
}

} // namespace Platform
