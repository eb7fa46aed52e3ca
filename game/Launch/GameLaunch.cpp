/*
 * Brings the game from its start-up hook to the menu in two steps. Initialize runs synchronously:
 * it fills the shared services, initializes Game and queues the Launch coroutine on the loop.
 * Launch then makes sure the main scene is active, adds the objects that scene lacks, and starts
 * input, analytics, menu, music and banner in that order. PlayMusic keeps itself going through its
 * own completion callback.
 */
#include "game/Launch/GameLaunch.h"

#include "framework/ads/AdAnchor.h"
#include "framework/core/Analytics/Analytics.h"
#include "framework/core/Analytics/AnalyticsEvent.h"
#include "framework/core/AudioChannel.h"
#include "framework/core/AudioInstance.h"
#include "framework/core/Localization/Localization.h"
#include "framework/core/Logger.h"
#include "framework/core/Loop.h"
#include "framework/core/Music.h"
#include "framework/core/Service.h"
#include "framework/ui/UiManagementSystem.h"
#include "game/Model/Game.h"
#include "game/Screens/BackKey.h"
#include "game/Screens/ScreenMenu.h"
#include "game/Services/Ads.h"
#include "platform/Assets.h"
#include "platform/Instantiate.h"
#include "platform/SceneLoader.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"
#include "platform/sdk/Analytics.h"

#include <memory>
#include <stdexcept>

namespace Sources::Core {

void GameLaunch::Initialize() {
    // Without its configuration the game cannot start at all: that is the error to name first.
    (void)Game::Config();
    // Launch later reaches the UI and the ads through Game, so they are handed over before the
    // routine is queued.
    Game::Shared shared;
    shared.ui = &Tarvo::Service<Tarvo::UI::UiManagementSystem>::Instance();
    shared.localization = &Tarvo::Service<Tarvo::Localization>::Instance();
    shared.analytics = &Tarvo::Service<Tarvo::Analytics>::Instance();
    shared.ads = std::make_shared<Ads>();
    Game::Share(std::move(shared));
    Game::Initialize();
    Tarvo::Loop::StartRoutine(Launch());
}

Platform::Routine GameLaunch::Launch() {
    // When the main scene is already active the load is skipped. Otherwise the routine suspends
    // here, and everything below waits for the scene.
    if (Platform::SceneManager::ActiveScene().Name() != MainScene) {
        std::shared_ptr<Platform::CustomWait> load = Platform::SceneLoader::LoadSceneAsync(MainScene);
        co_await load;
    }
    // Both calls search the active scene and build into it, so they come after the load.
    EnsureHeader();
    EnsureTurnDeviceMessage();
    const auto backKey = Platform::Event<>::Handler::Bind<&UI::BackKey::Dispatch>();
    // Removing first keeps a single handler if Launch runs again in the same process; two would
    // dispatch the back key twice per update.
    Tarvo::Loop::EventUpdate().Remove(backKey);
    Tarvo::Loop::EventUpdate().Add(backKey);
    Platform::AnalyticsSdk::Initialize();
    Tarvo::AnalyticsEvent::Create(LaunchedEvent);
    Game::UI().TransitionTo<UI::ScreenMenu>();
    PlayMusic();
    Game::Ads().Banner().Show(Tarvo::Ads::AdAnchor::Bottom);
}

void GameLaunch::EnsureHeader() {
    Ensure(HeaderName, HeaderTemplate);
}

void GameLaunch::EnsureTurnDeviceMessage() {
    Ensure(TurnDeviceName, TurnDeviceTemplate);
}

// A template that cannot be loaded is logged and skipped, so the launch goes on without that
// object. The name is set after instantiation because the search above goes by it: a second call
// finds the object and makes no duplicate.
void GameLaunch::Ensure(const char* name, const char* path) {
    if (Platform::SceneManager::ActiveScene().FindInDescendants(name) != nullptr) {
        return;
    }
    auto made = Platform::Assets::Load<Platform::Template>(path);
    if (!made) {
        Tarvo::Logger<GameLaunch>::Error(std::string("the ") + name + " '" + path + "' could not be loaded");
        return;
    }
    if (Platform::SceneObject* object = Platform::Instantiate(*made)) {
        object->SetName(name);
    }
}

void GameLaunch::PlayMusic() {
    auto music = Platform::Assets::Load<Tarvo::Implementation::Music>(MusicPath);
    if (!music) {
        Tarvo::Logger<GameLaunch>::Error(std::string("the music '") + MusicPath + "' could not be loaded");
        return;
    }
    Tarvo::AudioInstance* instance = music->PlayWithOption();
    // Without an instance there is nothing to attach the completion callback to, so the chain of
    // melodies ends here, as it does after a failed load.
    if (instance == nullptr) {
        return;
    }
    instance->SetFade(MusicFade)
        .SetChannel(Tarvo::AudioChannel::Music)
        .EventCompleted(Tarvo::AudioInstance::Callback::Bind<&GameLaunch::PlayMusic>());
}

} // namespace Sources::Core
