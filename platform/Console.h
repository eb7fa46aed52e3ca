#pragma once
// The log console: ordinary lines go to standard output, warnings, errors and exceptions to standard error.
// Tests and tools add sinks to see the lines as they are written.
//
// Lines carry texts from outside the program (a stored language name, a path, the part of a file that a
// parser complains about). Each line is written as one line: its line breaks and other control characters,
// and bytes that are not UTF-8, are escaped (\n, \r, \t, \u0085, \x1b), so that no such text can forge a
// line of its own or send a terminal escape sequences. Sinks see the line as it is written.

#include "platform/Delegate.h"

#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Platform {

enum class LogLevel { Log, Warning, Error, Exception };

class Console {
public:
    using Sink = Delegate<void(LogLevel, std::string_view)>;

    static void Log(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    // The exception's type and message, without any prefix.
    static void Exception(const std::exception& exception);
    static void Exception(std::exception_ptr exception);
    static void Write(LogLevel level, std::string_view line);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Lines still reach the sinks, but not the process's output (quiet tests and benchmarks).
    static void SetEcho(bool echo);
};

// The text with its control characters and bytes that are not UTF-8 escaped, as Console writes a line.
[[nodiscard]] std::string EscapeForLog(std::string_view text);

// The class name of a value's dynamic type, without namespaces or template arguments.
std::string SimpleTypeName(const std::type_info& type);
// The same from a compiler type name (std::type_index::name()).
std::string SimpleTypeName(const char* mangledName);
template <class T> std::string SimpleTypeName() {
    return SimpleTypeName(typeid(T));
}
// A type's name as it reads in the code, template arguments included, without namespaces and without the
// standard library's default arguments: "Signal<string const&, vector<int>>".
std::string ReadableTypeName(const std::type_info& type);

} // namespace Platform
