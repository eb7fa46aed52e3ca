#pragma once
// The JSON document type of the engine (member order kept, so that files read and written keep the order
// in which they were authored) and parsing with readable error texts.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

using Json = nlohmann::ordered_json;

// Documents nested deeper than this are refused before parsing: the readers and writers walk documents
// recursively, and a hostile file of a hundred thousand brackets must not exhaust the stack.
inline constexpr int MaxJsonDepth = 512;

// The 1-based byte offset at which the text opens a level deeper than limit (brackets inside strings do not
// count), or 0 when it stays within it.
[[nodiscard]] std::size_t JsonDepthExceededAt(std::string_view text, int limit = MaxJsonDepth) noexcept;

// The parsed document, or nothing with the parser's complaint in error ("line 3, column 7: syntax error
// while parsing ...", "byte 513: nested deeper than 512 levels").
[[nodiscard]] std::optional<Json> ParseJson(std::string_view text, std::string& error);

// The first member name that one object of a valid JSON text gives again (the parser keeps the last
// value), or empty.
[[nodiscard]] std::string FirstDuplicateKey(std::string_view text);

// Compact text: no white space between tokens; invalid UTF-8 in strings is replaced, never thrown.
[[nodiscard]] std::string DumpCompact(const Json& json);

// "a string", "an object", ... for messages.
[[nodiscard]] std::string_view JsonKindName(const Json& json);

} // namespace Platform
