#pragma once
// The listener list of a signal. A dispatch works on a snapshot of the list taken from a pool of lists shared
// by every signal of the same listener type, so that listeners may add or remove listeners, or dispatch
// again, while a dispatch runs, and a warm dispatch allocates nothing.

#include "framework/core/ClassPool.h"
#include "framework/core/ISignal.h"
#include "framework/core/Logger.h"
#include "platform/Console.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Tarvo {

template <class THandler> class DispatchedSignal : public ISignal {
public:
    using Handler = THandler;
    using Snapshot = std::vector<THandler>;

    DispatchedSignal() {
        _callbacks.reserve(10);
        ClassPool<Snapshot>::Initialize(2);
    }
    DispatchedSignal(const DispatchedSignal&) = delete;
    DispatchedSignal& operator=(const DispatchedSignal&) = delete;

    // A handler added twice is called twice per dispatch; the second add warns.
    void AddListener(THandler handler) {
        if (std::find(_callbacks.begin(), _callbacks.end(), handler) != _callbacks.end()) {
            Platform::Console::Warning("Handler " + std::string(handler.MethodName()) + " already exist");
        }
        _callbacks.push_back(std::move(handler));
    }

    // Removes the first equal handler, if any.
    void RemoveListener(const THandler& handler) {
        if (auto it = std::find(_callbacks.begin(), _callbacks.end(), handler); it != _callbacks.end()) {
            _callbacks.erase(it);
        }
    }

    [[nodiscard]] std::size_t ListenerCount() const noexcept { return _callbacks.size(); }

protected:
    // Runs after every dispatch.
    virtual void OnDispatched() {
        ILogger& logger = Logger();
        if (logger.IsDebugAllowed()) {
            logger.Debug("Signal " + Platform::ReadableTypeName(typeid(*this)) + " is dispatched");
        }
    }

    [[nodiscard]] virtual ILogger& Logger() { return ::Tarvo::Logger<ILogger>::Instance(); }

    [[nodiscard]] std::unique_ptr<Snapshot> TakeSnapshot() {
        std::unique_ptr<Snapshot> snapshot = ClassPool<Snapshot>::Pull();
        snapshot->assign(_callbacks.begin(), _callbacks.end());
        return snapshot;
    }

    void ReturnSnapshot(std::unique_ptr<Snapshot> snapshot) {
        snapshot->clear();
        ClassPool<Snapshot>::Push(std::move(snapshot));
    }

    // Calls every listener of a snapshot; a failing listener is logged and the others still run.
    template <class... A> void Invoke(A&... args) {
        std::unique_ptr<Snapshot> snapshot = TakeSnapshot();
        for (const THandler& handler : *snapshot) {
            if (!handler) {
                continue;
            }
            try {
                handler(args...);
            } catch (const std::exception& e) {
                Logger().Error(e);
            } catch (...) {
                Logger().Error(std::runtime_error("unknown exception in a signal listener"));
            }
        }
        ReturnSnapshot(std::move(snapshot));
        OnDispatched();
    }

private:
    std::vector<THandler> _callbacks;
};

} // namespace Tarvo
