#pragma once

#include "framework/core/IPoolItemHandler.h"
#include "platform/Instantiate.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace Tarvo::Implementation {

// Clones of a template scene object, made under a root; a reset puts the clone back under the root at the
// origin with the template's local scale and rotation.
template <class T> class TemplatePoolItemHandler;

template <class C> class TemplatePoolItemHandler<C*> final : public IPoolItemHandler<C*> {
public:
    TemplatePoolItemHandler(C* templateComponent, Platform::Transform* root)
        : _template(templateComponent), _root(root) {}

    // Null (with an error line) when the template is gone.
    [[nodiscard]] C* CreateInstance() override {
        C* original = _template.Get();
        if (original == nullptr) {
            Platform::Console::Error("Pool template of " + Platform::SimpleTypeName<C>() +
                                     " is missing or destroyed");
            return nullptr;
        }
        Platform::Transform* root = _root.Get();
        return Platform::Instantiate(*original, root != nullptr ? &root->GetSceneObject() : nullptr);
    }

    void Reset(C*& item) override {
        Platform::Transform& transform = item->GetTransform();
        if (Platform::Transform* root = _root.Get()) {
            transform.SetParent(root, false);
        }
        transform.localPosition = Platform::Vector3(0, 0, 0);
        if (C* original = _template.Get()) {
            transform.localScale = original->GetTransform().localScale;
            transform.localEulerAngles = original->GetTransform().localEulerAngles;
        }
    }

private:
    Platform::Ref<C> _template;
    Platform::Ref<Platform::Transform> _root;
};

} // namespace Tarvo::Implementation
