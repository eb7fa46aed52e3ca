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
#include "game/Launch/Ads.h"
#include "game/Model/Game.h"
#include "game/Screens/ScreenMenu.h"
#include "platform/Assets.h"
#include "platform/Instantiate.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"
#include "platform/SceneObject.h"
#include "platform/Statics.h"
#include "platform/Template.h"
#include "platform/sdk/Analytics.h"

#include <memory>
#include <stdexcept>

namespace Sources::Core {

namespace {

struct Services {
    Tarvo::UI::UiManagementSystem* ui = nullptr;
    Tarvo::Localization* localization = nullptr;
    Tarvo::Analytics* analytics = nullptr;
};

Services& S() {
    static std::unique_ptr<Services> s;
    if (!s) {
        s = std::make_unique<Services>();
        Platform::Statics::OnReset([] { s.reset(); });
    }
    return *s;
}

template <class T> T& Require(T* service, const char* name) {
    if (service == nullptr) {
        throw std::logic_error(std::string("Game.") + name + " is used before the game was initialized");
    }
    return *service;
}

} // namespace

void GameLaunch::CreateServices() {
    Services& s = S();
    if (s.ui != nullptr) {
        return;
    }
    // Without its configuration the game cannot start at all: that is the error to name first.
    (void)Game::Config();
    s.ui = &Tarvo::Service<Tarvo::UI::UiManagementSystem>::Instance();
    s.localization = &Tarvo::Service<Tarvo::Localization>::Instance();
    s.analytics = &Tarvo::Service<Tarvo::Analytics>::Instance();
}

void GameLaunch::RequestLaunch() {
    Tarvo::Loop::StartRoutine(Launch());
}

Tarvo::UI::UiManagementSystem& GameLaunch::UI() {
    return Require(S().ui, "UI");
}

Tarvo::Localization& GameLaunch::Localization() {
    return Require(S().localization, "Localization");
}

Tarvo::Analytics& GameLaunch::Analytics() {
    return Require(S().analytics, "Analytics");
}

Platform::Routine GameLaunch::Launch() {
    if (Platform::SceneManager::ActiveScene().Name() != MainScene) {
        std::shared_ptr<Platform::CustomWait> load = Platform::SceneLoader::LoadSceneAsync(MainScene);
        co_await load;
    }
    EnsureHeader();
    Platform::AnalyticsSdk::Initialize();
    Tarvo::AnalyticsEvent::Create(LaunchedEvent);
    UI().TransitionTo<UI::ScreenMenu>();
    PlayMusic();
    Game::Ads().Banner().Show(Tarvo::Ads::AdAnchor::Bottom);
}

void GameLaunch::EnsureHeader() {
    if (Platform::SceneManager::ActiveScene().FindInDescendants(HeaderName) != nullptr) {
        return;
    }
    auto header = Platform::Assets::Load<Platform::Template>(HeaderTemplate);
    if (!header) {
        Tarvo::Logger<GameLaunch>::Error(std::string("the header '") + HeaderTemplate +
                                         "' could not be loaded");
        return;
    }
    Platform::SceneObject* bar = Platform::Instantiate(*header);
    if (bar != nullptr) {
        bar->SetName(HeaderName);
    }
}

void GameLaunch::PlayMusic() {
    auto music = Platform::Assets::Load<Tarvo::Implementation::Music>(MusicPath);
    if (!music) {
        Tarvo::Logger<GameLaunch>::Error(std::string("the music '") + MusicPath + "' could not be loaded");
        return;
    }
    Tarvo::AudioInstance* instance = music->PlayWithOption();
    if (instance == nullptr) {
        return;
    }
    instance->SetFade(MusicFade)
        .SetChannel(Tarvo::AudioChannel::Music)
        .EventCompleted(Tarvo::AudioInstance::Callback::Bind<&GameLaunch::PlayMusic>());
}

} // namespace Sources::Core

namespace Sources::Core {

Tarvo::UI::UiManagementSystem& Game::UI() {
    return GameLaunch::UI();
}

Tarvo::Localization& Game::Localization() {
    return GameLaunch::Localization();
}

Tarvo::Analytics& Game::Analytics() {
    return GameLaunch::Analytics();
}

} // namespace Sources::Core
