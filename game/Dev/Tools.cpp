/*
 * Gathers the development tools behind two calls, one that defines their command-line options and
 * one that hooks them into the application. Four tools bring their own options and an
 * AfterSceneLoad hook; the pictures are defined and started here directly.
 */
#include "game/Dev/Tools.h"

#include "game/Dev/Autoplay.h"
#include "game/Dev/FrameMeter.h"
#include "game/Dev/ScreenTour.h"
#include "game/Dev/StartupProbe.h"
#include "game/Dev/ViewShots.h"
#include "platform/Application.h"
#include "platform/Options.h"

namespace Sources::Dev {

void Tools::DefineOptions(Platform::CommandLine& commandLine) {
    Autoplay::DefineOptions(commandLine);
    StartupProbe::DefineOptions(commandLine);
    FrameMeter::DefineOptions(commandLine);
    ScreenTour::DefineOptions(commandLine);
    commandLine.Define(
        ViewShots::Option, "DIR",
        "write a PNG of each screen as it is displayed and of each window as it opens into DIR");
}

void Tools::Install(Platform::Application& app) {
    using Platform::StartupStage;
    app.AddStartupHook(StartupStage::AfterSceneLoad, "Autoplay.Initialize", &Autoplay::Initialize);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "StartupProbe.Initialize", &StartupProbe::Initialize);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "FrameMeter.Initialize", &FrameMeter::Initialize);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "ScreenTour.Initialize", &ScreenTour::Initialize);
    // Started at once instead of through a hook, because it needs the folder from the option. It
    // only adds an end-of-frame callback, which does nothing until a UI system is found.
    if (const Platform::Options& options = app.GetOptions(); options.Has(ViewShots::Option)) {
        ViewShots::Start(app, options.Get(ViewShots::Option));
    }
}

} // namespace Sources::Dev
