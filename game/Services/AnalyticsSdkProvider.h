#pragma once
// Forwards the game's analytics events to the platform's analytics SDK as its custom (design) events. Level
// starts and ends reach the SDK as progression events instead, so the level screen keeps those events away
// from this provider by its Name.

#include "framework/core/Analytics/IAnalytic.h"

#include <string_view>

namespace Sources::Core {

class AnalyticsSdkProvider final : public Tarvo::IAnalytic {
public:
    // The one name of the SDK provider, also used by the exclusion lists of the level screen.
    static constexpr std::string_view NAME = "AnalyticsSdk";

    // Start-up hook, once the first scene has loaded: registers the provider with the analytics service.
    static void Initialize();

    [[nodiscard]] std::string_view Name() const override { return NAME; }
    void LogEvent(Tarvo::AnalyticsEvent& e) override;
};

} // namespace Sources::Core
