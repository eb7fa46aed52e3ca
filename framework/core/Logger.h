#pragma once
// The logger of one writing class: Logger<AdsMediator>::Info("...") writes "AdsMediator|...". Each owner
// type has its own logger and switches; the default is an EngineLogger allowing Normal (no debug).

#include "framework/core/EngineLogger.h"
#include "framework/core/ILogger.h"
#include "platform/Console.h"
#include "platform/Statics.h"

#include <memory>

namespace Tarvo {

template <class T> class Logger {
public:
    Logger() = delete;

    [[nodiscard]] static ILogger& Instance() {
        auto& logger = Slot();
        if (!logger) {
            logger = std::make_shared<EngineLogger>(Platform::SimpleTypeName<T>(), LogType::Normal);
        }
        return *logger;
    }

    // Makes the given logger this owner's logger, replacing any earlier one.
    static void Bind(std::shared_ptr<ILogger> loggerProvider) { Slot() = std::move(loggerProvider); }

    [[nodiscard]] static bool IsDebugAllowed() { return Instance().IsDebugAllowed(); }
    [[nodiscard]] static bool IsInfoAllowed() { return Instance().IsInfoAllowed(); }
    [[nodiscard]] static bool IsWarningAllowed() { return Instance().IsWarningAllowed(); }
    [[nodiscard]] static bool IsErrorAllowed() { return Instance().IsErrorAllowed(); }

    static void Debug(std::string_view message) { Instance().Debug(message); }
    static void Info(std::string_view message) { Instance().Info(message); }
    static void Warning(std::string_view message) { Instance().Warning(message); }
    static void Error(std::string_view message) { Instance().Error(message); }
    static void Error(const std::exception& exception) { Instance().Error(exception); }
    static void SetAllowed(LogType allowed) { Instance().SetAllowed(allowed); }

private:
    static std::shared_ptr<ILogger>& Slot() {
        static Platform::ProcessWide<std::shared_ptr<ILogger>> logger;
        return logger.Get();
    }
};

} // namespace Tarvo
