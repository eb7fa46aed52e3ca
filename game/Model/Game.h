#pragma once
// The game's static facade: the configuration, the stored progress, the chapters built from both, the
// player's current selection, the world rectangle of the screen, and the shared services and placements that
// the launch hands over. Every layer of the game reads it; it knows nothing of them.

#include "game/Model/Chapter.h"
#include "game/Model/GameConfig.h"
#include "game/Model/GameEnvironment.h"
#include "game/Model/GameSession.h"

#include <memory>
#include <vector>

namespace Tarvo {
class Analytics;
class Localization;
class WorldScreenRectangle;
namespace UI {
class UiManagementSystem;
}
} // namespace Tarvo

namespace Sources::Core {

class Ads;

class Game {
public:
    // The world half-height of the view.
    static constexpr float CameraSize = 5.12f;
    static constexpr const char* ConfigPath = "GameConfig";

    // The shared services and the game's ad placements, which the launch makes before the chapters are
    // built (game/Launch/GameLaunch.h); they live for the run.
    struct Shared {
        Tarvo::UI::UiManagementSystem* ui = nullptr;
        Tarvo::Localization* localization = nullptr;
        Tarvo::Analytics* analytics = nullptr;
        std::shared_ptr<Sources::Core::Ads> ads;
    };

    // Loaded on first use. Throws ContentError naming the asset and the folder when it is missing or cannot
    // be read.
    [[nodiscard]] static GameConfig& Config();
    [[nodiscard]] static GameSession& Session();
    [[nodiscard]] static Tarvo::WorldScreenRectangle& Screen();
    [[nodiscard]] static GameEnvironment& Data();
    // What Share gave; each throws std::logic_error when used before.
    [[nodiscard]] static Tarvo::UI::UiManagementSystem& UI();
    [[nodiscard]] static Tarvo::Localization& Localization();
    [[nodiscard]] static Tarvo::Analytics& Analytics();
    [[nodiscard]] static Sources::Core::Ads& Ads();
    // The UI system, or null before the launch has shared it (for what may run before: the back key, the
    // development tools).
    [[nodiscard]] static Tarvo::UI::UiManagementSystem* FindUI() noexcept;
    // Empty until Initialize has run.
    [[nodiscard]] static const std::vector<std::unique_ptr<Chapter>>& Chapters();

    static void Share(Shared shared);
    // Joins the stored progress with the configuration, so that a save made with more or fewer chapters or
    // levels keeps all progress that still has a place, and builds the chapters. Run once at start-up, by
    // the launch's hook, before the first scene loads.
    static void Initialize();

private:
    // The world rectangle follows the screen (a turned device, a resized window).
    static void DeviceOnEventScreenChanged();
};

} // namespace Sources::Core
