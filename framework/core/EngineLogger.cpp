/*
 * Writes prefixed messages to the console's log, warning or error output. The allowed flags are
 * only kept for the Is...Allowed queries; the writing methods do not consult them, so a caller
 * that wants filtering has to ask first.
 */
#include "framework/core/EngineLogger.h"

#include "platform/Console.h"

namespace Tarvo {

EngineLogger::EngineLogger(std::string environment, LogType allowed) : _environment(std::move(environment)) {
    SetAllowed(allowed);
}

std::string EngineLogger::Line(std::string_view message) const {
    std::string line;
    // The extra 1 is for the separator: "Game" and "hi" make the seven characters "Game|hi".
    line.reserve(_environment.size() + 1 + message.size());
    line.append(_environment).append("|").append(message);
    return line;
}

void EngineLogger::Debug(std::string_view message) {
    Platform::Console::Log(Line(message));
}
void EngineLogger::Info(std::string_view message) {
    Platform::Console::Log(Line(message));
}
void EngineLogger::Warning(std::string_view message) {
    Platform::Console::Warning(Line(message));
}
void EngineLogger::Error(std::string_view message) {
    Platform::Console::Error(Line(message));
}
void EngineLogger::Error(const std::exception& exception) {
    Platform::Console::Exception(exception);
}

// Replaces all four flags, so a level missing from the argument is switched off.
void EngineLogger::SetAllowed(LogType allowed) {
    _isDebugAllowed = HasFlag(allowed, LogType::Debug);
    _isInfoAllowed = HasFlag(allowed, LogType::Info);
    _isWarningAllowed = HasFlag(allowed, LogType::Warning);
    _isErrorAllowed = HasFlag(allowed, LogType::Error);
}

} // namespace Tarvo
