/*
 * Writes an event to the log as one line. LogEvent walks the fields in stored order, AppendValue
 * turns each value into text according to its type, and the full event name goes in front.
 */
#include "framework/core/Analytics/MockAnalytics.h"

#include "framework/core/Analytics/Analytics.h"
#include "framework/core/Analytics/AnalyticsEvent.h"
#include "framework/core/Logger.h"
#include "platform/NumberText.h"

#include <charconv>

namespace Tarvo {

namespace {

void AppendValue(std::string& out, const Platform::AnalyticsValue& value) {
    std::visit(
        [&out](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, std::string>) {
                out += v;
            } else if constexpr (std::is_floating_point_v<V>) {
                char number[32];
                out.append(number, Platform::FormatNumber(number, number + sizeof number, v));
            } else {
                char number[32];
                auto [end, error] = std::to_chars(number, number + sizeof number, v);
                // On a conversion error the end falls back to the start of the buffer, so nothing
                // is appended. A 64-bit integer needs at most 20 characters and fits.
                out.append(number, error == std::errc{} ? end : number);
            }
        },
        value);
}

} // namespace

void MockAnalytics::LogEvent(AnalyticsEvent& e) {
    for (const Platform::AnalyticsField& field : e.EventData()) {
        _builder += field.key;
        _builder += '=';
        AppendValue(_builder, field.value);
        _builder += ';';
    }
    Logger<Analytics>::Info("Event: " + e.GetFullEventName() + "; Values: " + _builder);
    // Emptied for the next event; otherwise its line would begin with this one's values.
    _builder.clear();
}

} // namespace Tarvo
