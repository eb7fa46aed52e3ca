#pragma once
// The development tools, which the product does not need: the built-in player (--autoplay), the start-up
// probe (--quit-at-menu), the frame meter (--measure), the pictures of the views (--shots) and the tour of
// the views for them (--tour). Each stays idle unless its option is given.

namespace Platform {
class Application;
class CommandLine;
} // namespace Platform

namespace Sources::Dev {

class Tools {
public:
    // Their command-line options.
    static void DefineOptions(Platform::CommandLine& commandLine);
    // Adds their start-up hooks after the product's (once the first scene has loaded, after the frame loop's)
    // and starts the pictures when asked: the one call the launcher makes.
    static void Install(Platform::Application& app);
};

} // namespace Sources::Dev
