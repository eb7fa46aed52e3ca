/*
 * Runs the review as two routines on Loop: Prepare fetches the ticket into _reviewInfo, and Show
 * uses it or falls back to the store page. Open does not wait for Prepare, so a tap before the
 * ticket arrives goes straight to the store page. _process holds the latest routine, while
 * _routines holds all unfinished ones for Dispose to stop.
 */
#include "framework/core/Rating/AndroidPlatformReview.h"

#include "framework/core/Loop.h"
#include "platform/Console.h"
#include "platform/Device.h"
#include "platform/Time.h"

#include <cmath>
#include <string>

namespace Tarvo {

using Platform::Routine;

AndroidPlatformReview::AndroidPlatformReview(std::unique_ptr<Platform::IReviewService> client)
    : _reviewManager(std::move(client)) {
    // The routine's identity exists only once the routine has been created, so it gets a shared
    // slot that is filled before Start hands it to Loop.
    auto self = std::make_shared<const void*>();
    _process = Prepare(self);
    *self = _process.State();
    Start(_process);
}

AndroidPlatformReview::~AndroidPlatformReview() {
    Dispose();
}

void AndroidPlatformReview::Start(Routine routine) {
    // Finished routines are dropped at each start, so the list does not grow with repeated calls
    // to Open.
    std::erase_if(_routines, [](const Routine& r) { return r.IsDone(); });
    _routines.push_back(routine);
    Loop::StartRoutine(std::move(routine));
}

void AndroidPlatformReview::Finished(const void* routine) {
    // When Open has replaced Prepare, a late end of Prepare must not clear the newer Show.
    if (_process.State() == routine) {
        _process = {};
    }
}

void AndroidPlatformReview::Open(Action onComplete) {
    // Clears the result of an earlier flow.
    SetStorePageUnavailable(false);
    auto self = std::make_shared<const void*>();
    _process = Show(self, std::move(onComplete));
    *self = _process.State();
    Start(_process);
}

void AndroidPlatformReview::Dispose() {
    // Leaves everything empty, so the destructor's call after an explicit Dispose finds nothing to
    // stop.
    if (_process) {
        Loop::StopRoutine(_process);
        _process = {};
    }
    for (const Routine& routine : _routines) {
        Loop::StopRoutine(routine);
    }
    _routines.clear();
    _reviewManager.reset();
    _reviewInfo.reset();
}

Routine AndroidPlatformReview::Prepare(std::shared_ptr<const void*> self) {
    if (!_reviewManager) {
        co_return;
    }
    std::shared_ptr<Platform::ReviewRequestOperation> request = _reviewManager->RequestReviewFlow();
    co_await request;
    if (request->Error() != Platform::ReviewErrorCode::NoError) {
        Platform::Console::Error(Platform::ToString(request->Error()));
        co_return;
    }
    _reviewInfo = request->Result();
    Finished(*self);
}

bool AndroidPlatformReview::OpenStorePage() {
    const std::string storeApp = std::string(StoreAppLink) + Platform::Device::PackageIdentifier();
    // A store link that is accepted but then fails to open also falls through to the web page.
    if (Platform::Device::CanOpenUrl(storeApp) && Platform::Device::OpenUrl(storeApp)) {
        return true;
    }
    // No store app here (a desktop, a browser): the store's web site.
    const std::string page = StorePageUrl();
    return !page.empty() && Platform::Device::OpenUrl(page);
}

Routine AndroidPlatformReview::Show(std::shared_ptr<const void*> self, Action onComplete) {
    if (_reviewInfo && _reviewManager) {
        std::shared_ptr<Platform::ReviewOperation> launch = _reviewManager->LaunchReviewFlow(_reviewInfo);
        double started = Platform::Time::RealtimeSinceStartup();
        co_await launch;
        auto elapsed = std::llround((Platform::Time::RealtimeSinceStartup() - started) * 1000.0);
        // A launch without error that ends after 300 ms still goes to the store page; one that
        // ends after 1500 ms counts as shown.
        if (launch->Error() == Platform::ReviewErrorCode::NoError && elapsed >= MinimumSheetMilliseconds) {
            // Runs before the callback, so onComplete already sees an empty Process().
            Finished(*self);
            if (onComplete) {
                onComplete();
            }
            RatedDispatch();
            co_return;
        }
        if (launch->Error() != Platform::ReviewErrorCode::NoError) {
            Platform::Console::Error(Platform::ToString(launch->Error()));
        }
    }
    // Set before the wait and the callback, so onComplete can read the outcome.
    SetStorePageUnavailable(!OpenStorePage());
    co_await Platform::WaitForSeconds{0.2};
    Finished(*self);
    if (onComplete) {
        onComplete();
    }
    RatedDispatch();
}

} // namespace Tarvo
