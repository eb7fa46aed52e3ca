#pragma once
// What the command line chose. Layers above the engine define options of their own and read them from the
// extra values.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// A change of the screen's size before a given frame (counted from 1): a test hook for turning the device
// or resizing the window while the game runs.
struct ScreenChange {
    int frame = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenChange&) const = default;
};

struct Options {
    // The largest side of a screen: the software renderer's pictures of it (screenshots) stay within
    // 1 GiB, and the blitter's offsets within an int.
    static constexpr int MaxScreenSide = 16384;

    bool headless = false;
    int frames = 0; // 0: run until quit
    std::optional<unsigned> seed;
    std::string dataDir;   // empty: the platform's per-user folder
    std::string assetsDir; // empty: the assets next to the executable or of the source tree
    int screenWidth = 2340;
    int screenHeight = 1080;
    bool screenGiven = false;
    std::optional<std::array<float, 4>> safeArea; // x, y, width, height in pixels, origin bottom left
    std::vector<ScreenChange> screenChanges;      // in frame order
    std::string language;
    bool development = false;
    std::string screenshot;        // PNG written at the end of the run
    int screenshotEvery = 0;       // and every N frames when set
    double frameTime = 1.0 / 60.0; // headless frame duration
    int fps = 0;                   // a window's frames a second; 0: the display's refresh rate
    std::map<std::string, std::string> extra;

    [[nodiscard]] bool Has(const std::string& name) const { return extra.contains(name); }
    [[nodiscard]] std::string Get(const std::string& name, const std::string& fallback = {}) const {
        auto it = extra.find(name);
        return it != extra.end() ? it->second : fallback;
    }
};

// A command-line parser that knows the engine's options and any that the layers above define.
class CommandLine {
public:
    CommandLine();
    // An option --name, with a value when valueName is not empty; it lands in Options::extra.
    void Define(std::string name, std::string valueName, std::string help);
    // Returns an error text for an unknown option or a bad value; empty on success. --help sets
    // helpRequested.
    std::string Parse(int argc, const char* const* argv, Options& options);
    [[nodiscard]] bool HelpRequested() const noexcept { return _helpRequested; }
    [[nodiscard]] std::string Help(const std::string& program) const;

private:
    struct Definition {
        std::string name;
        std::string valueName;
        std::string help;
        bool builtIn;
    };
    std::vector<Definition> _definitions;
    bool _helpRequested = false;
};

} // namespace Platform
