/*
 * Wraps a Pool of components so that its settings can be authored and its instances cloned from a
 * template. Calls such as Pull, Push and iteration go through GetPool, which on first use settles
 * the parent and builds the pool. The pool then calls back through PoolItemHandler into
 * CreateInstance and ResetInstance, which read the template, parent and options afresh at each
 * call. A parent meant to be used from the start therefore has to be given before anything touches
 * the pool.
 */
#pragma once
// A pool carried by a scene component as an authored field: the template to clone, the parent for the
// instances and what a reset does to their scale and rotation. The pool itself is made on first use; with no
// parent given, a "pool_root_for_<Type>" object is made to hold the instances.
//
//     PoolSerializable<LevelButton> buttons;           // a field of the chapter screen
//     Field(v, "buttons", buttons);
//     LevelButton* button = buttons.Pull();            // active unless activateOnPull is false

#include "framework/core/LifecycleEventsHost.h"
#include "framework/core/Pool.h"
#include "framework/core/PoolTemplateOption.h"
#include "platform/Fields.h"
#include "platform/Instantiate.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

#include <memory>

namespace Tarvo {

template <class C> class PoolSerializable final : public Implementation::IPool<C*> {
    static_assert(std::derived_from<C, Platform::Component>, "a serializable pool holds components");

public:
    using TemplateOption = PoolTemplateOption;

    // Gives the event a handler from the start; ResetInstance raises it without asking HasHandlers
    // first.
    PoolSerializable() : EventReset(Platform::NothingHandler<C*>()) {}
    // The pool's instances know it by address.
    PoolSerializable(const PoolSerializable&) = delete;
    PoolSerializable& operator=(const PoolSerializable&) = delete;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "root", root);
        // The key differs from the member's name because template is a C++ keyword.
        Platform::Field(v, "template", templateComponent);
        Platform::Field(v, "entityScale", entityScale);
        Platform::Field(v, "entityRotate", entityRotate);
        Platform::Field(v, "activateOnPull", activateOnPull);
    }

    Platform::Ref<Platform::Transform> root;
    // Authored as "template".
    Platform::Ref<C> templateComponent;
    TemplateOption entityScale = TemplateOption::Reset;
    TemplateOption entityRotate = TemplateOption::Reset;
    bool activateOnPull = true;

    // Raised after each reset.
    Platform::Event<C*> EventReset;

    // The parent in use while it exists, else the authored root.
    [[nodiscard]] Platform::Transform* Root() const noexcept {
        // A destroyed parent reads as null here, so the answer falls back to the root field.
        Platform::Transform* parent = _parent.Get();
        return parent != nullptr ? parent : root.Get();
    }
    [[nodiscard]] C* Template() const noexcept { return templateComponent.Get(); }

    void Initialize(int capacity) override { GetPool().Initialize(capacity); }
    // Does not build the pool. If the pool already exists, instances move to the new parent only
    // at their next reset.
    void Initialize(Platform::Transform* parent) { _parent = parent; }
    void Initialize(int capacity, Platform::Transform* parent) {
        // Must precede GetPool, which would otherwise settle on the authored root or make a new
        // root object.
        _parent = parent;
        GetPool().Initialize(capacity);
    }

    [[nodiscard]] C* Pull() override {
        C* instance = GetPool().Pull();
        // The flag is written in both cases: with activateOnPull false the instance is explicitly
        // made inactive, not left as it was.
        instance->GetSceneObject().SetActive(activateOnPull);
        return instance;
    }
    void Push(Implementation::IPoolEntity& entity) override { GetPool().Push(entity); }
    void PushInstance(C* instance) override { GetPool().PushInstance(instance); }
    void ReleaseAll() override { GetPool().ReleaseAll(); }

    // Even looping over a pool that was never used builds it, and with it possibly a root object.
    [[nodiscard]] Implementation::IssuedEnumerator<C*> begin() { return GetPool().begin(); }
    [[nodiscard]] Implementation::IssuedEnumerator<C*> end() { return GetPool().end(); }

    void DestroyRoot() {
        // Acts on the parent in use, which can be the authored root once GetPool has adopted it.
        Platform::Object::Destroy(_parent.Get() != nullptr ? &_parent->GetSceneObject() : nullptr);
    }

    [[nodiscard]] Pool<C*>& GetPool() {
        if (!_pool) {
            // The order of choice is a living parent from Initialize, then the authored root, then
            // a new object. It is made only once, when the pool is built.
            if (_parent.IsEmpty()) {
                _parent = root;
            }
            if (_parent.IsEmpty()) {
                auto* made = Platform::SceneObject::Create("pool_root_for_" + Platform::SimpleTypeName<C>());
                _parent = &made->GetTransform();
            }
            // The handler keeps a reference to this object, so the object must stay at its address
            // as long as the pool lives.
            _pool = std::make_unique<Pool<C*>>(std::make_unique<PoolItemHandler>(*this));
        }
        return *_pool;
    }

    // Forwards the pool's calls to its owner.
    class PoolItemHandler final : public Implementation::IPoolItemHandler<C*> {
    public:
        explicit PoolItemHandler(PoolSerializable& owner) : _owner(owner) {}
        [[nodiscard]] C* CreateInstance() override { return _owner.CreateInstance(); }
        void Reset(C*& item) override { _owner.ResetInstance(item); }

    private:
        PoolSerializable& _owner;
    };

