#pragma once
// The program's start: command line, application, start-up hooks in their fixed order, and the driver.

#include "platform/Application.h"

namespace Sources {

class Launcher {
public:
    static int Main(int argc, const char* const* argv);
    // Adds every start-up hook of the product to the application, in the order they run.
    static void AddStartupHooks(Platform::Application& app);
    // Every library's component and asset types, by name.
    static void RegisterTypes();
    // Types, scene files, the product's hooks and the development tools, then the first scene: what the
    // program does before its driver runs, shared with the tests.
    static void Boot(Platform::Application& app);
    // Adds the game's own command-line options (those of the development tools).
    static void DefineOptions(Platform::CommandLine& commandLine);
};

} // namespace Sources
