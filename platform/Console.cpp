/*
 * Each log call ends in Write, which escapes unprintable bytes, echoes the line to a standard
 * stream and hands the same escaped line to the sinks. The echo flag and the sinks live in one
 * state shared by the whole process. The rest turns compiler type names into short ones, which the
 * exception log uses as a prefix.
 */
#include "platform/Console.h"

#include <cctype>
#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Platform {

namespace {

struct SinkEntry {
    int id;
    Console::Sink sink;
};

struct ConsoleState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool echo = true;
};

// Built at the first call, so logging also works from the constructors of other static objects.
ConsoleState& State() {
    static ConsoleState state;
    return state;
}

// The length of the well-formed UTF-8 sequence of a printable character at i, or 0 (a control character,
// C1 controls included, or a byte that starts no well-formed sequence).
std::size_t PrintableAt(std::string_view text, std::size_t i) noexcept {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
        return b >= 0x20 && b != 0x7F ? 1 : 0;
    }
    std::size_t length = 0;
    // These bounds apply to the second byte only; later bytes may be anything from 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        // U+0080 to U+009F are the C1 controls.
        low = b == 0xC2 ? 0xA0 : 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form.
        low = b == 0xE0 ? 0xA0 : 0x80;
        // After 0xED a second byte above 0x9F would encode a surrogate, U+D800 to U+DFFF.
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would be overlong, and after 0xF4 one above 0x8F
        // would pass U+10FFFF.
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed, and the check keeps the loop below
    // within the view.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

bool NeedsEscape(std::string_view text) noexcept {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = PrintableAt(text, i);
        if (length == 0) {
            return true;
        }
        // Steps over the whole sequence, since a continuation byte looked at alone would count as
        // malformed.
        i += length;
    }
    return false;
}

} // namespace

std::string EscapeForLog(std::string_view text) {
    constexpr const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = PrintableAt(text, i); length != 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // A C1 control, written as the code point it encodes.
            const auto c = static_cast<unsigned char>(text[i + 1]);
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
            i += 2;
            continue;
        } else {
            // Just one byte is consumed, so the scan resumes at the next one and a valid character
            // after a stray byte survives.
            out += "\\x";
            out.push_back(hex[b >> 4]);
            out.push_back(hex[b & 0xF]);
        }
        ++i;
    }
    return out;
}

void Console::Write(LogLevel level, std::string_view text) {
    // Most lines need no escape; only the others are copied.
    std::string escaped;
    // The view refers either to the caller's text or to escaped, which is declared outside the
    // branch so that it lives until the sinks have run.
    std::string_view line = text;
    if (NeedsEscape(text)) {
        escaped = EscapeForLog(text);
        line = escaped;
    }
    auto& state = State();
    if (state.echo) {
        std::FILE* out = level == LogLevel::Log ? stdout : stderr;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        // Ordinary lines stay in the stream's buffer; warnings and worse are pushed out at once,
        // so they are not lost if the process dies.
        if (level != LogLevel::Log) {
            std::fflush(out);
        }
    }
    if (!state.sinks.empty()) {
        // A sink may remove itself while it runs.
        auto sinks = state.sinks;
        // Changes to the list take effect from the next line: a sink removed by an earlier one
        // during this pass still gets the current line, and one added now does not.
        for (auto& entry : sinks) {
            entry.sink(level, line);
        }
    }
}

void Console::Log(std::string_view line) {
    Write(LogLevel::Log, line);
}
void Console::Warning(std::string_view line) {
    Write(LogLevel::Warning, line);
}
void Console::Error(std::string_view line) {
    Write(LogLevel::Error, line);
}

void Console::Exception(const std::exception& exception) {
    // typeid sees the thrown object's dynamic type, so the prefix names the derived class and not
    // std::exception.
    Write(LogLevel::Exception, SimpleTypeName(typeid(exception)) + ": " + exception.what());
}

// The pointer must not be null, as rethrow_exception requires. Rethrowing is how the stored
// exception's type is recovered.
void Console::Exception(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        Exception(e);
    } catch (...) {
        Write(LogLevel::Exception, "unknown exception");
    }
}

int Console::AddSink(Sink sink) {
    auto& state = State();
    state.sinks.push_back({state.nextId, std::move(sink)});
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a newer sink.
    return state.nextId++;
}

void Console::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Console::SetEcho(bool echo) {
    State().echo = echo;
}

std::string SimpleTypeName(const std::type_info& type) {
    return SimpleTypeName(type.name());
}

std::string SimpleTypeName(const char* mangledName) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangledName;
    // Template arguments are cut first, otherwise the last "::" could lie inside them:
    // "A::B<C::D>" becomes "A::B" and then "B".
    auto angle = name.find('<');
    if (angle != std::string::npos) {
        name.erase(angle);
    }
    auto colon = name.rfind("::");
    if (colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

namespace {

// The end of the template argument list that starts at open ('<'), or npos.
std::size_t ClosingAngle(const std::string& name, std::size_t open) {
    // Counts nesting, so the '>' of an inner argument list does not end the outer one.
    int depth = 0;
    for (std::size_t i = open; i < name.size(); ++i) {
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>' && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on after the inserted text, so a replacement is never itself replaced.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

// Unlike SimpleTypeName, this keeps the template arguments and shortens the names within them.
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Removed up front because the loop below only drops identifiers, and this qualifier ends in a
    // parenthesis.
    ReplaceAll(name, "(anonymous namespace)::", "");
    // Every qualifier: an identifier directly followed by "::".
    std::string plain;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            // Everything since start was copied to plain character for character, so i - start is
            // the length of the qualifier to take back. "a::B<c::D>" ends as "B<D>".
            plain.erase(plain.size() - (i - start));
            start = i + 2;
            ++i;
            continue;
        }
        plain += c;
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
            start = i + 1;
        }
    }
    // The pattern has no qualifiers, so it matches only after the loop above, and it must run
    // before the allocators it contains are removed.
    ReplaceAll(plain, "basic_string<char, char_traits<char>, allocator<char> >", "string");
    for (std::size_t at = plain.find(", allocator<"); at != std::string::npos;
         at = plain.find(", allocator<")) {
        // The '<' is the last of the 12 characters searched for, at offset 11.
        const std::size_t close = ClosingAngle(plain, at + 11);
        if (close == std::string::npos) {
            break;
        }
        plain.erase(at, close + 1 - at);
    }
    // Closes the gap left by the removal: "vector<int, allocator<int> >" is by now "vector<int >"
    // and becomes "vector<int>".
    ReplaceAll(plain, " >", ">");
    return plain;
}

} // namespace Platform
