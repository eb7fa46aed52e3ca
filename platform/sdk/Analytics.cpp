#include "platform/sdk/Analytics.h"

#include "platform/Console.h"
#include "platform/Device.h"
#include "platform/Statics.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace Platform {

namespace {

std::string Timestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char result[48];
    std::snprintf(result, sizeof result, "%s.%03dZ", text, static_cast<int>(millis));
    return result;
}

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else {
                return v;
            }
        },
        value);
}

std::unique_ptr<IAnalyticsSdk>& Current() {
    static std::unique_ptr<IAnalyticsSdk> backend;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Statics::OnReset([] {
            backend.reset();
            registered = false;
        });
    }
    return backend;
}

} // namespace

std::string_view ToString(ProgressionStatus status) noexcept {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    case ProgressionStatus::Undefined:
        break;
    }
    return "Undefined";
}

DesktopAnalyticsSdk::DesktopAnalyticsSdk(std::filesystem::path folder)
    : _file(std::move(folder) / std::string(FileName)) {}

void DesktopAnalyticsSdk::Initialize() {
    if (_initialized) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(_file.parent_path(), error);
    _initialized = true;
    nlohmann::ordered_json line{{"time", Timestamp()}, {"type", "initialize"}};
    Append(line.dump());
}

bool DesktopAnalyticsSdk::CanSend(std::string_view what) {
    if (_initialized) {
        return true;
    }
    Console::Warning(std::string("Analytics SDK is not initialized, the ") + std::string(what) +
                     " is dropped");
    return false;
}

void DesktopAnalyticsSdk::DesignEvent(std::string_view eventId, std::span<const AnalyticsField> fields,
                                      bool mergeFields) {
    if (!CanSend("design event " + std::string(eventId))) {
        return;
    }
    nlohmann::ordered_json custom = nlohmann::ordered_json::object();
    for (const AnalyticsField& field : fields) {
        custom[field.key] = ToJson(field.value);
    }
    nlohmann::ordered_json line{{"time", Timestamp()},
                                {"type", "design"},
                                {"eventId", std::string(eventId)},
                                {"mergeFields", mergeFields},
                                {"fields", std::move(custom)}};
    // Replace, not throw, on text that is not UTF-8: the event is still worth keeping.
    Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void DesktopAnalyticsSdk::ProgressionEvent(ProgressionStatus status, std::string_view progression01) {
    if (!CanSend("progression event " + std::string(progression01))) {
        return;
    }
    nlohmann::ordered_json line{{"time", Timestamp()},
                                {"type", "progression"},
                                {"status", std::string(ToString(status))},
                                {"progression01", std::string(progression01)}};
    Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void DesktopAnalyticsSdk::Append(const std::string& line) {
    std::FILE* file = std::fopen(_file.c_str(), "ab");
    if (file == nullptr) {
        Console::Error("Analytics SDK: cannot open " + _file.string() + " for writing");
        return;
    }
    bool written =
        std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        Console::Error("Analytics SDK: cannot write to " + _file.string());
    }
}

void AnalyticsSdk::SetBackend(std::unique_ptr<IAnalyticsSdk> backend) {
    Current() = std::move(backend);
}

IAnalyticsSdk& AnalyticsSdk::Backend() {
    auto& backend = Current();
    if (!backend) {
        backend = std::make_unique<DesktopAnalyticsSdk>(Device::DataFolder());
    }
    return *backend;
}

} // namespace Platform
