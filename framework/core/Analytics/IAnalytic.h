#pragma once
// An analytics provider: receives every event meant for it by name.

#include <string_view>

namespace Tarvo {

class AnalyticsEvent;

class IAnalytic {
public:
    virtual ~IAnalytic() = default;
    // Matched against an event's provider list.
    [[nodiscard]] virtual std::string_view Name() const = 0;
    virtual void LogEvent(AnalyticsEvent& e) = 0;
};

} // namespace Tarvo
