#pragma once
// A list of handlers that is replaced as a whole when a handler is added or removed (copy on write). A raise
// works on the list as it was when it began and allocates nothing: it only shares the current list.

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
        auto next = std::make_shared<std::vector<Handler>>();
        if (_handlers) {
            next->reserve(_handlers->size() + 1);
            next->assign(_handlers->begin(), _handlers->end());
        }
        next->push_back(std::move(handler));
        _handlers = std::move(next);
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
        auto next = std::make_shared<std::vector<Handler>>();
        next->reserve(_handlers->size() - 1);
        next->insert(next->end(), _handlers->begin(), found);
        next->insert(next->end(), found + 1, _handlers->end());
        _handlers = next->empty() ? nullptr : std::move(next);
    }

    void Clear() noexcept { _handlers.reset(); }

    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    [[nodiscard]] bool HasHandlers() const noexcept { return _handlers != nullptr; }
    [[nodiscard]] std::size_t Count() const noexcept { return _handlers ? _handlers->size() : 0; }

    // A failing handler ends the raise: the exception goes to the caller.
    void Raise(A... args) const {
        std::shared_ptr<const std::vector<Handler>> snapshot = _handlers;
        if (!snapshot) {
            return;
        }
        for (const Handler& handler : *snapshot) {
            handler(args...);
        }
    }
    void operator()(A... args) const { Raise(std::forward<A>(args)...); }

private:
    std::shared_ptr<const std::vector<Handler>> _handlers;
};

// The do-nothing handler that many events start with, so that a raise never needs an emptiness test.
template <class... A> void Nothing(A...) {}
template <class... A> Delegate<void(A...)> NothingHandler() { return Delegate<void(A...)>::template Bind<&Nothing<A...>>(); }

} // namespace Platform
