// Shows that a displayed view costs no heap allocation per frame: a screen shown through the UI management
// system, with a dialog open above the shading, sits for many frames (drawing included when a window runs;
// the headless back end draws only for screenshots).
//
//     build/bench/UiAllocations [frames]

#include "CountingAllocator.h"

#include "framework/core/CoreTypes.h"
#include "framework/core/Loop.h"
#include "framework/core/Service.h"
#include "framework/ui/Ui.h"
#include "framework/ui/UiManagementSystem.h"
#include "framework/ui/ViewDialog.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/PlatformTypes.h"
#include "platform/TypeRegistry.h"

#include <cstdio>
#include <string>

namespace {

class TestScreenA final : public Tarvo::UI::ViewScreen {};
class TestDialog final : public Tarvo::UI::ViewDialog<> {
public:
    void Open() { Show(); }
};

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::stoi(argv[1]) : 600;
    Platform::Console::SetEcho(false);
    Platform::Options options;
    options.headless = true;
    options.assetsDir = std::string(TARVO_SOURCE_ASSETS) + "/../tests/fixtures/ui";
    Platform::Application app(options);
    Platform::RegisterTypes();
    Tarvo::RegisterTypes();
    Tarvo::UI::RegisterTypes();
    Platform::TypeRegistry::RegisterComponent<TestScreenA>();
    Platform::TypeRegistry::RegisterComponent<TestDialog>();
    Tarvo::Loop::Initialize();

    auto& ui = Tarvo::Service<Tarvo::UI::UiManagementSystem>::Instance();
    ui.TransitionTo<TestScreenA>();
    app.RunFrames(60); // the fade completes
    ui.Create<TestDialog>().Open();
    app.RunFrames(60); // warm: shading faded in, every list at its size

    const long before = Bench::Allocations();
    app.RunFrames(frames);
    const std::size_t allocations = static_cast<std::size_t>(Bench::Allocations() - before);
    std::printf("UiAllocations: %zu heap allocations in %d frames with a screen and a dialog displayed "
                "(%.3f per frame)\n",
                allocations, frames, static_cast<double>(allocations) / frames);
    std::printf("command: build/bench/UiAllocations %d\n", frames);
    return allocations == 0 ? 0 : 1;
}
