/*
 * One table of definitions drives the command line: the constructor enters the engine's options,
 * Define appends more, Parse looks names up in it and Help prints it. Define has to come before
 * Parse, or the name is reported as unknown. Parse writes into the caller's Options as it goes and
 * stops at the first error, so what came before the bad option stays applied. ParseFinite refuses
 * text that is no finite number, and its callers add the limits of each option.
 */
#include "platform/Options.h"

#include "platform/NumberText.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <type_traits>

namespace Platform {

namespace {

// The whole text as a number; "nan" and "inf" are no numbers of a frame time or a position.
template <class T> bool ParseFinite(const std::string& text, T& out) {
    T value{};
    if (!ParseNumber(text, value)) {
        return false;
    }
    // ParseNumber accepts "nan" and "inf" for floating types. A comparison with nan is false, so a
    // later test such as frameTime <= 0 would let it through.
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    out = value;
    return true;
}

// Splits at the first 'x': "1080x2340" gives 1080 and 2340, and a second 'x' makes the height no
// number. On false, width and height may already have been written, so a caller must not go on
// with them.
bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    return x != std::string::npos && ParseFinite(text.substr(0, x), width) &&
           ParseFinite(text.substr(x + 1), height) && width > 0 && height > 0 &&
           width <= Options::MaxScreenSide && height <= Options::MaxScreenSide;
}

// Takes four numbers and refuses a fifth. The corner may be zero or negative, but width and height
// must be above 0.
bool ParseSafeArea(const std::string& text, std::array<float, 4>& out) {
    std::stringstream stream(text);
    std::string part;
    for (int i = 0; i < 4; ++i) {
        if (!std::getline(stream, part, ',') || !ParseFinite(part, out[i])) {
            return false;
        }
    }
    return !std::getline(stream, part, ',') && out[2] > 0 && out[3] > 0;
}

// "300:1080x2340,600:2340x1080": frames in increasing order.
bool ParseScreenChanges(const std::string& text, std::vector<ScreenChange>& out) {
    // getline yields no empty part after a closing comma, so that comma has to be caught here.
    if (text.empty() || text.back() == ',') {
        return false;
    }
    std::stringstream stream(text);
    std::string part;
    std::vector<ScreenChange> changes;
    while (std::getline(stream, part, ',')) {
        auto colon = part.find(':');
        ScreenChange change;
        // Frames must strictly increase, so a frame named twice is refused and no two changes fall
        // on the same one.
        if (colon == std::string::npos || !ParseFinite(part.substr(0, colon), change.frame) ||
            change.frame < 1 || !ParseSize(part.substr(colon + 1), change.width, change.height) ||
            (!changes.empty() && change.frame <= changes.back().frame)) {
            return false;
        }
        changes.push_back(change);
    }
    if (changes.empty()) {
        return false;
    }
    // Replaces the whole list, and only once every part has passed: a second --resize-at drops the
    // changes of the first.
    out = std::move(changes);
    return true;
}

} // namespace

CommandLine::CommandLine() {
    // The last flag marks options that Parse handles by name. An entry with true needs a branch
    // there, or its value is dropped without an error; audio has false, so its text goes unchecked
    // into Options::extra.
    _definitions = {
        {"help", "", "show this help and exit", true},
        {"headless", "", "run without a window, on a fixed frame time", true},
        {"frames", "N", "end after N frames (0, the default: run until the game quits)", true},
        {"seed", "N", "seed the random generator", true},
        {"data-dir", "DIR", "keep preferences and logs in DIR instead of the per-user folder", true},
        {"assets", "DIR", "read the game's assets from DIR", true},
        {"screen", "WxH",
         "play as a screen of W by H pixels, each side 1 to " + std::to_string(Options::MaxScreenSide) +
             " (default 2340x1080, a landscape phone)",
         true},
        {"safe-area", "x,y,w,h", "the screen's safe area in pixels, origin at the bottom left", true},
        {"resize-at", "N:WxH,...",
         "change the screen to W by H pixels before frame N, as a turned device or a resized window", true},
        {"language", "NAME", "use this language instead of the system's (for example German)", true},
        {"dev", "",
         "development build: debug panels that fill or reset progress, and test ads (the ad network's test "
         "mode, "
         "with its published sample ad units)",
         true},
        {"screenshot", "FILE", "write a PNG of the last frame to FILE when the run ends", true},
        {"screenshot-every", "N", "with --screenshot, also write it every N frames (0: only at the end)",
         true},
        {"frame-time", "SECONDS", "headless frame duration, more than 0 (default 1/60)", true},
        {"fps", "N", "draw a window's frames N times a second (default: the display's refresh rate, else 60)",
         true},
        {"audio", "BACKEND", "mixer or silent (default: mixer in a window, silent headless)", false},
    };
}

