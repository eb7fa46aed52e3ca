/*
 * Turns an asset path into a cached object. Load checks the path's form, looks in the cache, then
 * probes the disk with the registered extensions and hands the first file found to the loader that
 * listed it. The JSON loader can lead back into Load for assets named in fields, and the set of
 * paths being loaded stops such a chain from going in a circle. LoadAsync is the same Load, queued
 * through RunOnLaterFrame and run by ProcessDeferred. Loaders, cache and queue live in one State
 * reached through S().
 */
#include "platform/Assets.h"

#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/DataAsset.h"
#include "platform/JsonReader.h"
#include "platform/Statics.h"
#include "platform/Template.h"
#include "platform/TextAsset.h"
#include "platform/TypeRegistry.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace Platform {

namespace {

struct LoaderEntry {
    const std::type_info* type;
    std::vector<std::string> extensions;
    Assets::Loader loader;
};

// A queued call, stamped with the frame in which it was queued.
struct Deferred {
    long frame;
    std::function<void()> call;
};

std::shared_ptr<Asset> LoadJsonAsset(const AssetFile& file);
std::shared_ptr<Asset> LoadTextAsset(const AssetFile& file);

struct State {
    std::vector<LoaderEntry> loaders;
    // Keyed by path alone, without type or extension: a path first loaded as a TextAsset stays one
    // for requests of other types, until ClearCache.
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    // Paths whose loader is running now; meeting one of them again means a circular reference.
    std::unordered_set<std::string> loading;
    std::vector<Deferred> deferred;
    // Serial of the application whose stage already has ProcessDeferred, so that it is not added
    // twice in a row for the same one.
    std::uint64_t hookedApplication = 0;

    // The store's own formats; other libraries add theirs in their RegisterTypes.
    State() {
        loaders.push_back({&typeid(Asset), {".json"}, &LoadJsonAsset});
        loaders.push_back({&typeid(TextAsset), {".txt", ".csv", ".json"}, &LoadTextAsset});
    }
};

State& S() {
    static ProcessWide<State> state;
    return state.Get();
}

std::string Quote(std::string_view path) {
    return "Asset '" + std::string(path) + "'";
}

// Checks the form of a path, not whether a file exists; why is filled only on false. Load joins
// the path to the root with /, where an absolute path would replace the root.
bool ValidPath(std::string_view path, std::string& why) {
    if (path.empty()) {
        why = "the path is empty";
        return false;
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos) {
        why = "asset paths are relative to the assets folder and use '/'";
        return false;
    }
    std::size_t start = 0;
    // The <= matters for a trailing slash: in "Views/" the slash at 5 moves start to 6, the size,
    // and the loop must run once more to find the empty last part.
    while (start <= path.size()) {
        auto end = path.find('/', start);
        auto part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") {
            why = "the path may not contain empty, '.' or '..' parts";
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& file, std::string& text, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return false;
    }
    // An empty file is not an error: the insertion then marks only the output stream as failed,
    // while the check below asks the input stream, and text comes out empty.
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        why = "cannot be read";
        return false;
    }
    text = std::move(buffer).str();
    return true;
}

std::shared_ptr<Asset> LoadTextAsset(const AssetFile& file) {
    std::string text;
    std::string why;
    if (!ReadFile(file.file, text, why)) {
        Console::Error(Quote(file.path) + ": the file " + file.file.filename().string() + " " + why);
        return nullptr;
    }
    return std::make_shared<TextAsset>(std::move(text));
}

