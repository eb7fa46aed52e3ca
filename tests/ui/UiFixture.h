#pragma once
// A headless application on the UI fixtures' assets with the engine's, the framework's and the UI's types
// registered and the loop started: what the UI tests build their screens on.

#include "framework/core/CoreTypes.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "framework/ui/Ui.h"
#include "framework/ui/UiManagementSystem.h"
#include "platform/Application.h"
#include "platform/PlatformTypes.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace UiTests {

class UiFixture : public testing::Test {
protected:
    // `registerOwnTypes` registers the test's views and components before the loop starts.
    template <typename RegisterOwnTypes> explicit UiFixture(RegisterOwnTypes registerOwnTypes) {
        auto options = TestSupport::HeadlessOptions(_dir.Path());
        options.assetsDir = (TestSupport::FixturesDir() / "ui").string();
        _app = std::make_unique<Platform::Application>(options);
        Platform::RegisterTypes();
        Tarvo::RegisterTypes();
        Tarvo::UI::RegisterTypes();
        registerOwnTypes();
        Tarvo::Loop::Initialize();
    }
    ~UiFixture() override { _app->Shutdown(); }

    static Tarvo::UI::UiManagementSystem& Ui() {
        return Tarvo::Service<Tarvo::UI::UiManagementSystem>::Instance();
    }
    void Frames(int n) { _app->RunFrames(n); }

    TestSupport::ConsoleCapture console;

private:
    TestSupport::TempDir _dir;
    std::unique_ptr<Platform::Application> _app;
};

} // namespace UiTests
