#pragma once
// Writes one compact JSON value into a text that is kept from line to line, so that writing the same kind of
// line again allocates nothing. The output is the JSON library's own compact form, byte for byte: the same
// escapes, numbers printed as it prints them, and text that is not UTF-8 kept with U+FFFD in place of each
// bad sequence (as its "replace" handling does), so that lines written here and lines it wrote read alike.
//
//     writer.Clear();
//     writer.BeginObject();
//     writer.Key("type");
//     writer.String("design");
//     writer.EndObject(); // {"type":"design"}

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class JsonLineWriter {
public:
    static constexpr int MaxDepth = 8;

    JsonLineWriter() { _text.reserve(256); }

    // Starts a new value; the text keeps its room.
    void Clear() noexcept;
    [[nodiscard]] const std::string& Text() const noexcept { return _text; }
    // Appends a character after the value (a line's end).
    void Append(char c) { _text.push_back(c); }

    void BeginObject();
    void EndObject();
    void Key(std::string_view key);
    void String(std::string_view value);
    void Bool(bool value);
    void Integer(std::int64_t value);
    // Not finite: null, as the library writes it.
    void Double(double value);
    void Null();

    // The quoted, escaped form of the text.
    static void AppendQuoted(std::string& out, std::string_view text);

private:
    std::string _text;
    // Per open object: whether a member was written, so the next one needs a comma.
    std::array<bool, MaxDepth> _hasMember{};
    int _depth = 0;
};

} // namespace Platform
