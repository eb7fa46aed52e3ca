#pragma once
// View resolvers produce and keep the instances of one view class: one instance for a screen (singleton), a
// pool of instances for a dialog, one built-in-code fallback for the shading. Giving a view to Release both
// hides it and makes it the resolver's own, which is how views placed in a scene are adopted.

#include "framework/ui/ViewComponent.h"
#include "platform/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarvo::UI {
class ViewShading;
}

namespace Tarvo::UI::Resolvers {

using Implementation::ViewComponent;

class IViewResolver {
public:
    virtual ~IViewResolver() = default;
    // An instance to be shown.
    virtual ViewComponent* Resolve() = 0;
    // Hides the view and takes it as available.
    virtual void Release(ViewComponent* view) = 0;
    // The instances the resolver lists: a singleton's or the shading's instance, a pool's issued instances.
    virtual void List(std::vector<ViewComponent*>& out) const = 0;
    // Destroys the instances.
    virtual void Dispose() = 0;
};

class TemplateViewResolver : public IViewResolver {
public:
    explicit TemplateViewResolver(std::string path) : path(std::move(path)) {}
    // A new initialised instance from the template at the path.
    ViewComponent* CreateInstance();

    const std::string path;
};

class SingletonViewResolver final : public TemplateViewResolver {
public:
    using TemplateViewResolver::TemplateViewResolver;
    ~SingletonViewResolver() override;

    ViewComponent* Resolve() override;
    void Release(ViewComponent* view) override;
    void List(std::vector<ViewComponent*>& out) const override;
    void Dispose() override;
    bool FindDisplayed(ViewComponent*& view) const;

private:
    void Adopt(ViewComponent* view);
    void OnInstanceDestroy(ViewComponent& view);

    Platform::Ref<ViewComponent> _instance;
};

class PoolViewResolver final : public TemplateViewResolver {
public:
    enum class State : int { Empty = 0, Pooled = 1, Issued = 2 };

    struct PoolItem {
        State state = State::Empty;
        Platform::Ref<ViewComponent> instance;
        void OnInstanceDestroyed(ViewComponent& view);
    };

    explicit PoolViewResolver(std::string path);
    ~PoolViewResolver() override;

    ViewComponent* Resolve() override;
    void Release(ViewComponent* view) override;
    void List(std::vector<ViewComponent*>& out) const override;
    void Dispose() override;
    PoolItem& AddIssuedInstance(ViewComponent* instance);
    [[nodiscard]] const std::vector<std::unique_ptr<PoolItem>>& Items() const noexcept { return _items; }

private:
    // Items keep their address: their destroy handlers are bound to them.
    std::vector<std::unique_ptr<PoolItem>> _items;
};

class ShadowViewResolver final : public IViewResolver {
public:
    explicit ShadowViewResolver(std::string path) : _path(std::move(path)) {}
    ~ShadowViewResolver() override;

    ViewComponent* Resolve() override;
    void Release(ViewComponent* view) override;
    void List(std::vector<ViewComponent*>& out) const override;
    void Dispose() override;
    bool FindDisplayed(ViewComponent*& view) const;
    ViewShading* CreateInstance();

private:
    void OnInstanceDestroy(ViewComponent& view);

    Platform::Ref<ViewShading> _instance;
    std::string _path;
};

} // namespace Tarvo::UI::Resolvers
