/*
 * Compares a drawn picture with a stored PNG pixel by pixel or, when the environment variable is
 * exactly "1", writes the drawn picture as the new PNG and compares nothing. In a comparison the
 * drawn picture is saved before the golden one is loaded, so a missing golden picture or a wrong
 * size can still point to it. Both pictures are then converted to one pixel format, and the share
 * of differing pixels decides. A missing picture, an unreadable golden one and unequal sizes
 * return early, with a message and no match.
 */
#include "support/Golden.h"

#include "support/TestApp.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace TestSupport {

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const noexcept { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// The result is a new surface, so the caller still owns the one passed in. RGBA32 fixes the byte
// order whatever the platform's endianness.
Surface Rgba(SDL_Surface* s) {
    return Surface(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
}

} // namespace

GoldenResult CompareWithGolden(SDL_Surface* picture, const std::string& name, int channelTolerance,
                               double maxDifferingShare) {
    GoldenResult result;
    if (picture == nullptr) {
        result.message = "no picture was drawn";
        return result;
    }
    const std::filesystem::path golden = FixturesDir() / "golden" / (name + ".png");
    const char* update = std::getenv("TARVO_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        result.matches = IMG_SavePNG(picture, golden.string().c_str()) == 0;
        result.message = result.matches ? "golden picture written: " + golden.string() : IMG_GetError();
        return result;
    }
    const std::filesystem::path actualPath =
        std::filesystem::path(TARVO_BINARY_DIR) / "test-out" / (name + ".actual.png");
    std::filesystem::create_directories(actualPath.parent_path());
    IMG_SavePNG(picture, actualPath.string().c_str());
    Surface loaded(IMG_Load(golden.string().c_str()));
    if (!loaded) {
        result.message = "cannot read the golden picture " + golden.string() +
                         " (regenerate it with "
                         "TARVO_UPDATE_GOLDEN=1); the drawn one is " +
                         actualPath.string();
        return result;
    }
    Surface expected = Rgba(loaded.get());
    Surface actual = Rgba(picture);
    if (expected->w != actual->w || expected->h != actual->h) {
        result.message = "size " + std::to_string(actual->w) + "x" + std::to_string(actual->h) +
                         " instead of " + std::to_string(expected->w) + "x" + std::to_string(expected->h);
        return result;
    }
    long differing = 0;
    for (int y = 0; y < actual->h; ++y) {
        // Rows are reached through the pitch, as SDL may pad them beyond width times 4.
        const auto* a = static_cast<const Uint8*>(actual->pixels) + y * actual->pitch;
        const auto* e = static_cast<const Uint8*>(expected->pixels) + y * expected->pitch;
        for (int x = 0; x < actual->w * 4; x += 4) {
            for (int c = 0; c < 4; ++c) {
                // With a tolerance of 40, channel values 100 and 140 agree, 100 and 141 do not.
                // The break counts a pixel once however many channels differ.
                if (std::abs(int(a[x + c]) - int(e[x + c])) > channelTolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    // In a 100x100 picture the default share of 0.001 lets 10 differing pixels pass; 11 fail.
    const double share = static_cast<double>(differing) / (static_cast<double>(actual->w) * actual->h);
    result.matches = share <= maxDifferingShare;
    result.message = std::to_string(differing) + " pixels differ (" + std::to_string(share * 100) +
                     " %); the drawn picture is " + actualPath.string();
    return result;
}

} // namespace TestSupport
