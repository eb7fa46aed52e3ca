#pragma once

namespace Tarvo::Implementation {

// Makes and resets a pool's instances.
template <class T> class IPoolItemHandler {
public:
    virtual ~IPoolItemHandler() = default;
    [[nodiscard]] virtual T CreateInstance() = 0;
    virtual void Reset(T& item) = 0;
};

} // namespace Tarvo::Implementation
