#pragma once
// A tour of what the built-in player does not open by itself, with the keyboard focus shown on each stop, for
// the pictures of the views (--tour, with --shots): the menu, its settings and options panel, the statistics,
// the exit window, a chapter, a level and the window that asks before a level is left, then the daily board.
// It plays on the progress of the data folder and quits at the end; the screens and windows it opens are
// pictured by the view pictures, the panel by a picture of its own.

#include "platform/Routine.h"

namespace Platform {
class CommandLine;
}

namespace Sources::Dev {

class ScreenTour {
public:
    static constexpr const char* Option = "tour";

    static void DefineOptions(Platform::CommandLine& commandLine);
    // Start-up hook, once the first scene has loaded: starts the tour when the command line asks for it.
    static void Initialize();

private:
    static Platform::Routine Run();
};

} // namespace Sources::Dev
