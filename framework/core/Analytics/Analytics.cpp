/*
 * Routes pooled events to the providers. Send filters by the event's provider list and puts the
 * event back in the pool, and the end-of-frame handler passes whatever is still issued through the
 * same Send, so both ways share one filter and one return path.
 */
#include "framework/core/Analytics/Analytics.h"

#include "framework/core/Logger.h"
#include "framework/core/Loop.h"

#include <algorithm>

namespace Tarvo {

Analytics::Analytics() : _eventsPool(Pool<std::shared_ptr<AnalyticsEvent>>::Build()) {
    // The service lives as long as the loop's events, so it never unsubscribes.
    Loop::EventEndFrame().Add(Platform::Delegate<void()>::Bind<&Analytics::OnEventEndFrame>(this));
}

void Analytics::Add(std::shared_ptr<IAnalytic> analytic) {
    if (analytic) {
        _analytics.push_back(std::move(analytic));
    }
}

AnalyticsEvent& Analytics::Pull() {
    return *_eventsPool->Pull();
}

void Analytics::Send(AnalyticsEvent& e) {
    try {
        for (const auto& provider : _analytics) {
            if (const std::vector<std::string>* services = e.Services()) {
                bool listed =
                    std::find(services->begin(), services->end(), provider->Name()) != services->end();
                // Listed providers pass an inclusion list and fail an exclusion list. For a list
                // holding only A, SendOnly skips B (false == false) and SendWithout skips A (true
                // == true).
                if (listed == e.IsExclusionList()) {
                    continue;
                }
            }
            provider->LogEvent(e);
        }
    } catch (...) {
        _eventsPool->Push(e);
        throw;
    }
    _eventsPool->Push(e);
}

void Analytics::OnEventEndFrame() {
    if (_eventsPool->IssuedCount() == 0) {
        return;
    }
    _flushing.clear();
    // Send returns events to the pool, which would alter the range being walked, so the pointers
    // are copied first.
    for (const auto& e : *_eventsPool) {
        _flushing.push_back(e.get());
    }
    for (AnalyticsEvent* e : _flushing) {
        // One provider's failure must not keep the other events from being sent.
        try {
            Send(*e);
        } catch (const std::exception& failure) {
            Logger<Analytics>::Error(failure);
        } catch (...) {
            Logger<Analytics>::Error("A provider failed with a value that is no exception");
        }
    }
    _flushing.clear();
}

} // namespace Tarvo