std::shared_ptr<Asset> LoadJsonAsset(const AssetFile& file) {
    std::string text;
    std::string why;
    const std::string source = Quote(file.path);
    if (!ReadFile(file.file, text, why)) {
        Console::Error(source + ": the file " + file.file.filename().string() + " " + why);
        return nullptr;
    }
    std::string error;
    auto json = ParseJson(text, error);
    if (!json) {
        Console::Error(source + ": " + file.file.filename().string() + " is not valid JSON: " + error);
        return nullptr;
    }
    // The order of the tests matters: operator[] would throw on a non-object and add a null member
    // for a missing key.
    if (!json->is_object() || !json->contains("type") || !(*json)["type"].is_string()) {
        Console::Error(source + ": " + file.file.filename().string() +
                       " must be a JSON object with a \"type\" member naming what it holds");
        return nullptr;
    }
    const auto type = (*json)["type"].get<std::string>();
    // Both kinds hand the whole document to the template reader, so the member check below applies
    // to data assets alone.
    if (type == "Template" || type == "Scene") {
        return Template::FromJson(std::move(*json), source);
    }
    auto asset = TypeRegistry::CreateDataAsset(type);
    if (!asset) {
        Console::Error(source + ": unknown asset type '" + type + "'");
        return nullptr;
    }
    for (const auto& [key, value] : json->items()) {
        if (key != "type" && key != "fields") {
            Console::Warning(source + ": unknown member '" + key + "' (ignored)");
        }
    }
    if (json->contains("fields")) {
        JsonReadContext context;
        context.mode = JsonReadMode::Authored;
        context.source = source;
        // Lets ReadJson load assets named in the fields, while this asset's own path is still
        // marked as loading. With a null check, type only orders the loaders: Load does not refuse
        // an asset of another type.
        context.resolveAsset = [](const std::string& path, const std::type_info& t) {
            return Assets::Load(path, t, nullptr);
        };
        ReadJson((*json)["fields"], *asset, context);
    }
    return asset;
}

// A call queued in frame 7 stays in later while the clock reads 7 and runs when it reads 8. Both
// groups keep the order of queueing.
void ProcessDeferred() {
    auto& s = S();
    if (s.deferred.empty()) {
        return;
    }
    const long frame = Application::Current().GetClock().frame;
    // Calls queued now wait for the next frame; the rest run in order.
    std::vector<Deferred> due;
    std::vector<Deferred> later;
    for (auto& d : s.deferred) {
        (d.frame < frame ? due : later).push_back(std::move(d));
    }
    // Put back before any call runs: a call may queue another, which then lands in the new list,
    // stamped with this frame, and does not disturb the loop over due.
    s.deferred = std::move(later);
    for (auto& d : due) {
        Guarded([&] { d.call(); });
    }
}

} // namespace

void Assets::AddLoader(const std::type_info& type, std::vector<std::string> extensions, Loader loader) {
    S().loaders.push_back({&type, std::move(extensions), std::move(loader)});
}

// Works without an application. Cached assets do not notice a changed root, since their key does
// not contain it.
std::filesystem::path Assets::Root() {
    if (Application::Exists() && !Application::Current().GetOptions().assetsDir.empty()) {
        return Application::Current().GetOptions().assetsDir;
    }
    return TARVO_SOURCE_ASSETS;
}

