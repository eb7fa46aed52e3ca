/*
 * Boots the game in a headless application and drives it from a test, one frame at a time. Nothing
 * advances by itself: waits, clicks and the preference check run the frames they need, while the
 * lookups only read the current state. Waiting for a view, clicking by class name and IsDisplayed
 * share one test of what counts as open, DisplayedView.
 */
#include "support/GameHarness.h"

#include "framework/core/Service.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Launch/Launcher.h"
#include "platform/Gamepads.h"
#include "platform/Input.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/ui/EventSystem.h"

namespace TestSupport {

namespace {

using View = Tarvo::UI::Implementation::ViewComponent;

// Null until the UI service is instantiated, so the queries below report nothing open during early
// frames.
Tarvo::UI::UiManagementSystem* System() {
    if (!Tarvo::Service<Tarvo::UI::UiManagementSystem>::IsInstantiated()) {
        return nullptr;
    }
    return &Tarvo::Service<Tarvo::UI::UiManagementSystem>::Instance();
}

bool IsOpen(const View& view) {
    return view.IsDisplayed() && view.State() == Tarvo::UI::ViewState::Displayed;
}

View* DisplayedView(std::string_view className) {
    auto* ui = System();
    if (ui == nullptr) {
        return nullptr;
    }
    // A screen counts once nothing lies over it: the shading of the last dialog is gone too.
    if (View* screen = ui->ActiveScreen();
        screen != nullptr && screen->TypeName() == className && IsOpen(*screen)) {
        // A matching screen under displayed shading ends the search with null; the dialogs are not
        // tried.
        View* shading = ui->Shading();
        return shading == nullptr || !shading->IsDisplayed() ? screen : nullptr;
    }
    for (const auto& dialog : ui->DialogLayer().Views()) {
        if (dialog.Get() != nullptr && dialog->TypeName() == className && IsOpen(*dialog)) {
            return dialog.Get();
        }
    }
    return nullptr;
}

} // namespace

GameHarness::GameHarness(const std::filesystem::path& dataDir) : GameHarness(dataDir, Settings{}) {}

GameHarness::GameHarness(const std::filesystem::path& dataDir, Settings settings) {
    Platform::Options options = HeadlessOptions(dataDir);
    options.development = settings.development;
    // Runs last, so it can override both the headless defaults and the development flag.
    if (settings.configure) {
        settings.configure(options);
    }
    _app = std::make_unique<Platform::Application>(options);
    // Preferences need the application to exist and must be in place before Boot, so that the
    // launcher starts with them.
    for (const auto& [key, value] : settings.preferences) {
        Platform::Preferences::SetString(key, value);
    }
    Sources::Launcher::Boot(*_app);
}

GameHarness::~GameHarness() {
    _app->Shutdown();
}

void GameHarness::RunFrames(int count) {
    for (int i = 0; i < count && !_app->IsQuitRequested(); ++i) {
        Frame();
    }
}

void GameHarness::Frame() {
    // As the headless driver does: gamepad events pushed into SDL's queue arrive before the frame.
    Platform::Gamepads::Pump();
    // The step is fixed, so 60 frames make one second of game time however fast the machine runs.
    _app->RunFrame(1.0 / 60.0);
}

// The condition is checked before each frame and once more after the last: with maxFrames 3 that
// is up to four checks and three frames. One that already holds costs no frame. Unlike RunFrames,
// this does not stop when a quit is requested.
bool GameHarness::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        Frame();
    }
    return condition();
}

bool GameHarness::WaitForView(std::string_view className, int maxFrames) {
    return RunUntil([&] { return DisplayedView(className) != nullptr; }, maxFrames);
}

// For "Panel/Button/Label", "Panel" is searched at any depth and "Button/Label" is then resolved
// from it. If that remainder is missing, the search moves on to the next scene, not to another
// "Panel" in the same one. The persistent scene comes last.
Platform::SceneObject* GameHarness::Find(std::string_view name) const {
    std::size_t slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    auto search = [&](const Platform::Scene& scene) -> Platform::SceneObject* {
        Platform::SceneObject* found = scene.FindInDescendants(first);
        if (found != nullptr && slash != std::string_view::npos) {
            found = found->Find(name.substr(slash + 1));
        }
        return found;
    };
    for (std::size_t i = 0; i < Platform::SceneManager::SceneCount(); ++i) {
        if (Platform::SceneObject* found = search(Platform::SceneManager::GetSceneAt(i))) {
            return found;
        }
    }
    return search(Platform::SceneManager::PersistentScene());
}

Platform::SceneObject* GameHarness::FindInView(std::string_view className, std::string_view path) const {
    View* view = DisplayedView(className);
    if (view == nullptr) {
        return nullptr;
    }
    if (Platform::SceneObject* found = view->GetSceneObject().Find(path)) {
        return found;
    }
    // A view's content sits in its safe-area rectangle: the paths are the same below it.
    Platform::SceneObject* content = view->GetSceneObject().Find(SafeArea);
    return content != nullptr ? content->Find(path) : nullptr;
}

std::optional<Platform::Vector2> GameHarness::ScreenCenter(const Platform::SceneObject& object) const {
    Platform::Vector2 point;
    if (!Platform::EventSystem::ScreenPointOf(object, point)) {
        return std::nullopt;
    }
    return point;
}

// Press and release go into separate frames, so the press is handled before the release arrives. A
// click therefore advances the game by two frames.
void GameHarness::ClickAt(Platform::Vector2 position) {
    Platform::Input::QueuePointer({Platform::PointerEvent::Type::Down, position, 0});
    Frame();
    Platform::Input::QueuePointer({Platform::PointerEvent::Type::Up, position, 0});
    Frame();
}

// True means the pointer events were sent to the object's centre; whether the object reacted is
// for the caller to check.
bool GameHarness::Click(const Platform::SceneObject& object) {
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    std::optional<Platform::Vector2> middle = ScreenCenter(object);
    if (!middle) {
        return false;
    }
    ClickAt(*middle);
    return true;
}

bool GameHarness::Click(std::string_view className, std::string_view path) {
    Platform::SceneObject* object = FindInView(className, path);
    return object != nullptr && Click(*object);
}

std::string GameHarness::ActiveScreen() const {
    auto* ui = System();
    View* screen = ui != nullptr ? ui->ActiveScreen() : nullptr;
    return screen != nullptr ? screen->TypeName() : std::string();
}

std::vector<std::string> GameHarness::OpenDialogs() const {
    std::vector<std::string> names;
    if (auto* ui = System()) {
        for (const auto& dialog : ui->DialogLayer().Views()) {
            // Looser than IsOpen, as the view state is not checked: a dialog can be listed here
            // while IsDisplayed still answers false for it.
            if (dialog.Get() != nullptr && dialog->IsDisplayed()) {
                names.push_back(dialog->TypeName());
            }
        }
    }
    return names;
}

bool GameHarness::IsDisplayed(std::string_view className) const {
    return DisplayedView(className) != nullptr;
}

// Pausing first lets anything the game stores on a pause be included in the answer. This is not a
// plain read: it sends a pause and a resume and runs two frames. A missing key gives nullopt,
// which keeps it apart from a stored empty string.
std::optional<std::string> GameHarness::StoredPreference(const std::string& key) {
    _app->NotifyPause(true);
    Frame();
    _app->NotifyPause(false);
    Frame();
    if (!Platform::Preferences::HasKey(key)) {
        return std::nullopt;
    }
    return Platform::Preferences::GetString(key);
}

} // namespace TestSupport
