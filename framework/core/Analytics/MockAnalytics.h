#pragma once
// A provider that writes every event to the log: "Event: game_Level_1_2_moves_out; Values: name=out;...".

#include "framework/core/Analytics/IAnalytic.h"

#include <string>

namespace Tarvo {

class MockAnalytics final : public IAnalytic {
public:
    [[nodiscard]] std::string_view Name() const override { return "MockAnalytics"; }
    void LogEvent(AnalyticsEvent& e) override;

private:
    // Reused for every event.
    std::string _builder;
};

} // namespace Tarvo
