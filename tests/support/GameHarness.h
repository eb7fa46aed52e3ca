#pragma once
// The whole game, headless, on the repository's assets and a fresh data folder: started through the
// launcher's own hooks, driven through the real input path (pointer events at the middle of a widget) and
// read back through its views and stored preferences.

#include "platform/Application.h"
#include "platform/Math.h"
#include "support/TestApp.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class SceneObject;
}

namespace TestSupport {

class GameHarness {
public:
    struct Settings {
        // Development build: debug panels shown.
        bool development = false;
        // Called before the launch, with the options (add command-line options here).
        std::function<void(Platform::Options&)> configure;
        // Stored preferences to start from (written before the start-up hooks run).
        std::vector<std::pair<std::string, std::string>> preferences;
    };

    explicit GameHarness(const std::filesystem::path& dataDir);
    GameHarness(const std::filesystem::path& dataDir, Settings settings);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    [[nodiscard]] Platform::Application& App() noexcept { return *_app; }

    void RunFrames(int count);
    // Runs frames until the condition holds; false when it still does not after maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600);
    // Runs until the view of that class is displayed (its show animation finished) and, for a screen, no
    // dialog or its shading lies over it.
    bool WaitForView(std::string_view className, int maxFrames = 600);

    // The object of that name (or path "a/b") in any loaded scene, inactive ones included; null when none.
    [[nodiscard]] Platform::SceneObject* Find(std::string_view name) const;
    // Within the displayed view of that class, or within its content under the safe-area rectangle ("Safe").
    static constexpr const char* SafeArea = "Safe";
    [[nodiscard]] Platform::SceneObject* FindInView(std::string_view className, std::string_view path) const;
    // The middle of the object's rectangle in screen pixels; nothing when it has no UI rectangle.
    [[nodiscard]] std::optional<Platform::Vector2> ScreenCenter(const Platform::SceneObject& object) const;

    // A tap (pointer down and up) at the screen position, delivered over the next frames.
    void ClickAt(Platform::Vector2 position);
    // A tap at the middle of the object; false when it has no UI rectangle or is not active.
    bool Click(const Platform::SceneObject& object);
    // A tap on the object at the path inside the displayed view of that class.
    bool Click(std::string_view className, std::string_view path);

    // The class names of the displayed screen and of the dialogs from bottom to top ("" when none).
    [[nodiscard]] std::string ActiveScreen() const;
    [[nodiscard]] std::vector<std::string> OpenDialogs() const;
    [[nodiscard]] bool IsDisplayed(std::string_view className) const;

    // The stored text under the preferences key, after a save of the sessions as at a suspend.
    [[nodiscard]] std::optional<std::string> StoredPreference(const std::string& key);

    [[nodiscard]] const ConsoleCapture& Console() const noexcept { return _console; }

private:
    void Frame();

    ConsoleCapture _console;
    std::unique_ptr<Platform::Application> _app;
};

} // namespace TestSupport