private:
    C* CreateInstance() {
        C* original = templateComponent.Get();
        if (original == nullptr) {
            Platform::Console::Error("Pool template of " + Platform::SimpleTypeName<C>() +
                                     " is missing or destroyed");
            // PoolItem's constructor rejects a null instance with ArgumentError, as it finds no
            // entity for it.
            return nullptr;
        }
        Platform::Transform* parent = _parent.Get();
        return Platform::Instantiate(*original, parent != nullptr ? &parent->GetSceneObject() : nullptr);
    }

    void ResetInstance(C* instance) {
        Platform::Transform& transform = instance->GetTransform();
        // Reparenting comes first because the position, scale and rotation below are local to the
        // parent. If the parent is gone, the instance stays where it is.
        if (Platform::Transform* parent = _parent.Get()) {
            transform.SetParent(parent, false);
        }
        transform.localPosition = Platform::Vector3(0, 0, 0);
        const C* original = templateComponent.Get();
        transform.localScale = Pick(entityScale, transform.localScale, Platform::Vector3(1, 1, 1),
                                    original != nullptr ? &original->GetTransform().localScale : nullptr);
        transform.localEulerAngles =
            Pick(entityRotate, transform.localEulerAngles, Platform::Vector3(0, 0, 0),
                 original != nullptr ? &original->GetTransform().localEulerAngles : nullptr);
        // Listeners added by the previous user must not carry over to the next one.
        if (auto* host = instance->GetSceneObject().template GetComponent<LifecycleEventsHost>()) {
            host->Listeners.Clear();
        }
        // Raised last, so handlers see the finished reset and can override its values.
        EventReset.Raise(instance);
    }

    // For a current scale of 2 and a template scale of 0.5, Ignore gives 2, Reset gives 1 and
    // Preset gives 0.5. Preset without a living template keeps 2.
    static Platform::Vector3 Pick(TemplateOption option, const Platform::Vector3& current,
                                  const Platform::Vector3& reset, const Platform::Vector3* preset) {
        switch (option) {
        case TemplateOption::Ignore:
            return current;
        case TemplateOption::Reset:
            return reset;
        case TemplateOption::Preset:
            return preset != nullptr ? *preset : current;
        }
        // Reached only by a value outside the three enumerators.
        return current;
    }

    std::unique_ptr<Pool<C*>> _pool;
    // Runtime state set by Initialize or GetPool; it is not among the visited fields.
    Platform::Ref<Platform::Transform> _parent;
};

} // namespace Tarvo
