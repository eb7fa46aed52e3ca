/*
 * Supplies views under three policies: one lasting instance, a pool that grows on demand, and a
 * single shading with a built-in fallback. Resolve hands out a kept view or creates one, and
 * Release deactivates a view and may take in one the resolver did not create. Resolvers do not own
 * the view objects, which can be destroyed elsewhere, so they subscribe to EventDestroy to forget
 * a view in time. Those handlers are bound to the address of the resolver or pool item and must be
 * removed before it goes away.
 */
#include "framework/ui/ViewResolvers.h"

#include "framework/ui/ViewShading.h"
#include "platform/Assets.h"
#include "platform/Console.h"
#include "platform/Instantiate.h"
#include "platform/Template.h"

#include <stdexcept>

namespace Tarvo::UI::Resolvers {

namespace {

using DestroyHandler = Platform::Delegate<void(ViewComponent&)>;

// Loads the template and copies it inactive, whatever its root says, so that the copy runs none of its
// activation code before it is first shown.
template <class TView> TView* CopyTemplate(const std::string& path, bool required) {
    // An optional template that is not there is no error.
    if (!required && !Platform::Assets::Exists(path)) {
        return nullptr;
    }
    auto source = Platform::Assets::Load<Platform::Template>(path);
    if (!source) {
        if (required) {
            throw std::runtime_error("No view template found at path " + path);
        }
        return nullptr;
    }
    Platform::SceneObject* copy = Platform::Instantiate(*source, nullptr, Platform::Activation::Inactive);
    if (copy == nullptr) {
        throw std::runtime_error("No view template found at path " + path);
    }
    auto* view = copy->GetComponent<TView>();
    // The copy already exists at this point, so it is destroyed before the throw; otherwise a
    // stray inactive object would remain.
    if (view == nullptr) {
        Platform::Object::Destroy(copy);
        throw std::runtime_error("The view template at path " + path + " has no view");
    }
    copy->SetName(view->TypeName());
    return view;
}

} // namespace

// Initialize runs once per created instance, here. A view handed out again by a resolver is not
// initialized a second time.
ViewComponent* TemplateViewResolver::CreateInstance() {
    ViewComponent* view = CopyTemplate<ViewComponent>(path, true);
    view->Initialize();
    return view;
}

// The view can outlive the resolver; without this removal its destroy event would call into a
// freed object.
SingletonViewResolver::~SingletonViewResolver() {
    if (ViewComponent* view = _instance.Get()) {
        view->EventDestroy.Remove(DestroyHandler::Bind<&SingletonViewResolver::OnInstanceDestroy>(this));
    }
}

ViewComponent* SingletonViewResolver::Resolve() {
    if (ViewComponent* view = _instance.Get()) {
        return view;
    }
    Adopt(CreateInstance());
    return _instance.Get();
}

// Expects a living view and an empty _instance. Both callers check the latter first, which keeps
// one handler on one view.
void SingletonViewResolver::Adopt(ViewComponent* view) {
    _instance = view;
    view->EventDestroy.Add(DestroyHandler::Bind<&SingletonViewResolver::OnInstanceDestroy>(this));
}

void SingletonViewResolver::Release(ViewComponent* view) {
    if (view == nullptr) {
        return;
    }
    // Any view passed in is deactivated, but it is kept only if no instance is held. Releasing the
    // held instance just deactivates it, ready for the next Resolve.
    view->GetSceneObject().SetActive(false);
    if (_instance.Get() == nullptr) {
        Adopt(view);
    }
}

void SingletonViewResolver::List(std::vector<ViewComponent*>& out) const {
    if (ViewComponent* view = _instance.Get()) {
        out.push_back(view);
    }
}

// The out parameter is set even when the result is false, for example to a hidden instance, so
// callers must go by the return value.
bool SingletonViewResolver::FindDisplayed(ViewComponent*& view) const {
    view = _instance.Get();
    return view != nullptr && view->IsDisplayed();
}

void SingletonViewResolver::OnInstanceDestroy(ViewComponent&) {
    _instance.Reset();
}

void SingletonViewResolver::Dispose() {
    if (ViewComponent* view = _instance.Get()) {
        Platform::Console::Warning("View instance " + view->GetSceneObject().Name() +
                                   " request destroying...");
        Platform::Object::Destroy(&view->GetSceneObject());
        // Forgetting the view right away makes the next Resolve create a new one instead of
        // returning the one being destroyed.
        _instance.Reset();
    }
}

PoolViewResolver::PoolViewResolver(std::string path) : TemplateViewResolver(std::move(path)) {
    _items.reserve(1);
}

PoolViewResolver::~PoolViewResolver() {
    for (auto& item : _items) {
        if (ViewComponent* view = item->instance.Get()) {
            view->EventDestroy.Remove(DestroyHandler::Bind<&PoolItem::OnInstanceDestroyed>(item.get()));
        }
    }
}

// The emptied item stays in the list, and AddIssuedInstance fills it again later.
void PoolViewResolver::PoolItem::OnInstanceDestroyed(ViewComponent&) {
    instance.Reset();
    state = State::Empty;
}

// Reuses the first pooled view and creates one only if there is none. With items Issued, Pooled
// the second is returned; with Issued, Issued a third is created. A destroyed view's item turns
// Empty, so a Pooled item can be handed out without a further check.
ViewComponent* PoolViewResolver::Resolve() {
    for (auto& item : _items) {
        if (item->state == State::Pooled) {
            item->state = State::Issued;
            return item->instance.Get();
        }
    }
    ViewComponent* view = CreateInstance();
    AddIssuedInstance(view);
    return view;
}

// Fills the first Empty item or appends one. Items are allocated separately because the destroy
// handler is bound to the item's address, which must not move when the vector grows. The item is
// returned so that Release can change its state from Issued to Pooled.
PoolViewResolver::PoolItem& PoolViewResolver::AddIssuedInstance(ViewComponent* instance) {
    PoolItem* slot = nullptr;
    for (auto& item : _items) {
        if (item->state == State::Empty) {
            slot = item.get();
            break;
        }
    }
    if (slot == nullptr) {
        _items.push_back(std::make_unique<PoolItem>());
        slot = _items.back().get();
    }
    slot->instance = instance;
    instance->EventDestroy.Add(DestroyHandler::Bind<&PoolItem::OnInstanceDestroyed>(slot));
    slot->state = State::Issued;
    return *slot;
}

void PoolViewResolver::Release(ViewComponent* view) {
    if (view == nullptr) {
        return;
    }
    view->GetSceneObject().SetActive(false);
    for (auto& item : _items) {
        if (item->instance.Identity() == view && item->instance.Get() != nullptr) {
            item->state = State::Pooled;
            return;
        }
    }
    // A view this pool did not create, such as one that came with a scene, joins it here and is
    // available to the next Resolve.
    AddIssuedInstance(view).state = State::Pooled;
}

// Lists only views that are handed out; pooled ones are left out, unlike in the singleton
// resolver, which lists its instance even when hidden.
void PoolViewResolver::List(std::vector<ViewComponent*>& out) const {
    for (const auto& item : _items) {
        if (item->state == State::Issued) {
            if (ViewComponent* view = item->instance.Get()) {
                out.push_back(view);
            }
        }
    }
}

void PoolViewResolver::Dispose() {
    for (auto& item : _items) {
        ViewComponent* view = item->instance.Get();
        if (view == nullptr || item->state == State::Empty) {
            continue;
        }
        if (item->state == State::Issued) {
            Platform::Console::Error("Destroying active view: " + view->GetSceneObject().Name() + " (" +
                                     view->TypeName() + ")");
        }
        // The handler goes first, because clearing the list below frees the item it is bound to.
        // Views still issued are reported as errors but destroyed all the same.
        view->EventDestroy.Remove(DestroyHandler::Bind<&PoolItem::OnInstanceDestroyed>(item.get()));
        Platform::Object::Destroy(&view->GetSceneObject());
    }
    _items.clear();
}

ShadowViewResolver::~ShadowViewResolver() {
    if (ViewShading* view = _instance.Get()) {
        view->EventDestroy.Remove(DestroyHandler::Bind<&ShadowViewResolver::OnInstanceDestroy>(this));
    }
}

// The shading template is optional: when it cannot be loaded, a blackout made in code takes its
// place. A template that loads but has no ViewShading still throws.
ViewShading* ShadowViewResolver::CreateInstance() {
    if (ViewShading* view = CopyTemplate<ViewShading>(_path, false)) {
        return view;
    }
    return ViewShading::CreateBlackout();
}

ViewComponent* ShadowViewResolver::Resolve() {
    if (ViewShading* view = _instance.Get()) {
        return view;
    }
    ViewShading* view = CreateInstance();
    _instance = view;
    view->EventDestroy.Add(DestroyHandler::Bind<&ShadowViewResolver::OnInstanceDestroy>(this));
    return view;
}

void ShadowViewResolver::Release(ViewComponent* view) {
    if (view == nullptr) {
        return;
    }
    view->GetSceneObject().SetActive(false);
    if (_instance.Get() == nullptr) {
        // Only a ViewShading can fill the empty slot; a view of another class ends in bad_cast.
        auto* shading = dynamic_cast<ViewShading*>(view);
        if (shading == nullptr) {
            throw std::bad_cast();
        }
        _instance = shading;
        shading->EventDestroy.Add(DestroyHandler::Bind<&ShadowViewResolver::OnInstanceDestroy>(this));
    }
}

void ShadowViewResolver::List(std::vector<ViewComponent*>& out) const {
    if (ViewShading* view = _instance.Get()) {
        out.push_back(view);
    }
}

bool ShadowViewResolver::FindDisplayed(ViewComponent*& view) const {
    view = _instance.Get();
    return view != nullptr && view->IsDisplayed();
}

void ShadowViewResolver::OnInstanceDestroy(ViewComponent&) {
    _instance.Reset();
}

// The reference is not reset here; the handler is still attached, and OnInstanceDestroy clears it
// when the destroy event arrives.
void ShadowViewResolver::Dispose() {
    if (ViewShading* view = _instance.Get()) {
        Platform::Object::Destroy(&view->GetSceneObject());
    }
}

} // namespace Tarvo::UI::Resolvers
