#include "game/Launch/Launcher.h"

#include "framework/admob/AdMob.h"
#include "framework/admob/AdMobNetwork.h"
#include "framework/ads/Ads.h"
#include "framework/core/CoreTypes.h"
#include "framework/core/GameAudio.h"
#include "framework/core/Logger.h"
#include "framework/core/Loop.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "framework/ui/Ui.h"
#include "game/Dev/Autoplay.h"
#include "game/Dev/StartupProbe.h"
#include "game/Dev/ViewShots.h"
#include "game/Launch/AnalyticsSdkProvider.h"
#include "game/Launch/GameTypes.h"
#include "game/Model/Game.h"
#include "game/Screens/LevelTypes.h"
#include "game/Screens/MenuTypes.h"
#include "platform/Console.h"
#include "platform/Driver.h"
#include "platform/PlatformTypes.h"
#include "platform/Random.h"
#include "platform/SceneLoader.h"
#include "platform/Statics.h"
#include "platform/sdk/MobileAds.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace Sources {

void Launcher::AddStartupHooks(Platform::Application& app) {
    using Platform::StartupStage;
    app.AddStartupHook(StartupStage::SubsystemRegistration, "SessionProviderAsPreferences.Registration",
                       &Tarvo::Implementation::SessionProviderAsPreferences::Registration);
    app.AddStartupHook(StartupStage::AfterAssembliesLoaded, "AdMobNetwork.Registration",
                       &Tarvo::AdMob::AdMobNetwork::Registration);
    app.AddStartupHook(StartupStage::BeforeSceneLoad, "Game.Initialize", &Core::Game::Initialize);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "Loop.Initialize", &Tarvo::Loop::Initialize);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "GameAudio.Initialize", &Tarvo::GameAudio::Initialize);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "AnalyticsSdkProvider.Initialize",
                       &Core::AnalyticsSdkProvider::Initialize);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "Autoplay.Initialize", &UI::Autoplay::Initialize);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "StartupProbe.Initialize",
                       &UI::StartupProbe::Initialize);
}

void Launcher::RegisterTypes() {
    Platform::RegisterTypes();
    Tarvo::RegisterTypes();
    Tarvo::UI::RegisterTypes();
    Tarvo::Ads::RegisterTypes();
    Tarvo::AdMob::RegisterTypes();
    Sources::RegisterTypes();
    Sources::RegisterMenuTypes();
    Sources::RegisterLevelTypes();
}

void Launcher::DefineOptions(Platform::CommandLine& commandLine) {
    UI::Autoplay::DefineOptions(commandLine);
    UI::StartupProbe::DefineOptions(commandLine);
    commandLine.Define(
        UI::ViewShots::Option, "DIR",
        "write a PNG of each screen as it is displayed and of each window as it opens into DIR");
}

void Launcher::Boot(Platform::Application& app) {
    RegisterTypes();
    Platform::SceneLoader::Install();
    AddStartupHooks(app);
    if (const Platform::Options& options = app.GetOptions(); options.Has(UI::ViewShots::Option)) {
        UI::ViewShots::Start(app, options.Get(UI::ViewShots::Option));
    }
    app.Boot("Main");
}

int Launcher::Main(int argc, const char* const* argv) {
    Platform::CommandLine commandLine;
    Platform::Options options;
    Platform::Sdk::MobileAds::DefineOptions(commandLine);
    DefineOptions(commandLine);
    if (std::string error = commandLine.Parse(argc, argv, options); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (commandLine.HelpRequested()) {
        std::printf("%s", commandLine.Help("tarvo-memory").c_str());
        return 0;
    }
    Platform::Random::Seed(options.seed.value_or(
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())));

    Tarvo::Logger<Launcher>::Info(
        std::string("started ") + (options.headless ? "headless" : "in a window") +
        (options.frames > 0 ? ", " + std::to_string(options.frames) + " frames" : ""));
    auto app = std::make_unique<Platform::Application>(options);
    Boot(*app);
    // Process-wide state (services, sessions, the game's configuration and the assets it holds) goes while
    // the engine it refers to still exists, not in the undefined order of static destruction.
    return Platform::Run(std::move(app), "Tarvo Memory", [] { Platform::Statics::ResetAll(); });
}

} // namespace Sources
