#pragma once

#include "framework/core/IPoolItemHandler.h"

#include <functional>

namespace Tarvo::Implementation {

// Instances made by a factory and reset by an optional action.
template <class T> class FuncPoolItemHandler final : public IPoolItemHandler<T> {
public:
    FuncPoolItemHandler(std::function<T()> create, std::function<void(T&)> reset)
        : _create(std::move(create)), _reset(std::move(reset)) {}

    [[nodiscard]] T CreateInstance() override { return _create(); }
    void Reset(T& item) override {
        if (_reset) {
            _reset(item);
        }
    }

private:
    std::function<T()> _create;
    std::function<void(T&)> _reset;
};

} // namespace Tarvo::Implementation
