#pragma once
// The asset store. Assets are loaded by path relative to the assets folder, without extension
// ("GameConfig", "Music/Default", "Views/ScreenMenu"), synchronously or on a later frame, and cached: a
// path gives the same object every time. Loaders are registered by asset type and file extension; the
// store tries the loaders of the requested type first, then the others.
//
// Nothing here throws at the caller: a missing file, malformed JSON or an unknown type is an error line
// naming the path and what is wrong, and the load gives null.

#include "platform/Asset.h"
#include "platform/Routine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Platform {

// One file found for a requested path.
struct AssetFile {
    std::string path;           // as requested: "Views/ScreenMenu"
    std::filesystem::path file; // the file on disk
    std::string extension;      // ".json"
    const std::type_info* requested = nullptr;
};

// A load that completes on a later frame; routines can wait for it.
class AssetRequest final : public CustomWait {
public:
    [[nodiscard]] bool IsDone() const noexcept { return _done; }
    // The asset once done; null when it could not be loaded.
    [[nodiscard]] const std::shared_ptr<Asset>& GetAsset() const noexcept { return _asset; }
    template <class T> [[nodiscard]] std::shared_ptr<T> Get() const {
        return std::dynamic_pointer_cast<T>(_asset);
    }
    [[nodiscard]] const std::string& Path() const noexcept { return _path; }
    bool KeepWaiting() override { return !_done; }

private:
    friend class Assets;
    std::string _path;
    std::shared_ptr<Asset> _asset;
    bool _done = false;
};

class Assets {
public:
    // Makes an asset from a file; returns null after writing an error line naming the file's path.
    using Loader = std::function<std::shared_ptr<Asset>(const AssetFile& file)>;

    // Extensions with their dot, tried in order: {".png"}.
    template <class T> static void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        AddLoader(typeid(T), std::move(extensions), std::move(loader));
    }
    static void AddLoader(const std::type_info& type, std::vector<std::string> extensions, Loader loader);

    template <class T> [[nodiscard]] static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(
            Load(path, typeid(T), [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }));
    }
    // Untyped form; check (may be null) tells whether the loaded asset is of the requested type.
    [[nodiscard]] static std::shared_ptr<Asset> Load(std::string_view path, const std::type_info& type,
                                                     bool (*check)(const Asset*));

    // Completes on a later frame (never within the call); the callback gets the asset or null.
    template <class T>
    static std::shared_ptr<AssetRequest> LoadAsync(std::string_view path,
                                                   std::function<void(std::shared_ptr<T>)> callback = {}) {
        return LoadAsync(
            path, typeid(T), [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; },
            [callback = std::move(callback)](const std::shared_ptr<Asset>& asset) {
                if (callback) {
                    callback(std::dynamic_pointer_cast<T>(asset));
                }
            });
    }
    static std::shared_ptr<AssetRequest>
    LoadAsync(std::string_view path, const std::type_info& type, bool (*check)(const Asset*),
              std::function<void(const std::shared_ptr<Asset>&)> callback);

    // Runs the call at the start of a later frame (the platform-events stage), in request order.
    static void RunOnLaterFrame(std::function<void()> call);

    // The folder assets are read from: Options::assetsDir, or the source tree's assets.
    [[nodiscard]] static std::filesystem::path Root();
    // Forgets every cached asset (a tool reloading content).
    static void ClearCache();
    [[nodiscard]] static bool IsCached(std::string_view path);
    // Whether a file for the path is there (or it is loaded), without loading it or reporting its absence:
    // for content that is optional.
    [[nodiscard]] static bool Exists(std::string_view path);
};

} // namespace Platform
