#pragma once
// A tour of what the built-in player does not open by itself, with the keyboard focus shown on each stop, for
// the pictures of the views (--tour, with --shots): the menu, its settings and options panel, the list of
// languages, the statistics, the exit window, a chapter, a level, the window that asks before a level is left
// and the offer of more steps, the window that presents a new chapter, then the daily board and a full-screen
// ad over it. It plays on the progress of the data folder and quits at the end; the screens and windows it
// opens are pictured by the view pictures, the panel, the daily board and the ad by pictures of their own.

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
