#pragma once
// The analytics SDK as the game sees it: initialise once, then custom (design) events with fields and
// progression events. The back end is chosen per platform; the desktop one appends one JSON line per event,
// with a timestamp, to analytics.jsonl in the data folder.

#include "platform/sdk/JsonLineWriter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

// A field's value; monostate is a missing value.
using AnalyticsValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string>;

struct AnalyticsField {
    std::string key;
    AnalyticsValue value;
};

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

[[nodiscard]] std::string_view ToString(ProgressionStatus status) noexcept;

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    virtual void Initialize() = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // mergeFields: whether the SDK adds its own global fields to the event's.
    virtual void DesignEvent(std::string_view eventId, std::span<const AnalyticsField> fields,
                             bool mergeFields) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view progression01) = 0;
};

// Writes every event as one JSON object on its own line, flushed at once so that a crash loses nothing.
class DesktopAnalyticsSdk final : public IAnalyticsSdk {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";

    explicit DesktopAnalyticsSdk(std::filesystem::path folder);
    void Initialize() override;
    [[nodiscard]] bool IsInitialized() const override { return _initialized; }
    void DesignEvent(std::string_view eventId, std::span<const AnalyticsField> fields,
                     bool mergeFields) override;
    void ProgressionEvent(ProgressionStatus status, std::string_view progression01) override;
    [[nodiscard]] const std::filesystem::path& FilePath() const noexcept { return _file; }

private:
    bool CanSend(std::string_view what, std::string_view name);
    // Every line begins with its time and its type.
    void BeginLine(std::string_view type);
    // Writes the line in _line to the file.
    void Append();
    // An error line for a failed write, unless the last write failed too.
    void ReportFailure(const std::string& what, int error);

    std::filesystem::path _file;
    bool _initialized = false;
    // Set once the name turned out to be taken by a link or something else than a file.
    bool _refused = false;
    // Set while writes fail (a full disk, a read-only folder), so that a failure is reported once.
    bool _failing = false;
    // Kept from event to event, so that an event allocates nothing.
    JsonLineWriter _line;
};

// The process's SDK. Before a back end is set, the first use makes the platform's own: on a desktop the
// file writer in the current application's data folder.
class AnalyticsSdk {
public:
    static void SetBackend(std::unique_ptr<IAnalyticsSdk> backend);
    [[nodiscard]] static IAnalyticsSdk& Backend();

    static void Initialize() { Backend().Initialize(); }
    [[nodiscard]] static bool IsInitialized() { return Backend().IsInitialized(); }
    static void NewDesignEvent(std::string_view eventId, std::span<const AnalyticsField> fields,
                               bool mergeFields = false) {
        Backend().DesignEvent(eventId, fields, mergeFields);
    }
    static void NewProgressionEvent(ProgressionStatus status, std::string_view progression01) {
        Backend().ProgressionEvent(status, progression01);
    }
};

} // namespace Platform
