/*
 * Plugs an adapter into the shared analytics service that passes events on under their full name,
 * together with their data.
 */
#include "game/Services/AnalyticsSdkProvider.h"

#include "framework/core/Analytics/Analytics.h"
#include "framework/core/Analytics/AnalyticsEvent.h"
#include "framework/core/Service.h"
#include "platform/sdk/Analytics.h"

#include <memory>

namespace Sources::Core {

void AnalyticsSdkProvider::Initialize() {
    // No reference is kept here; the instance is handed to the service.
    Tarvo::Service<Tarvo::Analytics>::Instance().Add(std::make_shared<AnalyticsSdkProvider>());
}

void AnalyticsSdkProvider::LogEvent(Tarvo::AnalyticsEvent& e) {
    Platform::AnalyticsSdk::NewDesignEvent(e.GetFullEventName(), e.EventData(), false);
}

} // namespace Sources::Core
