#pragma once
// The one object through which the game switches screens and opens dialogs. It owns one view resolver per
// exact view class, the screen layer and the dialog layer, the active screen and the shading under the
// topmost dialog, and adopts the views that loaded scenes contain.

#include "framework/ui/FocusNavigator.h"
#include "framework/ui/Layer.h"
#include "framework/ui/ViewDialog.h"
#include "framework/ui/ViewResolvers.h"
#include "framework/ui/ViewScreen.h"
#include "framework/ui/ViewShading.h"
#include "platform/Console.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace Platform {
class Scene;
}

namespace Tarvo::UI {

template <class TResult> class ViewDialog;

enum class Transition : int {
    Sequence = 0,       // the old screen hides first; the new one shows once the old one looks hidden
    Simultaneously = 1, // both start at once
};

class Settings {
public:
    [[nodiscard]] const std::string& TemplatesFolder() const noexcept { return _templatesFolder; }
    [[nodiscard]] UI::Transition Transition() const noexcept { return _transition; }
    Settings& SetTemplatesFolder(std::string path) {
        _templatesFolder = std::move(path);
        return *this;
    }
    Settings& SetTransition(UI::Transition transition) {
        _transition = transition;
        return *this;
    }

private:
    std::string _templatesFolder = "Views";
    UI::Transition _transition = UI::Transition::Sequence;
};

class UiManagementSystem {
public:
    using ViewComponent = Implementation::ViewComponent;

    UiManagementSystem();
    UiManagementSystem(const UiManagementSystem&) = delete;
    UiManagementSystem& operator=(const UiManagementSystem&) = delete;
    ~UiManagementSystem();

    [[nodiscard]] UI::Settings& Settings() noexcept { return _settings; }

    template <class TScreen> TScreen& TransitionTo() { return TransitionTo<TScreen>(_settings.Transition()); }
    template <class TScreen> TScreen& TransitionTo(UI::Transition transition) {
        auto& screen = dynamic_cast<TScreen&>(Resolve<TScreen>());
        TransitionTo(screen, transition);
        return screen;
    }
    void TransitionTo(ViewScreen& screen, UI::Transition transition);

    // The dialog of the class from its resolver, not yet shown.
    template <class TDialog> TDialog& Create() { return dynamic_cast<TDialog&>(Resolve<TDialog>()); }
    // Builds an instance of the dialog class into its pool, and the shading, unless they are there already:
    // the dialog's first opening then loads and builds nothing (call it where a pause does not show, before
    // the dialog may be needed).
    template <class TDialog> void Prepare() {
        static_assert(KindOf<TDialog>() == ViewKind::Dialog, "only dialogs are pooled");
        Prepare(typeid(TDialog));
    }

    // Cancels every open dialog.
    void CloseDialogs();
    template <class TDialog> void CloseDialogs() { CloseDialogs(typeid(TDialog)); }

    // A view of the exact class is displayed; never creates a resolver.
    template <class T> [[nodiscard]] bool IsActive() const { return FindDisplayed(typeid(T)) != nullptr; }
    template <class T> bool FindActive(T*& view) const {
        view = dynamic_cast<T*>(FindDisplayed(typeid(T)));
        return view != nullptr;
    }

    // A view of the exact class: from its resolver, or from a new resolver made for it.
    template <class T> ViewComponent& Resolve() { return Resolve(typeid(T), KindOf<T>()); }

    // Called by dialogs when they start showing and when their hiding completed.
    void NotifyDialogOpen(ViewComponent& dialog);
    void NotifyDialogClose(ViewComponent& dialog);

    [[nodiscard]] ViewScreen* ActiveScreen() const noexcept { return _activeScreen.Get(); }
    // The screens active before each transition, the latest MaxScreensHistory of them.
    static constexpr std::size_t MaxScreensHistory = 64;
    [[nodiscard]] const std::vector<Platform::Ref<ViewScreen>>& ScreensHistory() const noexcept {
        return _screensHistory;
    }
    [[nodiscard]] const Implementation::Layer& ScreenLayer() const noexcept { return _screenLayer; }
    [[nodiscard]] const Implementation::Layer& DialogLayer() const noexcept { return _dialogLayer; }
    [[nodiscard]] ViewShading* Shading() const noexcept { return _shading.Get(); }
    // The keyboard and gamepad focus; made with the first scene.
    [[nodiscard]] FocusNavigator* Focus() const noexcept { return _focus.Get(); }

    // The template path of a view class: the templates folder (or the class name when it is empty), "/", the
    // name.
    [[nodiscard]] std::string GetPath(const std::string& className) const;

    enum class ViewKind { Screen, Dialog, Shading, Other };

private:
    template <class T> static constexpr ViewKind KindOf() {
        if constexpr (std::is_base_of_v<ViewScreen, T>) {
            return ViewKind::Screen;
        } else if constexpr (std::is_base_of_v<ViewDialog<void>, T>) {
            return ViewKind::Dialog;
        } else if constexpr (std::is_same_v<ViewShading, T>) {
            return ViewKind::Shading;
        } else {
            return ViewKind::Other;
        }
    }
    static ViewKind KindOf(const ViewComponent& view);

    ViewComponent& Resolve(std::type_index type, ViewKind kind);
    void Prepare(std::type_index dialogType);
    ViewShading& PreparedShading();
    bool TryResolveView(std::type_index type, ViewComponent*& view);
    std::unique_ptr<Resolvers::IViewResolver> CreateResolverFor(std::type_index type, ViewKind kind);
    void CloseDialogs(std::type_index type);
    ViewComponent* FindDisplayed(std::type_index type) const;
    void OnSceneLoaded(Platform::Scene& scene);
    void OnActiveSceneChanged(Platform::Scene* previous, Platform::Scene* next);
    void CheckAndInitializeEventSystem();

    std::map<std::type_index, std::unique_ptr<Resolvers::IViewResolver>> _resolvers;
    std::vector<Platform::Ref<ViewScreen>> _screensHistory;
    // The views a resolver lists while dialogs are closed, kept for the next time.
    std::vector<ViewComponent*> _listed;
    Platform::Ref<ViewScreen> _activeScreen;
    Platform::Ref<ViewShading> _shading;
    Platform::Ref<FocusNavigator> _focus;
    Implementation::Layer _screenLayer{0, 90, 10};
    Implementation::Layer _dialogLayer{100, 1000, 10};
    UI::Settings _settings;
};

} // namespace Tarvo::UI
