#pragma once
// Named broadcast points with 0 to 4 arguments: Signal<> (no arguments), Signal<int>, ...,
// Signal<T1, T2, T3, T4>. Listeners are delegates, called in the order they were added.
//
//     Signal<Level&> EventStarted;
//     EventStarted.AddListener(Signal<Level&>::Handler::Bind<&Ads::LevelOnStarted>(this));
//     EventStarted.Dispatch(level);

#include "framework/core/DispatchedSignal.h"
#include "platform/Delegate.h"

namespace Tarvo {

template <class... A> class Signal : public DispatchedSignal<Platform::Delegate<void(A...)>> {
    static_assert(sizeof...(A) <= 4, "a signal has at most four arguments");

public:
    Signal() = default;

    void Dispatch(A... args) { this->Invoke(args...); }
};

} // namespace Tarvo
