#pragma once
// Golden pictures: a rendered frame is compared with tests/fixtures/golden/NAME.png within a tolerance. Run
// the tests with TARVO_UPDATE_GOLDEN=1 to write the current pictures as the new golden ones instead:
//
//     TARVO_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
//
// A mismatch leaves the picture that was drawn next to the build as test-out/NAME.actual.png.

#include <SDL.h>

#include <string>

namespace TestSupport {

struct GoldenResult {
    bool matches = false;
    std::string message; // what differed, and where the drawn picture was written
};

// A pixel differs when one channel differs by more than channelTolerance; the pictures match when at most
// maxDifferingShare of the pixels differ.
GoldenResult CompareWithGolden(SDL_Surface* picture, const std::string& name, int channelTolerance = 40,
                               double maxDifferingShare = 0.001);

} // namespace TestSupport
