#pragma once
// An indexed list of reusable instances, each lying in the pool, issued to a user, or destroyed. Every
// instance carries a pool entity that knows its index and its pool, so an object can go back knowing nothing
// but itself (PoolExtensions::PushToPool). An item handler makes and resets the instances. Slots are never
// removed, so indexes stay valid for the pool's life; a destroyed slot's index is reused by the next new one.
//
//     auto tiles = Pool<Tile*>::Build(tileTemplate, &board->GetTransform());
//     tiles->Initialize(28);
//     Tile* tile = tiles->Pull();          // not activated: the caller shows it
//     PoolExtensions::PushToPool(*tile);   // or tiles->PushInstance(tile)
//
// Instance types: a component or scene object by pointer (the engine owns it), or a plain object by
// std::shared_ptr that implements IPoolEntity. Pull and Push allocate nothing once the pool is large
// enough. Creating slots while walking the issued instances is not allowed; returning them is.

#include "framework/core/EventDestroy.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FuncPoolItemHandler.h"
#include "framework/core/IPool.h"
#include "framework/core/IssuedEnumerator.h"
#include "framework/core/PoolItem.h"
#include "framework/core/PoolItemHandler.h"
#include "framework/core/TemplatePoolItemHandler.h"
#include "platform/Event.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tarvo {

template <class T> class Pool final : public Implementation::IPool<T> {
public:
    using Item = Implementation::PoolItem<T>;
    using Handler = Implementation::IPoolItemHandler<T>;
    using Traits = Implementation::PoolTraits<T>;
    using State = Implementation::PoolItemState;

    explicit Pool(std::unique_ptr<Handler> poolItemHandler)
        : EventReset(Platform::NothingHandler<T>()), _poolItemHandler(std::move(poolItemHandler)) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Factories, each giving a pool without slots.
    [[nodiscard]] static std::unique_ptr<Pool> Build(std::function<T()> instantiate,
                                                     std::function<void(T&)> reset = {}) {
        return std::make_unique<Pool>(std::make_unique<Implementation::FuncPoolItemHandler<T>>(
            std::move(instantiate), std::move(reset)));
    }
    template <class C = typename Traits::Element>
    requires std::derived_from<C, Platform::Component>
    [[nodiscard]] static std::unique_ptr<Pool> Build(C* templateComponent, Platform::Transform* root) {
        return std::make_unique<Pool>(
            std::make_unique<Implementation::TemplatePoolItemHandler<T>>(templateComponent, root));
    }
    [[nodiscard]] static std::unique_ptr<Pool> Build() requires(!Traits::IsEngineObject) {
        return std::make_unique<Pool>(std::make_unique<Implementation::PoolItemHandler<T>>());
    }
    [[nodiscard]] static std::unique_ptr<Pool> Build(std::unique_ptr<Handler> poolItemHandler) {
        return std::make_unique<Pool>(std::move(poolItemHandler));
    }

    // Raised for every reset of a slot.
    Platform::Event<T> EventReset;

    [[nodiscard]] int IssuedCount() const noexcept { return _issuedCount; }
    void SetIssuedCount(int count) noexcept { _issuedCount = count; }
    [[nodiscard]] int PooledCount() const noexcept { return static_cast<int>(_items.size()) - _issuedCount; }
    [[nodiscard]] int SlotCount() const noexcept { return static_cast<int>(_items.size()); }
    [[nodiscard]] const std::vector<Item>& Items() const noexcept { return _items; }

    // Adds `capacity` slots (it does not top up to it). ArgumentError when capacity is below the slot count.
    void Initialize(int capacity) override {
        if (capacity < static_cast<int>(_items.size())) {
            throw ArgumentError("Pool capacity " + std::to_string(capacity) + " is below its " +
                                std::to_string(_items.size()) + " slots");
        }
        _items.reserve(_items.size() + static_cast<std::size_t>(capacity));
        for (int i = 0; i < capacity; ++i) {
            (void)CreateSlot();
        }
    }

    // The lowest pooled slot's instance, or a new slot's; the pool grows without limit.
    [[nodiscard]] T Pull() override {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            Item& item = _items[i];
            ForgetIfLost(item);
            if (item.State == State::Pooled) {
                return Issue(item);
            }
        }
        return Issue(_items[CreateSlot()]);
    }

    // Returns an entity's slot: deactivates its object (while alive) and resets it.
    void Push(Implementation::IPoolEntity& entity) override {
        Item& item = _items.at(static_cast<std::size_t>(entity.Id()));
        ForgetIfLost(item);
        if (item.State == State::Destroyed || item.Entity != &entity) {
            return; // gone, or not this pool's entity: nothing to take back
        }
        // A second return of the same instance must not count it twice.
        if (item.State == State::Issued) {
            --_issuedCount;
        }
        item.State = State::Pooled;
        if (Platform::SceneObject* object = item.Object()) {
            object->SetActive(false);
        }
        ResetSlot(item);
    }

    // Returns an instance this pool made, or adopts one it never made as a pooled slot.
    void PushInstance(T instance) override {
        for (Item& item : _items) {
            if (item.State != State::Destroyed && item.Instance == instance) {
                if (item.Entity != nullptr) {
                    Push(*item.Entity);
                }
                return;
            }
        }
        Item& adopted = AddItem(std::move(instance), static_cast<int>(_items.size()));
        ResetSlot(adopted);
    }

    void ReleaseAll() override {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            Item& item = _items[i];
            ForgetIfLost(item);
            if (item.State == State::Issued && item.Entity != nullptr) {
                Push(*item.Entity);
            }
        }
    }

    // Disposes and destroys every instance; the slots and IssuedCount stay as they are.
    void Dispose() {
        for (Item& item : _items) {
            ForgetIfLost(item);
            if (item.State == State::Destroyed) {
                continue;
            }
            Implementation::DisposeInstance(item.Instance);
            if (Platform::SceneObject* object = item.Object()) {
                Platform::Object::Destroy(object);
            }
            item.MarkDestroyed();
        }
    }

    // The issued instances, in slot order.
    [[nodiscard]] Implementation::IssuedEnumerator<T> begin() const { return {&_items, 0}; }
    [[nodiscard]] Implementation::IssuedEnumerator<T> end() const { return {&_items, _items.size()}; }

