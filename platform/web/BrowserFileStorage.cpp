// The data folder of the browser build lives in the page's memory; the page keeps its files in IndexedDB
// (library_browser.js): it puts them back before main runs, and each commit copies the changed files of a
// folder in one transaction that the browser must have written to its disk before it reports success.
// Only then is a save reported, so that a save reported as done survives a reload, a closed tab and a
// browser that is killed.

#include "platform/Console.h"
#include "platform/FileStorage.h"
#include "platform/web/BrowserPage.h"

#include <emscripten/emscripten.h>

namespace Platform {

void FileStorage::Commit(const std::filesystem::path& folder) {
    tarvo_storage_commit(folder.empty() ? "." : folder.c_str());
}

} // namespace Platform

extern "C" {

// The page reports each commit: ok, or why the browser refused it (storage off, private window, quota).
// A refusal is told once; the game plays on, and later commits try again.
EMSCRIPTEN_KEEPALIVE void tarvo_storage_done(int ok, const char* folder, const char* message) {
    static bool refusalTold = false;
    if (ok != 0) {
        Platform::Console::Log(std::string("Storage|saved ") + folder + " in the browser's storage");
        refusalTold = false;
    } else if (!refusalTold) {
        refusalTold = true;
        Platform::Console::Error(std::string("Storage|the browser refused to keep the game's files (") +
                                 message +
                                 "); the game goes on, but what is played now may be gone next time");
    }
}
}
