/*
 * Fills a table of SDL_mixer function pointers, by direct linking under Emscripten and by loading
 * the shared library elsewhere. Load does this once and keeps the outcome in a single static
 * state, which Loaded and IsLoaded read without loading anything.
 */
#include "platform/MixerLibrary.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace Platform {

namespace {

struct Loading {
    MixerLibrary library;
    bool tried = false;
    bool loaded = false;
    std::string problem;
};

Loading& State() {
    static Loading loading;
    return loading;
}

#if defined(__EMSCRIPTEN__)

bool Bind(MixerLibrary& m, std::string&) {
#define TARVO_MIXER_LINK(name) m.name = &Mix_##name;
    TARVO_MIXER_FUNCTIONS(TARVO_MIXER_LINK)
#undef TARVO_MIXER_LINK
    return true;
}

#else

// The name under which SDL_mixer 2 is installed on every Linux distribution (its soname).
constexpr const char* LibraryName = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool Find(void* handle, const char* name, Function& function, std::string& problem) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    // Keeps the first missing name, so later failures do not overwrite it.
    if (function == nullptr && problem.empty()) {
        problem = std::string(LibraryName) + " has no " + name;
    }
    return function != nullptr;
}

bool Bind(MixerLibrary& m, std::string& problem) {
    // Never closed: chunks and the mixer's thread may outlive any owner that could close it.
    void* handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        problem = why != nullptr ? why : std::string("cannot load ") + LibraryName;
        return false;
    }
    bool found = true;
// Find stands before && so that the remaining functions are still looked up after one is missing.
#define TARVO_MIXER_FIND(name) found = Find(handle, "Mix_" #name, m.name, problem) && found;
    TARVO_MIXER_FUNCTIONS(TARVO_MIXER_FIND)
#undef TARVO_MIXER_FIND
    return found;
}

#endif

} // namespace

const MixerLibrary* MixerLibrary::Load(std::string& problem) {
    Loading& s = State();
    if (!s.tried) {
        // Set before binding, so a failure is final: later calls return the stored problem without
        // another attempt.
        s.tried = true;
        s.loaded = Bind(s.library, s.problem);
    }
    if (!s.loaded) {
        problem = s.problem;
        return nullptr;
    }
    return &s.library;
}

// The pointers are usable only after Load has succeeded. Before that the table is not filled.
const MixerLibrary& MixerLibrary::Loaded() noexcept {
    return State().library;
}

bool MixerLibrary::IsLoaded() noexcept {
    return State().loaded;
}

} // namespace Platform
