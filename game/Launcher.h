#pragma once
// The program's start: command line, application, start-up hooks in their fixed order, and the driver.

#include "platform/Application.h"

namespace Sources {

class Launcher {
public:
    static int Main(int argc, const char* const* argv);
    // Adds every start-up hook of the system to the application, in the order they run.
    static void AddStartupHooks(Platform::Application& app);
};

} // namespace Sources
