#pragma once
// A headless application with the engine's and the game's types registered, on the repository's assets.

#include "support/TestApp.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace GameTests {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        Platform::RegisterTypes();
        Sources::RegisterTypes();
        Tarvo::Implementation::SessionProviderAsPreferences::Registration();
    }

    TestSupport::ConsoleCapture console;
    TestSupport::TempDir dir;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
};

} // namespace GameTests
