/*
 * Directs screens and dialogs: it finds or builds views, shows and hides them, and keeps them
 * stacked on two layers. Each concrete view type has one resolver in a map keyed by its type,
 * filled on first request or when a loaded scene contains such a view. A screen change closes the
 * dialogs first and then swaps the active screen. Dialogs report their opening and closing here,
 * and a single shading is kept directly under the topmost one while the views below are suspended.
 */
#include "framework/ui/UiManagementSystem.h"

#include "framework/ui/ViewDialog.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

#include <stdexcept>

namespace Tarvo::UI {

using Implementation::ViewComponent;

namespace {
std::string ClassName(std::type_index type) {
    return Platform::SimpleTypeName(type.name());
}
using SceneHandler = Platform::Delegate<void(Platform::Scene&)>;
using ActiveSceneHandler = Platform::Delegate<void(Platform::Scene*, Platform::Scene*)>;
} // namespace

UiManagementSystem::UiManagementSystem() {
    Platform::SceneManager::EventSceneLoaded().Add(
        SceneHandler::Bind<&UiManagementSystem::OnSceneLoaded>(this));
    Platform::SceneManager::EventActiveSceneChanged().Add(
        ActiveSceneHandler::Bind<&UiManagementSystem::OnActiveSceneChanged>(this));
    // The event reports only scenes loaded from now on, so those already loaded are gone through
    // by hand.
    for (std::size_t i = 0; i < Platform::SceneManager::SceneCount(); ++i) {
        Platform::Scene& scene = Platform::SceneManager::GetSceneAt(i);
        if (scene.IsLoaded()) {
            OnSceneLoaded(scene);
        }
    }
}

UiManagementSystem::~UiManagementSystem() {
    // The system outlives every scene in a run; a test that ends the application first has nothing to unhook.
    if (Platform::Application::Exists()) {
        Platform::SceneManager::EventSceneLoaded().Remove(
            SceneHandler::Bind<&UiManagementSystem::OnSceneLoaded>(this));
        Platform::SceneManager::EventActiveSceneChanged().Remove(
            ActiveSceneHandler::Bind<&UiManagementSystem::OnActiveSceneChanged>(this));
    }
}

// With the folder "Menus", class Foo gives "Menus/Foo"; with no folder set, the class name serves
// as the folder and gives "Foo/Foo". Renaming a view class therefore changes where its template is
// looked for.
std::string UiManagementSystem::GetPath(const std::string& className) const {
    const std::string& folder = _settings.TemplatesFolder();
    return (folder.empty() ? className : folder) + "/" + className;
}

UiManagementSystem::ViewKind UiManagementSystem::KindOf(const ViewComponent& view) {
    if (dynamic_cast<const ViewScreen*>(&view) != nullptr) {
        return ViewKind::Screen;
    }
    if (dynamic_cast<const ViewDialog<>*>(&view) != nullptr) {
        return ViewKind::Dialog;
    }
    // An exact match, unlike the casts above: a class derived from ViewShading counts as Other,
    // for which no resolver can be made.
    if (typeid(view) == typeid(ViewShading)) {
        return ViewKind::Shading;
    }
    return ViewKind::Other;
}

std::unique_ptr<Resolvers::IViewResolver> UiManagementSystem::CreateResolverFor(std::type_index type,
                                                                                ViewKind kind) {
    const std::string name = ClassName(type);
    switch (kind) {
    case ViewKind::Screen:
        return std::make_unique<Resolvers::SingletonViewResolver>(GetPath(name));
    case ViewKind::Dialog:
        return std::make_unique<Resolvers::PoolViewResolver>(GetPath(name));
    case ViewKind::Shading:
        return std::make_unique<Resolvers::ShadowViewResolver>(GetPath(name));
    default:
        throw std::logic_error("Cannot create resolver for " + name);
    }
}

// False means either that the type has no resolver yet or that its resolver gave no living view.
// In the second case the pointer may still be set, so callers must go by the result.
bool UiManagementSystem::TryResolveView(std::type_index type, ViewComponent*& view) {
    view = nullptr;
    auto it = _resolvers.find(type);
    if (it == _resolvers.end()) {
        return false;
    }
    view = it->second->Resolve();
    return view != nullptr && view->IsAlive();
}

ViewComponent& UiManagementSystem::Resolve(std::type_index type, ViewKind kind) {
    ViewComponent* view = nullptr;
    if (TryResolveView(type, view)) {
        return *view;
    }
    // Built before the map is touched, so a kind that throws leaves no empty entry behind. An
    // existing resolver that gave no living view is replaced as a whole.
    auto resolver = CreateResolverFor(type, kind);
    auto& slot = _resolvers[type];
    slot = std::move(resolver);
    return *slot->Resolve();
}

// The layer is rebuilt on each change, with the outgoing screen below the new one, so the new
// screen draws over it while both are visible. The active screen is switched last; until then,
// code run by the hide and show calls still finds the old one.
void UiManagementSystem::TransitionTo(ViewScreen& screen, UI::Transition transition) {
    CloseDialogs();
    _screenLayer.Clear();
    ViewScreen* active = _activeScreen.Get();
    // True for the first screen and also when the active one has been destroyed: there is nothing
    // to hide or to remember.
    if (active == nullptr) {
        screen.ShowInternal();
    } else {
        // Only the recent past is kept: a long session must not grow the list without end.
        if (_screensHistory.size() >= MaxScreensHistory) {
            _screensHistory.erase(_screensHistory.begin());
        }
        _screensHistory.emplace_back(active);
        _screenLayer.PushToTop(*active);
        switch (transition) {
        case UI::Transition::Simultaneously:
            active->HideInternal();
            screen.ShowInternal();
            break;
        case UI::Transition::Sequence: {
            // The hide may take many frames, and the next screen can be destroyed meanwhile; the
            // reference then reads empty and nothing is shown.
            Platform::Ref<ViewScreen> next(&screen);
            active->HideInternal([next] {
                if (ViewScreen* s = next.Get()) {
                    s->ShowInternal();
                }
            });
            break;
        }
        default:
            throw std::out_of_range("transition: " + std::to_string(static_cast<int>(transition)));
        }
    }
    _screenLayer.PushToTop(screen);
    _activeScreen = &screen;
}

void UiManagementSystem::Prepare(std::type_index dialogType) {
    // A pooled instance is handed out and given back at once; when there was none, one is built.
    ViewComponent& dialog = Resolve(dialogType, ViewKind::Dialog);
    // The lookup cannot fail, since Resolve has just made sure that the type has an entry.
    _resolvers.at(dialogType)->Release(&dialog);
    PreparedShading();
}

// Runs its body for the first dialog and again after the shading has been destroyed, so Initialize
// is called once for each shading taken up. If the resolved view is no ViewShading, a plain
// blackout is created instead.
ViewShading& UiManagementSystem::PreparedShading() {
    if (_shading.Get() == nullptr) {
        auto* shading = dynamic_cast<ViewShading*>(&Resolve<ViewShading>());
        if (shading == nullptr) {
            shading = ViewShading::CreateBlackout();
        }
        _shading = shading;
        shading->Initialize();
    }
    return *_shading;
}

// Suspends come first, while the new dialog is not yet on the layer, so it is not suspended with
// the others. Pushing the shading and then the dialog turns a stack of shading, A into A, shading,
// B when B opens over A.
void UiManagementSystem::NotifyDialogOpen(ViewComponent& dialog) {
    _screenLayer.NotifySuspend();
    _dialogLayer.NotifySuspend();
    // A shading destroyed while dialogs were open (the layer has warned of it) is made again, as for the
    // first.
    const bool shown = _dialogLayer.Count() != 0 && _shading.Get() != nullptr;
    // The flag above has to be read before this call, which fills in a missing shading and would
    // hide the fact that it still needs to be shown.
    ViewShading& shading = PreparedShading();
    if (!shown) {
        shading.ShowInternal();
    }
    _dialogLayer.PushToTop(shading);
    _dialogLayer.PushToTop(dialog);
}

void UiManagementSystem::NotifyDialogClose(ViewComponent& dialog) {
    _dialogLayer.Remove(dialog);
    // A count of one with a living shading means that only the shading is left: the last dialog
    // has closed, so the screen gets control back.
    if (_dialogLayer.Count() == 1 && _shading.Get() != nullptr) {
        _shading->HideInternal();
        _dialogLayer.Remove(*_shading);
        _screenLayer.NotifyTopResume();
    } else {
        // With more dialogs open, the shading moves back under the topmost remaining one, which is resumed:
        // the player sees and can use the dialog that was open before, instead of a shaded, unusable one.
        ViewComponent* below = nullptr;
        // The list runs bottom to top, so the last match that stays in the variable is the topmost
        // dialog.
        for (const auto& entry : _dialogLayer.Views()) {
            if (ViewComponent* view = entry.Get(); view != nullptr && view != _shading.Get()) {
                below = view;
            }
        }
        if (below != nullptr && _shading.Get() != nullptr) {
            // Closing B in the stack A, shading, B leaves A, shading. Pushing the shading changes
            // nothing here, and pushing A then gives shading, A, so A is drawn above it again.
            _dialogLayer.PushToTop(*_shading);
            _dialogLayer.PushToTop(*below);
        }
        _dialogLayer.NotifyTopResume();
    }
    // Looked up by the dialog's dynamic type, the key its resolver is stored under. The dialog
    // goes back only after the layers are settled.
    auto it = _resolvers.find(typeid(dialog));
    if (it != _resolvers.end()) {
        it->second->Release(&dialog);
    }
}

// Asks every resolver for its views and cancels the dialogs on display. Dialogs already hiding are
// skipped, as their close is under way.
void UiManagementSystem::CloseDialogs() {
    // Borrowed, so that a close that closes dialogs again works on a list of its own.
    std::vector<ViewComponent*> views = std::move(_listed);
    for (auto& [type, resolver] : _resolvers) {
        views.clear();
        resolver->List(views);
        for (ViewComponent* view : views) {
            auto* dialog = dynamic_cast<ViewDialog<>*>(view);
            if (dialog != nullptr && dialog->IsAlive() && dialog->IsDisplayed() &&
                dialog->State() != ViewState::Hiding) {
                dialog->CloseCancel();
            }
        }
    }
    views.clear();
    // Returns the emptied vector with its capacity, so the next call can reuse the memory.
    _listed = std::move(views);
}

// Matches the exact type only: dialogs of a derived class sit under a key of their own and stay
// open.
void UiManagementSystem::CloseDialogs(std::type_index type) {
    auto it = _resolvers.find(type);
    if (it == _resolvers.end()) {
        return;
    }
    std::vector<ViewComponent*> views;
    it->second->List(views);
    for (ViewComponent* view : views) {
        auto* dialog = dynamic_cast<ViewDialog<>*>(view);
        if (dialog != nullptr && dialog->IsAlive() && dialog->IsDisplayed() &&
            dialog->State() != ViewState::Hiding) {
            dialog->CloseCancel();
        }
    }
}

// Returns the first displayed view in the resolver's own listing order. It never builds a view or
// a resolver, so asking has no effect on the map.
ViewComponent* UiManagementSystem::FindDisplayed(std::type_index type) const {
    auto it = _resolvers.find(type);
    if (it == _resolvers.end()) {
        return nullptr;
    }
    std::vector<ViewComponent*> views;
    it->second->List(views);
    for (ViewComponent* view : views) {
        if (view->IsDisplayed()) {
            return view;
        }
    }
    return nullptr;
}

void UiManagementSystem::OnSceneLoaded(Platform::Scene& scene) {
    CheckAndInitializeEventSystem();
    std::vector<Platform::SceneObject*> roots;
    scene.GetRootObjects(roots);
    std::vector<ViewComponent*> views;
    for (Platform::SceneObject* root : roots) {
        // Only views under a root object that carries a canvas itself are collected; a canvas
        // deeper in the tree does not count.
        if (root->GetComponent<Platform::Canvas>() == nullptr) {
            continue;
        }
        views.clear();
        root->GetComponentsInChildren<ViewComponent>(views, true);
        for (ViewComponent* view : views) {
            // The dynamic type, so a view of a derived class gets its own resolver rather than
            // sharing that of its base.
            std::type_index type = typeid(*view);
            auto& slot = _resolvers[type];
            if (!slot) {
                slot = CreateResolverFor(type, KindOf(*view));
            }
            // The same call that takes back a closed dialog puts a view placed in the scene into
            // its resolver's care, so later requests for the type go through that resolver.
            slot->Release(view);
            view->Initialize();
        }
    }
}

void UiManagementSystem::OnActiveSceneChanged(Platform::Scene*, Platform::Scene*) {
    CheckAndInitializeEventSystem();
}

void UiManagementSystem::CheckAndInitializeEventSystem() {
    // The engine's dispatcher is one per application rather than a scene object: make sure it listens.
    Platform::EventSystem::Attach();
    // Reached on every scene load and active scene change, so the navigator is made only when
    // there is none or the last one has been destroyed.
    if (_focus.Get() == nullptr) {
        _focus = &FocusNavigator::Create(*this);
    }
}

} // namespace Tarvo::UI
