#pragma once
// Delivers analytics events to the registered providers. A service (Service<Analytics>::Instance()): it
// keeps the pool of events, and at the end of every frame sends the events created in it that were not
// sent explicitly.

#include "framework/core/Analytics/AnalyticsEvent.h"
#include "framework/core/Analytics/IAnalytic.h"
#include "framework/core/Pool.h"

#include <memory>
#include <vector>

namespace Tarvo {

class Analytics {
public:
    Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Registers a provider after the others (no duplicate check).
    void Add(std::shared_ptr<IAnalytic> analytic);

    // An event from the pool (AnalyticsEvent::Create fills it).
    [[nodiscard]] AnalyticsEvent& Pull();
    // Delivers the event to its providers in registration order and returns it to the pool. A provider's
    // failure reaches the caller; the event is returned all the same, so it is not sent a second time.
    void Send(AnalyticsEvent& e);

    // Events created and not yet sent.
    [[nodiscard]] int IssuedCount() const noexcept { return _eventsPool->IssuedCount(); }
    [[nodiscard]] int PooledCount() const noexcept { return _eventsPool->PooledCount(); }

private:
    void OnEventEndFrame();

    std::unique_ptr<Pool<std::shared_ptr<AnalyticsEvent>>> _eventsPool;
    std::vector<std::shared_ptr<IAnalytic>> _analytics;
    // The issued events of a flush, taken before sending so that sending may return them.
    std::vector<AnalyticsEvent*> _flushing;
};

} // namespace Tarvo
