#pragma once
// A logger with four level switches. Writers test a switch before building a line; the writing operations
// themselves never filter.

#include "framework/core/LogType.h"

#include <exception>
#include <string_view>

namespace Tarvo {

class ILogger {
public:
    virtual ~ILogger() = default;

    [[nodiscard]] virtual bool IsDebugAllowed() const = 0;
    [[nodiscard]] virtual bool IsInfoAllowed() const = 0;
    [[nodiscard]] virtual bool IsWarningAllowed() const = 0;
    [[nodiscard]] virtual bool IsErrorAllowed() const = 0;

    virtual void Debug(std::string_view message) = 0;
    virtual void Info(std::string_view message) = 0;
    virtual void Warning(std::string_view message) = 0;
    virtual void Error(std::string_view message) = 0;
    virtual void Error(const std::exception& exception) = 0;

    virtual void SetAllowed(LogType allowed) = 0;
};

} // namespace Tarvo
