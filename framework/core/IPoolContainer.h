#pragma once

namespace Tarvo::Implementation {

class IPoolEntity;

// What an entity knows of its pool: enough to go back to it.
class IPoolContainer {
public:
    virtual ~IPoolContainer() = default;
    virtual void Push(IPoolEntity& entity) = 0;
    virtual void ReleaseAll() = 0;
};

} // namespace Tarvo::Implementation
