// The JSON asset and template loader: any file under an asset path loads as an asset or is refused with
// an error line; a template that loaded is instantiated and destroyed again.
#include "framework/core/CoreTypes.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Console.h"
#include "platform/Instantiate.h"
#include "platform/PlatformTypes.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path folder;
std::unique_ptr<Platform::Application> app;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Console::SetEcho(false);
    folder = std::filesystem::temp_directory_path() / ("tarvo-fuzz-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Platform::Options options;
    options.headless = true;
    options.assetsDir = folder.string();
    options.dataDir = (folder / "data").string();
    app = std::make_unique<Platform::Application>(options);
    Platform::RegisterTypes();
    Tarvo::RegisterTypes();
    app->Boot("Main");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(folder / "Fuzz.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    Platform::Assets::ClearCache();
    auto asset = Platform::Assets::Load<Platform::Asset>("Fuzz");
    if (auto source = std::dynamic_pointer_cast<Platform::Template>(asset)) {
        if (auto* root = Platform::Instantiate(*source)) {
            Platform::Object::Destroy(root);
        }
        app->RunFrame(1.0 / 60);
    }
    return 0;
}
