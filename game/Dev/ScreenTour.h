#pragma once
// A tour of what the built-in player does not open by itself, with the keyboard focus shown on each stop, for
// the pictures of the views (--tour, with --shots): the menu, its settings and options panel, the list of
// languages, the statistics, the exit window, the window that presents a new chapter, the daily board with
// the offer of more steps over it and the video it shows, a chapter, a level and the window that asks before
// a level is left; then, without the focus, everything else that a player may meet (Everything()). It plays
// on the progress of the data folder and quits at the end; the screens and windows it opens are pictured by
// the view pictures, the stops with the focus that other pictures also show by pictures of their own.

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
    // From the menu, with the focus: the new chapter's window, the daily board, the out-of-moves offer over
    // it and its video, then back to the menu.
    static Platform::Routine Daily();
    // The rest of what a player meets, pictured without the focus: the level's panel, the hint, the
    // out-of-moves window, the ads, the menu's panel, languages and notes, a chapter opened, a
    // locked level's note.
    static Platform::Routine Everything();
};

} // namespace Sources::Dev
