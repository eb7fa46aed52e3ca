#pragma once
// One slot of a pool: its state, its instance and the instance's pool entity. The entity is the instance
// itself when it implements IPoolEntity, else the first IPoolEntity component of its scene object, else a
// PoolObjectEntity added to that object.

#include "framework/core/Exceptions.h"
#include "framework/core/IPoolContainer.h"
#include "framework/core/PoolItemState.h"
#include "framework/core/PoolObjectEntity.h"
#include "framework/core/PoolTraits.h"
#include "platform/Console.h"
#include "platform/Ref.h"

namespace Tarvo::Implementation {

template <class T> class PoolItem {
public:
    using Traits = PoolTraits<T>;

    PoolItem(T instance, int id, IPoolContainer* owner) : Instance(std::move(instance)) {
        if (Platform::SceneObject* object = Traits::ObjectOf(Instance)) {
            _object = object;
            Entity = object->GetComponent<IPoolEntity>();
            if (Entity == nullptr) {
                Entity = object->AddComponent<PoolObjectEntity>();
            }
        }
        if (IPoolEntity* own = Traits::EntityOf(Instance)) {
            Entity = own;
        }
        if (Entity == nullptr) {
            throw ArgumentError("Instance type (" + Platform::SimpleTypeName<typename Traits::Element>() +
                                ") must be a scene object, a component, or implement IPoolEntity");
        }
        Entity->SetId(id);
        Entity->SetOwner(owner);
    }

    void MarkDestroyed() {
        Instance = Traits::Empty();
        Entity = nullptr;
        _object.Reset();
        State = PoolItemState::Destroyed;
    }

    // The instance's scene object, or null when it has none or it has been destroyed.
    [[nodiscard]] Platform::SceneObject* Object() const noexcept { return _object.Get(); }
    // Engine objects can be destroyed from outside; their slot is then gone.
    [[nodiscard]] bool IsLost() const noexcept {
        return State != PoolItemState::Destroyed && _object.Identity() != nullptr && _object.IsEmpty();
    }
    [[nodiscard]] const Platform::SceneObject* ObjectIdentity() const noexcept { return _object.Identity(); }

    PoolItemState State = PoolItemState::Pooled;
    T Instance;
    IPoolEntity* Entity = nullptr;

private:
    Platform::Ref<Platform::SceneObject> _object;
};

} // namespace Tarvo::Implementation
