#pragma once
// The store review prompt: asks the store's in-app review service to show its sheet, and opens the app's
// page in the store instead when it cannot. Made when the rating window shows, opened when the player taps
// the rate button, disposed when the window goes away.

#include "platform/Event.h"

#include <functional>
#include <memory>

namespace Tarvo {

class NativeRating {
public:
    using Action = std::function<void()>;

    virtual ~NativeRating() = default;

    // The implementation that works on this platform: the in-app review on a device, the store's web page
    // on a desktop.
    [[nodiscard]] static std::unique_ptr<NativeRating> Create();

    // Raised at the end of every Open flow, right after its onComplete.
    [[nodiscard]] static Platform::Event<>& EventRated();

    // Shows the prompt; onComplete (may be empty) is called when the flow is over.
    virtual void Open(Action onComplete) = 0;
    // Stops what is running: neither onComplete nor EventRated follows.
    virtual void Dispose() = 0;

protected:
    static void RatedDispatch();
};

} // namespace Tarvo
