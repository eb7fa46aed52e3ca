#pragma once
// The default logger: writes "Owner|message" lines to the platform console.

#include "framework/core/ILogger.h"

#include <string>

namespace Tarvo {

class EngineLogger final : public ILogger {
public:
    EngineLogger(std::string environment, LogType allowed);

    [[nodiscard]] bool IsDebugAllowed() const override { return _isDebugAllowed; }
    [[nodiscard]] bool IsInfoAllowed() const override { return _isInfoAllowed; }
    [[nodiscard]] bool IsWarningAllowed() const override { return _isWarningAllowed; }
    [[nodiscard]] bool IsErrorAllowed() const override { return _isErrorAllowed; }

    void Debug(std::string_view message) override;
    void Info(std::string_view message) override;
    void Warning(std::string_view message) override;
    void Error(std::string_view message) override;
    // The exception goes to the console's exception output as it is, without the owner's prefix.
    void Error(const std::exception& exception) override;

    void SetAllowed(LogType allowed) override;

    [[nodiscard]] const std::string& Environment() const noexcept { return _environment; }

private:
    [[nodiscard]] std::string Line(std::string_view message) const;

    std::string _environment;
    bool _isDebugAllowed = false;
    bool _isInfoAllowed = false;
    bool _isWarningAllowed = false;
    bool _isErrorAllowed = false;
};

} // namespace Tarvo
