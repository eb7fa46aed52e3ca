/*
 * Adds typed taking, returning and initial sizing to the container interface that entities return
 * themselves through.
 */
#pragma once

#include "framework/core/IPoolContainer.h"

namespace Tarvo::Implementation {

template <class T> class IPool : public IPoolContainer {
public:
    [[nodiscard]] virtual T Pull() = 0;
    virtual void PushInstance(T instance) = 0;
    virtual void Initialize(int capacity) = 0;
};

} // namespace Tarvo::Implementation
