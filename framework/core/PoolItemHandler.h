#pragma once

#include "framework/core/IPoolItemHandler.h"

#include <memory>

namespace Tarvo::Implementation {

// Plain objects made by their argument-less construction; a reset does nothing.
template <class T> class PoolItemHandler;

template <class X>
class PoolItemHandler<std::shared_ptr<X>> final : public IPoolItemHandler<std::shared_ptr<X>> {
public:
    [[nodiscard]] std::shared_ptr<X> CreateInstance() override { return std::make_shared<X>(); }
    void Reset(std::shared_ptr<X>&) override {}
};

} // namespace Tarvo::Implementation
