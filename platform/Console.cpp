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

ConsoleState& State() {
    static ConsoleState state;
    return state;
}

} // namespace

void Console::Write(LogLevel level, std::string_view line) {
    auto& state = State();
    if (state.echo) {
        std::FILE* out = level == LogLevel::Log ? stdout : stderr;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        if (level != LogLevel::Log) {
            std::fflush(out);
        }
    }
    if (!state.sinks.empty()) {
        // A sink may remove itself while it runs.
        auto sinks = state.sinks;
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
    Write(LogLevel::Exception, SimpleTypeName(typeid(exception)) + ": " + exception.what());
}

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
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangledName;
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
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    ReplaceAll(name, "(anonymous namespace)::", "");
    // Every qualifier: an identifier directly followed by "::".
    std::string plain;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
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
    ReplaceAll(plain, "basic_string<char, char_traits<char>, allocator<char> >", "string");
    for (std::size_t at = plain.find(", allocator<"); at != std::string::npos;
         at = plain.find(", allocator<")) {
        const std::size_t close = ClosingAngle(plain, at + 11);
        if (close == std::string::npos) {
            break;
        }
        plain.erase(at, close + 1 - at);
    }
    ReplaceAll(plain, " >", ">");
    return plain;
}

} // namespace Platform
