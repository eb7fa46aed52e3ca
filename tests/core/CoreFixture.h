#pragma once
// A headless application with the frame loop's start-up hook, and a log of what handlers saw.

#include "framework/core/Loop.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CoreTests {

class CoreFixture : public testing::Test {
protected:
    static constexpr double Frame = 1.0 / 60.0;

    // Boots the application; the loop's host is made after the first scene has loaded.
    void Boot() {
        app.AddStartupHook(Platform::StartupStage::AfterSceneLoad, "Loop.Initialize",
                           &Tarvo::Loop::Initialize);
        app.Boot("Main");
    }
    void Note(std::string entry) { log.push_back(std::move(entry)); }
    [[nodiscard]] std::string Joined() const {
        std::string joined;
        for (const auto& entry : log) {
            joined += (joined.empty() ? "" : " ") + entry;
        }
        return joined;
    }

    TestSupport::TempDir dir;
    // Before the application: handlers still write to it while the application shuts down.
    std::vector<std::string> log;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
};

} // namespace CoreTests
