/*
 * Runs the program from the command line to its exit status. Main parses the options, seeds the
 * random numbers, creates the application, boots it and hands it to the platform's driver with a
 * callback that settles the final status. Boot registers types, installs the scene loader and adds
 * the hooks before it names the first scene, since the scene and the hooks depend on what came
 * earlier. Status 2 means a bad command line, and 1 means missing content or unsaved progress.
 */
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
#include "game/Board/BoardTypes.h"
#include "game/Dev/Tools.h"
#include "game/Launch/GameLaunch.h"
#include "game/Model/ContentError.h"
#include "game/Model/ModelTypes.h"
#include "game/Screens/ScreenTypes.h"
#include "game/Services/AnalyticsSdkProvider.h"
#include "platform/Console.h"
#include "platform/Driver.h"
#include "platform/EndSignals.h"
#include "platform/PlatformTypes.h"
#include "platform/Preferences.h"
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
    app.AddStartupHook(StartupStage::BeforeSceneLoad, "Game.Initialize", &Core::GameLaunch::Initialize);
    // The launch routine queued by Game.Initialize in the earlier stage is carried on by this
    // loop. Hooks of one stage follow the order they are added, so this one stays ahead of the
    // other AfterSceneLoad hooks.
    app.AddStartupHook(StartupStage::AfterSceneLoad, "Loop.Initialize", &Tarvo::Loop::Initialize);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "GameAudio.Initialize", &Tarvo::GameAudio::Initialize);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "AnalyticsSdkProvider.Initialize",
                       &Core::AnalyticsSdkProvider::Initialize);
}

// Goes from the platform through the framework libraries to the game's own types. A new library
// with components or assets needs its call here, before Boot loads a scene.
void Launcher::RegisterTypes() {
    Platform::RegisterTypes();
    Tarvo::RegisterTypes();
    Tarvo::UI::RegisterTypes();
    Tarvo::Ads::RegisterTypes();
    Tarvo::AdMob::RegisterTypes();
    Sources::RegisterModelTypes();
    Sources::RegisterBoardTypes();
    Sources::RegisterScreenTypes();
}

void Launcher::DefineOptions(Platform::CommandLine& commandLine) {
    Dev::Tools::DefineOptions(commandLine);
}

void Launcher::Boot(Platform::Application& app) {
    RegisterTypes();
    Platform::SceneLoader::Install();
    AddStartupHooks(app);
    // Comes after the product's hooks, so that the tools' AfterSceneLoad hooks find the loop
    // already initialized.
    Dev::Tools::Install(app);
    app.Boot("Main");
}

int Launcher::Main(int argc, const char* const* argv) {
    Platform::CommandLine commandLine;
    Platform::Options options;
    // Every option has to be defined before Parse runs, including those of the ads SDK.
    Platform::Sdk::MobileAds::DefineOptions(commandLine);
    DefineOptions(commandLine);
    if (std::string error = commandLine.Parse(argc, argv, options); !error.empty()) {
        Platform::Console::Error(error);
        return 2;
    }
    if (commandLine.HelpRequested()) {
        std::printf("%s", commandLine.Help("tarvo-memory").c_str());
        return 0;
    }
    // A given seed makes the random sequence repeatable; without one the clock gives each run its
    // own.
    Platform::Random::Seed(options.seed.value_or(
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())));

    Tarvo::Logger<Launcher>::Info(
        std::string("started ") + (options.headless ? "headless" : "in a window") +
        (options.frames > 0 ? ", " + std::to_string(options.frames) + " frames" : ""));
    Platform::EndSignals::Install();
    // Declared outside the try block, so the application still exists in the handler while it is
    // shut down and the process-wide state is reset.
    auto app = std::make_unique<Platform::Application>(options);
    try {
        Boot(*app);
    } catch (const Core::ContentError& missing) {
        Platform::Console::Error(std::string("Cannot start: ") + missing.what());
        app->Shutdown();
        Platform::Statics::ResetAll();
        return 1;
    }
    return Platform::Run(std::move(app), "Tarvo Memory", [](int code) {
        // Whoever started the run must not take it for a success when the progress it made is not on disk.
        if (code == 0 && Platform::Preferences::LastFlushFailed()) {
            Platform::Console::Error("The progress could not be saved (see above); exiting with status 1");
            code = 1;
        }
        // Process-wide state (services, sessions, the game's configuration and the assets it holds) goes
        // while the engine it refers to still exists, not in the undefined order of static destruction.
        Platform::Statics::ResetAll();
        // Placed after the reset, so the process-wide state is already released if a caught signal
        // ends the process here.
        Platform::EndSignals::EndByCaughtSignal();
        return code;
    });
}

} // namespace Sources