std::shared_ptr<Asset> Assets::Load(std::string_view path, const std::type_info& type,
                                    bool (*check)(const Asset*)) {
    auto& s = S();
    std::string why;
    if (!ValidPath(path, why)) {
        Console::Error(Quote(path) + " cannot be loaded: " + why);
        return nullptr;
    }
    const std::string key(path);
    auto cached = s.cache.find(key);
    std::shared_ptr<Asset> asset;
    if (cached != s.cache.end()) {
        asset = cached->second;
    } else {
        if (s.loading.contains(key)) {
            Console::Error(Quote(path) + " refers to itself");
            return nullptr;
        }
        // The loaders made for the requested type come first.
        std::vector<const LoaderEntry*> order;
        for (const auto& entry : s.loaders) {
            if (*entry.type == type) {
                order.push_back(&entry);
            }
        }
        for (const auto& entry : s.loaders) {
            if (*entry.type != type) {
                order.push_back(&entry);
            }
        }
        const auto root = Root();
        const LoaderEntry* chosen = nullptr;
        AssetFile file;
        std::vector<std::string> tried;
        // With only the store's own loaders, a TextAsset request probes .txt, .csv, .json; a
        // request for another type probes .json first.
        for (const auto* entry : order) {
            for (const auto& extension : entry->extensions) {
                auto candidate = root / (key + extension);
                std::error_code ec;
                if (std::filesystem::is_regular_file(candidate, ec)) {
                    chosen = entry;
                    file = {key, candidate, extension, &type};
                    break;
                }
                if (std::find(tried.begin(), tried.end(), extension) == tried.end()) {
                    tried.push_back(extension);
                }
            }
            if (chosen != nullptr) {
                break;
            }
        }
        if (chosen == nullptr) {
            std::string names;
            for (const auto& extension : tried) {
                names += (names.empty() ? "" : ", ") + std::string(path) + extension;
            }
            Console::Error(Quote(path) + " not found (looked for " + names + " in " + root.string() + ")");
            return nullptr;
        }
        s.loading.insert(key);
        std::shared_ptr<Asset> made;
        try {
            made = chosen->loader(file);
        } catch (const std::exception& e) {
            Console::Error(Quote(path) + ": " + file.file.filename().string() +
                           " could not be loaded: " + e.what());
        }
        // Reached after a std::exception too, as the catch above only logs; a key left behind
        // would make the next load report a circular reference.
        S().loading.erase(key);
        // A failure is not cached, so the next request probes the disk again.
        if (!made) {
            return nullptr;
        }
        // Replaces any name the loader gave.
        made->SetPath(key);
        S().cache.emplace(key, made);
        asset = std::move(made);
    }
    // Applied to cached assets as well. An asset of the wrong type stays in the cache; only this
    // request gets null.
    if (check != nullptr && !check(asset.get())) {
        const Asset& found = *asset;
        Console::Error(Quote(path) + " is a " + SimpleTypeName(typeid(found)) + ", not a " +
                       SimpleTypeName(type));
        return nullptr;
    }
    return asset;
}

// The path is copied into the request, since the caller's view may be gone when the call runs;
// type can be held by reference because type_info objects live as long as the program. Even a
// malformed path is reported only then.
std::shared_ptr<AssetRequest> Assets::LoadAsync(std::string_view path, const std::type_info& type,
                                                bool (*check)(const Asset*),
                                                std::function<void(const std::shared_ptr<Asset>&)> callback) {
    auto request = std::make_shared<AssetRequest>();
    request->_path = std::string(path);
    RunOnLaterFrame([request, &type, check, callback = std::move(callback)] {
        request->_asset = Load(request->_path, type, check);
        // Set before the callback, so that code it calls already sees the request as done.
        request->_done = true;
        if (callback) {
            callback(request->_asset);
        }
    });
    return request;
}

void Assets::RunOnLaterFrame(std::function<void()> call) {
    auto& s = S();
    auto& app = Application::Current();
    if (s.hookedApplication != app.Serial()) {
        s.hookedApplication = app.Serial();
        app.Stage(FrameStage::PlatformEvents).Add(Delegate<void()>::Bind<&ProcessDeferred>());
    }
    s.deferred.push_back({app.GetClock().frame, std::move(call)});
}

void Assets::ClearCache() {
    S().cache.clear();
}

bool Assets::IsCached(std::string_view path) {
    return S().cache.contains(std::string(path));
}

// Counts a file of any registered extension, whatever its loader makes, so a typed Load may still
// give null.
bool Assets::Exists(std::string_view path) {
    std::string why;
    if (!ValidPath(path, why)) {
        return false;
    }
    if (IsCached(path)) {
        return true;
    }
    const auto root = Root();
    const std::string key(path);
    for (const auto& entry : S().loaders) {
        for (const auto& extension : entry.extensions) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(root / (key + extension), ec)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace Platform
