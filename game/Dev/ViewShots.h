#pragma once
// Pictures of the game's views for reviews and documentation: a PNG of each screen as it becomes displayed
// (a level once its board is dealt and turned down), of each dialog as it opens and of the turn-your-device
// message as it comes up, numbered in order and named after the view ("003_ScreenChapter.png").

#include "platform/Ref.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Platform {
class Application;
}

namespace Tarvo::UI::Implementation {
class ViewComponent;
}

namespace Sources::Dev {

class ViewShots {
public:
    static constexpr const char* Option = "shots";

    // Starts watching the views of the application; pictures go into the folder, made when missing. False,
    // with an error line, when the folder cannot be made.
    static bool Start(Platform::Application& app, const std::filesystem::path& folder);
    // Pictures the screen now under the name, when the pictures were started: a state of a view that is not a
    // showing of its own (an open panel).
    static void Take(const std::string& name);
    // The pictures were started in this run.
    [[nodiscard]] static bool IsStarted();
    // The files written so far in this run.
    [[nodiscard]] static const std::vector<std::filesystem::path>& Written();

private:
    static void OnEndOfFrame();
};

} // namespace Sources::Dev