void CommandLine::Define(std::string name, std::string valueName, std::string help) {
    _definitions.push_back({std::move(name), std::move(valueName), std::move(help), false});
}

std::string CommandLine::Parse(int argc, const char* const* argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            return "unexpected argument '" + arg + "' (options start with --; see --help)";
        }
        std::string name = arg.substr(2);
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=', so "--data-dir=a=b" gives the value "a=b". An empty value after
        // '=' still counts as given.
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.erase(eq);
            inlineValue = true;
        }
        const Definition* definition = nullptr;
        // The search runs to the end, so the last definition of a name wins. A Define that reuses
        // a built-in name sends the value to Options::extra and leaves the built-in field alone.
        for (const auto& d : _definitions) {
            if (d.name == name) {
                definition = &d;
            }
        }
        if (definition == nullptr) {
            return "unknown option --" + name + " (see --help)";
        }
        if (!definition->valueName.empty() && !inlineValue) {
            if (i + 1 >= argc) {
                return "option --" + name + " needs a value " + definition->valueName;
            }
            // Takes the next argument as it stands, even one that starts with --, and moves i on
            // so that the loop does not read it as an option.
            value = argv[++i];
        } else if (definition->valueName.empty() && inlineValue) {
            return "option --" + name + " takes no value";
        }
        auto bad = [&] {
            return "bad value '" + value + "' for --" + name + " (expected " + definition->valueName + ")";
        };
        if (!definition->builtIn) {
            // An option without a value is stored with an empty text, so Has tells whether it was
            // given, not Get.
            options.extra[name] = value;
        } else if (name == "help") {
            // Parsing goes on after --help, so a later mistake is still returned as an error.
            _helpRequested = true;
        } else if (name == "headless") {
            options.headless = true;
        } else if (name == "frames") {
            if (!ParseFinite(value, options.frames) || options.frames < 0) {
                return bad();
            }
        } else if (name == "seed") {
            // Being unsigned, the seed refuses "-1". Without this option options.seed stays empty,
            // which differs from a seed of 0.
            unsigned seed = 0;
            if (!ParseFinite(value, seed)) {
                return bad();
            }
            options.seed = seed;
        } else if (name == "data-dir") {
            options.dataDir = value;
        } else if (name == "assets") {
            options.assetsDir = value;
        } else if (name == "screen") {
            if (!ParseSize(value, options.screenWidth, options.screenHeight)) {
                return "bad value '" + value + "' for --screen (expected WxH, each side 1 to " +
                       std::to_string(Options::MaxScreenSide) + " pixels)";
            }
            // Tells a chosen size from the default even when both are 2340x1080.
            options.screenGiven = true;
        } else if (name == "safe-area") {
            // ParseSafeArea fills its output part by part; the local keeps a half-read area out of
            // the options.
            std::array<float, 4> area{};
            if (!ParseSafeArea(value, area)) {
                return bad();
            }
            options.safeArea = area;
        } else if (name == "resize-at") {
            if (!ParseScreenChanges(value, options.screenChanges)) {
                return bad();
            }
        } else if (name == "language") {
            options.language = value;
        } else if (name == "dev") {
            options.development = true;
        } else if (name == "screenshot") {
            options.screenshot = value;
        } else if (name == "screenshot-every") {
            if (!ParseFinite(value, options.screenshotEvery) || options.screenshotEvery < 0) {
                return bad();
            }
        } else if (name == "fps") {
            // The default 0 stands for the display's own rate and cannot be given here: the option
            // has to be at least 1.
            if (!ParseFinite(value, options.fps) || options.fps <= 0) {
                return bad();
            }
        } else if (name == "frame-time") {
            if (!ParseFinite(value, options.frameTime) || options.frameTime <= 0) {
                return bad();
            }
        }
    }
    return {};
}

std::string CommandLine::Help(const std::string& program) const {
    std::string text = "Usage: " + program + " [options]\n\nOptions:\n";
    for (const auto& d : _definitions) {
        std::string left = "  --" + d.name + (d.valueName.empty() ? "" : " " + d.valueName);
        // Help texts start in column 28: "  --frames N" has 12 characters and gets 16 spaces. A
        // left part of 28 or more is not cut but followed by two spaces.
        if (left.size() < 28) {
            left.resize(28, ' ');
        } else {
            left += "  ";
        }
        text += left + d.help + "\n";
    }
    return text;
}

} // namespace Platform
