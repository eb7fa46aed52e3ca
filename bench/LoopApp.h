#pragma once
// A headless application on the main scene with the framework's frame loop: what the core benchmarks run in.

#include "framework/core/Loop.h"
#include "platform/Application.h"
#include "platform/Options.h"

namespace Bench {

inline Platform::Options HeadlessOptions() {
    Platform::Options options;
    options.headless = true;
    return options;
}

// Boots the application, the loop started once the main scene has loaded.
inline void BootWithLoop(Platform::Application& app) {
    app.AddStartupHook(Platform::StartupStage::AfterSceneLoad, "Loop.Initialize", &Tarvo::Loop::Initialize);
    app.Boot("Main");
}

} // namespace Bench
