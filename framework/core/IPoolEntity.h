#pragma once

namespace Tarvo::Implementation {

class IPoolContainer;

// The pool's mark on a pooled instance: its index in the pool and the pool that owns it, so that the
// instance can be returned knowing nothing but itself.
class IPoolEntity {
public:
    virtual ~IPoolEntity() = default;
    [[nodiscard]] virtual int Id() const = 0;
    virtual void SetId(int id) = 0;
    [[nodiscard]] virtual IPoolContainer* Owner() const = 0;
    virtual void SetOwner(IPoolContainer* owner) = 0;
    // Called each time the item is reset (at creation and on every return).
    virtual void Reset() = 0;
};

} // namespace Tarvo::Implementation
