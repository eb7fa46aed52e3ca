#pragma once
// The game's static facade: the configuration, the stored progress, the chapters built from both, the
// player's current selection and the world rectangle of the screen. Initialize builds the chapters once,
// before the first scene loads; the launch fills in the shared services.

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

    // Loaded on first use. Throws std::runtime_error naming the asset when it is missing or malformed.
    [[nodiscard]] static GameConfig& Config();
    [[nodiscard]] static GameSession& Session();
    [[nodiscard]] static Tarvo::WorldScreenRectangle& Screen();
    [[nodiscard]] static GameEnvironment& Data();
    // The shared services, taken at the start of Initialize (game/GameLaunch.h); they live for the run.
    [[nodiscard]] static Tarvo::UI::UiManagementSystem& UI();
    [[nodiscard]] static Tarvo::Localization& Localization();
    [[nodiscard]] static Tarvo::Analytics& Analytics();
    // The game's ad placements; built (and registered with the mediator) on first use, which Initialize
    // makes happen before the chapters are built.
    [[nodiscard]] static Sources::Core::Ads& Ads();
    // Empty until Initialize has run.
    [[nodiscard]] static const std::vector<std::unique_ptr<Chapter>>& Chapters();

    // Start-up hook (before the first scene loads): joins the stored progress with the configuration, so
    // that a save made with more or fewer chapters or levels keeps all progress that still has a place.
    static void Initialize();

private:
    // The world rectangle follows the screen (a turned device, a resized window).
    static void DeviceOnEventScreenChanged();
};

} // namespace Sources::Core