private:
    T Issue(Item& item) {
        item.State = State::Issued;
        ++_issuedCount;
        return item.Instance;
    }

    // Makes an instance, stores it in the first destroyed slot or a new one, and resets it.
    std::size_t CreateSlot() {
        T instance = _poolItemHandler->CreateInstance();
        if (!instance) {
            throw InvalidOperationError("The pool of " +
                                        Platform::SimpleTypeName<typename Traits::Element>() +
                                        " could not make an instance");
        }
        std::size_t index = _items.size();
        for (std::size_t i = 0; i < _items.size(); ++i) {
            ForgetIfLost(_items[i]);
            if (_items[i].State == State::Destroyed) {
                index = i;
                break;
            }
        }
        Item& item = index < _items.size() ? ReplaceItem(std::move(instance), index)
                                           : AddItem(std::move(instance), static_cast<int>(index));
        ResetSlot(item);
        return index;
    }

    Item& AddItem(T instance, int id) {
        _items.emplace_back(std::move(instance), id, this);
        WatchDestruction(_items.back(), static_cast<std::size_t>(id));
        return _items.back();
    }

    Item& ReplaceItem(T instance, std::size_t index) {
        _items[index] = Item(std::move(instance), static_cast<int>(index), this);
        WatchDestruction(_items[index], index);
        return _items[index];
    }

    // The slot becomes destroyed when its object is destroyed from outside. The handler checks that the pool
    // still exists and that the slot still holds that object, since the index may have been reused.
    void WatchDestruction(Item& item, std::size_t index) {
        Platform::SceneObject* object = item.Object();
        if (object == nullptr) {
            return;
        }
        std::weak_ptr<bool> alive = _alive;
        const Platform::SceneObject* identity = object;
        EventDestroy::Subscribe(*object, EventDestroy::Handler(this, [this, alive, identity, index] {
            if (alive.expired() || index >= _items.size()) {
                return;
            }
            Item& slot = _items[index];
            if (slot.State != State::Destroyed && slot.ObjectIdentity() == identity) {
                slot.MarkDestroyed();
            }
        }));
    }

    // An object destroyed from outside reads empty at once, before its destruction notice arrives.
    static void ForgetIfLost(Item& item) {
        if (item.IsLost()) {
            item.MarkDestroyed();
        }
    }

    void ResetSlot(Item& item) {
        item.Entity->Reset();
        _poolItemHandler->Reset(item.Instance);
        EventReset.Raise(item.Instance);
    }

    std::vector<Item> _items;
    std::unique_ptr<Handler> _poolItemHandler;
    int _issuedCount = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarvo
