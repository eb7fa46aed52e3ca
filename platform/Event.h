#pragma once
// A list of handlers that is copied when a handler is added or removed during a raise (copy on write): a
// raise works on the list as it was when it began and allocates nothing, it only shares the current list.

#include "platform/Delegate.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Platform {

template <class... A> class Event {
public:
    using Handler = Delegate<void(A...)>;

    Event() = default;
    // Starts with the given handler, typically one that does nothing.
    explicit Event(Handler first) { Add(std::move(first)); }

    void Add(Handler handler) {
        std::vector<Handler>& handlers = Writable(1);
        handlers.push_back(std::move(handler));
    }

    // Removes the first equal handler; does nothing when there is none.
    void Remove(const Handler& handler) {
        if (!_handlers) {
            return;
        }
        auto found = std::find(_handlers->begin(), _handlers->end(), handler);
        if (found == _handlers->end()) {
            return;
        }
        const auto index = found - _handlers->begin();
        std::vector<Handler>& handlers = Writable(0);
        handlers.erase(handlers.begin() + index);
    }

    void Clear() noexcept {
        if (_handlers && _handlers.use_count() == 1) {
            _handlers->clear(); // keeps its room for the next handlers
        } else {
            _handlers.reset();
        }
    }

    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    [[nodiscard]] bool HasHandlers() const noexcept { return _handlers && !_handlers->empty(); }
    [[nodiscard]] std::size_t Count() const noexcept { return _handlers ? _handlers->size() : 0; }

    // A failing handler ends the raise: the exception goes to the caller.
    void Raise(A... args) const {
        std::shared_ptr<const std::vector<Handler>> snapshot = _handlers;
        if (!snapshot || snapshot->empty()) {
            return;
        }
        for (const Handler& handler : *snapshot) {
            handler(args...);
        }
    }
    void operator()(A... args) const { Raise(std::forward<A>(args)...); }

private:
    // The list to change: the current one while no raise shares it (it then keeps its room, so that adding
    // and removing handlers allocates nothing once it is large enough), else a copy that a running raise
    // does not see.
    std::vector<Handler>& Writable(std::size_t extra) {
        if (_handlers && _handlers.use_count() == 1) {
            return *_handlers;
        }
        auto next = std::make_shared<std::vector<Handler>>();
        if (_handlers) {
            next->reserve(_handlers->size() + extra);
            next->assign(_handlers->begin(), _handlers->end());
        }
        _handlers = std::move(next);
        return *_handlers;
    }

    std::shared_ptr<std::vector<Handler>> _handlers;
};

// The do-nothing handler that many events start with, so that a raise never needs an emptiness test.
template <class... A> void Nothing(A...) {}
template <class... A> Delegate<void(A...)> NothingHandler() {
    return Delegate<void(A...)>::template Bind<&Nothing<A...>>();
}

} // namespace Platform
