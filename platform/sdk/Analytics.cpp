/*
 * Turns analytics events into JSON lines and appends them to a file, opening and closing it for
 * each line. Each event is built in the shared _line: BeginLine starts the object, the event
 * method adds its own members and closes it, and Append writes it out. Events sent before
 * Initialize are dropped with a warning. Write failures go to the console and do not reach the
 * caller as a result. AnalyticsSdk hands out one replaceable back end, made at first use if none
 * was set.
 */
#include "platform/sdk/Analytics.h"

#include "platform/Console.h"
#include "platform/DataFiles.h"
#include "platform/Device.h"
#include "platform/Statics.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace Platform {

namespace {

// 2026-01-02T03:04:05.678Z, UTC.
void AppendTimestamp(JsonLineWriter& line) {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // The part within the second, which strftime cannot print: 1767323045678 ms since the epoch
    // leaves 678. The %03d below pads, so that 7 becomes .007.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char result[48];
    // snprintf returns a negative number on failure; the clamp below then gives an empty string
    // instead of a huge length.
    const int length = std::snprintf(result, sizeof result, "%s.%03dZ", text, static_cast<int>(millis));
    line.String(std::string_view(result, static_cast<std::size_t>(std::max(0, length))));
}

// The variant's type is matched exactly at compile time. The last branch takes both integer
// widths, the 32-bit one widened without loss.
void AppendValue(JsonLineWriter& line, const AnalyticsValue& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                line.Null();
            } else if constexpr (std::is_same_v<V, bool>) {
                line.Bool(v);
            } else if constexpr (std::is_same_v<V, double>) {
                line.Double(v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                line.String(v);
            } else {
                line.Integer(v);
            }
        },
        value);
}

std::unique_ptr<IAnalyticsSdk>& Current() {
    static ProcessWide<std::unique_ptr<IAnalyticsSdk>> backend;
    return backend.Get();
}

} // namespace

std::string_view ToString(ProgressionStatus status) noexcept {
    // With no default label, a compiler can warn when a new status is not handled; a value outside
    // the enumeration falls through to "Undefined".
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
    // A failure is not reported here. If the folder is missing, opening the file in Append fails
    // and reports it.
    std::filesystem::create_directories(_file.parent_path(), error);
    _initialized = true;
    BeginLine("initialize");
    _line.EndObject();
    Append();
}

// Both event methods ask this first, so that a dropped event leaves _line and the file untouched.
bool DesktopAnalyticsSdk::CanSend(std::string_view what, std::string_view name) {
    if (_initialized) {
        return true;
    }
    Console::Warning("Analytics SDK is not initialized, the " + std::string(what) + " " + std::string(name) +
                     " is dropped");
    return false;
}

void DesktopAnalyticsSdk::BeginLine(std::string_view type) {
    // Discards the previous line, even one left half built by an exception. The object opened next
    // stays open, and the caller must end it before Append.
    _line.Clear();
    _line.BeginObject();
    _line.Key("time");
    AppendTimestamp(_line);
    _line.Key("type");
    _line.String(type);
}

void DesktopAnalyticsSdk::DesignEvent(std::string_view eventId, std::span<const AnalyticsField> fields,
                                      bool mergeFields) {
    if (!CanSend("design event", eventId)) {
        return;
    }
    BeginLine("design");
    _line.Key("eventId");
    _line.String(eventId);
    _line.Key("mergeFields");
    _line.Bool(mergeFields);
    _line.Key("fields");
    _line.BeginObject();
    // A key given twice keeps its first place and takes its last value, as in a JSON object built in order.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& key = fields[i].key;
        bool seen = false;
        // Looks back for the same key. For a=1, b=2, a=3 the third field is skipped here, as the
        // first has already been written with the value 3.
        for (std::size_t j = 0; j < i && !seen; ++j) {
            seen = fields[j].key == key;
        }
        if (seen) {
            continue;
        }
        const AnalyticsValue* value = &fields[i].value;
        // Runs to the end without stopping at a match, so the last value wins: the example gives
        // {"a":3,"b":2}.
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            if (fields[j].key == key) {
                value = &fields[j].value;
            }
        }
        _line.Key(key);
        AppendValue(_line, *value);
    }
    // The first call closes the fields, the second the event itself.
    _line.EndObject();
    _line.EndObject();
    Append();
}

void DesktopAnalyticsSdk::ProgressionEvent(ProgressionStatus status, std::string_view progression01) {
    if (!CanSend("progression event", progression01)) {
        return;
    }
    BeginLine("progression");
    _line.Key("status");
    _line.String(ToString(status));
    _line.Key("progression01");
    _line.String(progression01);
    _line.EndObject();
    Append();
}

// One write of the whole line, newline included, straight to the system: nothing is left in a buffer of
// this process when it crashes, and a line is never split by another writer's.
void DesktopAnalyticsSdk::Append() {
    // The newline joins the text before the write, so that line and line end go out together.
    _line.Append('\n');
    const std::string& text = _line.Text();
    if (_refused) {
        return;
    }
    const int file = DataFiles::OpenForAppend(_file, 0666);
    if (file < 0) {
        // Something planted under the file's name is reported once and never written through.
        if (errno == ELOOP || errno == EINVAL) {
            _refused = true;
            Console::Error("Analytics SDK: " + _file.string() +
                           (errno == ELOOP ? " is a symbolic link to '" + DataFiles::LinkTarget(_file) + "'"
                                           : std::string(" is not a regular file")) +
                           ", which is not written to; the events of this run are not kept");
            return;
        }
        // Saved at once, because building the message may make calls that change errno.
        const int error = errno;
        ReportFailure("cannot open " + _file.string() + " for writing", error);
        return;
    }
    std::size_t written = 0;
    int error = 0;
    // The system may take only part of the text: if 60 of 100 bytes went out, the next round
    // offers the remaining 40. An interrupted call is simply repeated.
    while (written < text.size()) {
        const ssize_t result = ::write(file, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            error = result < 0 ? errno : ENOSPC; // a regular file that takes nothing more is full
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    // Closing can bring up a write error that the system held back. An earlier error is kept,
    // since it is nearer to the cause.
    if (::close(file) != 0 && error == 0) {
        error = errno;
    }
    if (written < text.size() || error != 0) {
        ReportFailure("cannot write to " + _file.string(), error);
        return;
    }
    // Only a line that was written and closed without error gets here, which lets the next failure
    // be reported again.
    _failing = false;
}

void DesktopAnalyticsSdk::ReportFailure(const std::string& what, int error) {
    // A full disk fails every event: the first failure is reported, the next after a line got through.
    if (_failing) {
        return;
    }
    _failing = true;
    Console::Error("Analytics SDK: " + what + " (" + std::system_category().message(error) +
                   "); the events are not kept until it can be written again");
}

void AnalyticsSdk::SetBackend(std::unique_ptr<IAnalyticsSdk> backend) {
    // The previous back end is destroyed here, so a reference taken from Backend must not be used
    // afterwards. Passing null makes the next use create the desktop one.
    Current() = std::move(backend);
}

IAnalyticsSdk& AnalyticsSdk::Backend() {
    auto& backend = Current();
    if (!backend) {
        // The data folder is asked for only at this point; the back end keeps the resulting path
        // for its lifetime.
        backend = std::make_unique<DesktopAnalyticsSdk>(Device::DataFolder());
    }
    return *backend;
}

} // namespace Platform
