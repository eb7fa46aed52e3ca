#pragma once
// A headless application with the engine's and the game's types registered, on the repository's assets.

#include "framework/core/CoreTypes.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "game/Board/BoardTypes.h"
#include "game/Model/ModelTypes.h"
#include "platform/PlatformTypes.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace GameTests {

// The types the game's assets name, as the launcher registers them.
inline void RegisterTypes() {
    Platform::RegisterTypes();
    Tarvo::RegisterTypes();
    Sources::RegisterModelTypes();
    Sources::RegisterBoardTypes();
}

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        RegisterTypes();
        Tarvo::Implementation::SessionProviderAsPreferences::Registration();
    }

    TestSupport::ConsoleCapture console;
    TestSupport::TempDir dir;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
};

} // namespace GameTests
