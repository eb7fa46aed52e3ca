#pragma once
// The pool entity of a scene object that has none of its own; added by the pool. A reset hides the object.

#include "framework/core/IPoolEntity.h"
#include "platform/Component.h"

namespace Tarvo::Implementation {

class PoolObjectEntity final : public Platform::Component, public IPoolEntity {
public:
    [[nodiscard]] int Id() const override { return _id; }
    void SetId(int id) override { _id = id; }
    [[nodiscard]] IPoolContainer* Owner() const override { return _owner; }
    void SetOwner(IPoolContainer* owner) override { _owner = owner; }
    void Reset() override;

private:
    int _id = 0;
    IPoolContainer* _owner = nullptr;
};

} // namespace Tarvo::Implementation
