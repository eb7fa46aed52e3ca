/*
 * Keeps the game's shared state in one lazily built object and gives static access to it. Config
 * loads the configuration on demand, Share stores the services, and Initialize fits the saved
 * progress to the configuration and builds a Chapter from each pair of records. Services asked for
 * before Share throw, except through FindUI, which returns null.
 */
#include "game/Model/Game.h"

#include "framework/core/Session.h"
#include "framework/core/WorldScreenRectangle.h"
#include "game/Model/ContentError.h"
#include "platform/Assets.h"
#include "platform/Device.h"
#include "platform/Statics.h"

#include <stdexcept>
#include <string>

namespace Sources::Core {

namespace {

// Built on first use, in the order the facade's members depend on one another.
struct State {
    // Null until Config succeeds, so a failed load is tried again on the next call.
    std::shared_ptr<GameConfig> config;
    Tarvo::WorldScreenRectangle screen{Game::CameraSize};
    GameEnvironment data;
    Game::Shared shared;
    std::vector<std::unique_ptr<Chapter>> chapters;
};

Platform::ProcessWide<State>& Holder() {
    static Platform::ProcessWide<State> state;
    return state;
}

// Creates the state when there is none; code that must not do so asks Holder().Find() and handles
// null.
State& S() {
    return Holder().Get();
}

} // namespace

GameConfig& Game::Config() {
    State& s = S();
    if (!s.config) {
        const std::string folder = Platform::Assets::Root().string();
        // Checked apart from loading, so that the error can tell a missing file from an unreadable
        // one.
        if (!Platform::Assets::Exists(ConfigPath)) {
            throw ContentError(std::string("the game configuration '") + ConfigPath +
                               "' is missing (there is no " + ConfigPath + ".json in " + folder + ")");
        }
        // The loader has said what is wrong with the file.
        s.config = Platform::Assets::Load<GameConfig>(ConfigPath);
        if (!s.config) {
            throw ContentError(std::string("the game configuration '") + ConfigPath + "' in " + folder +
                               " cannot be read (see the error above)");
        }
    }
    return *s.config;
}

GameSession& Game::Session() {
    return Tarvo::Session<GameSession>::Get();
}

Tarvo::WorldScreenRectangle& Game::Screen() {
    return S().screen;
}

GameEnvironment& Game::Data() {
    return S().data;
}

namespace {
// Turns a service not yet shared into an error that names it, such as "Game.UI is used before the
// game was initialized", instead of a null reference.
template <class T> T& Require(T* shared, const char* name) {
    if (shared == nullptr) {
        throw std::logic_error(std::string("Game.") + name + " is used before the game was initialized");
    }
    return *shared;
}
} // namespace

Tarvo::UI::UiManagementSystem& Game::UI() {
    return Require(S().shared.ui, "UI");
}

Tarvo::Localization& Game::Localization() {
    return Require(S().shared.localization, "Localization");
}

Tarvo::Analytics& Game::Analytics() {
    return Require(S().shared.analytics, "Analytics");
}

Tarvo::UI::UiManagementSystem* Game::FindUI() noexcept {
    const State* s = Holder().Find();
    return s != nullptr ? s->shared.ui : nullptr;
}

Ads& Game::Ads() {
    return Require(S().shared.ads.get(), "Ads");
}

const std::vector<std::unique_ptr<Chapter>>& Game::Chapters() {
    return S().chapters;
}

void Game::Share(Shared shared) {
    // Replaces the whole set: a service left null in the argument is null from here on, whatever
    // was shared before.
    S().shared = std::move(shared);
}

void Game::Initialize() {
    State& s = S();
    const GameConfig& config = Config();
    GameSession& session = Session();
    std::size_t count = config.chapters.size();

    // Destroys any chapters built earlier, so pointers to them, such as those in Data(), do not
    // outlast another call.
    s.chapters.clear();
    s.chapters.reserve(count);
    // Entries that fit keep their place; surplus ones are dropped, new ones start empty.
    if (session.chapters.size() != count) {
        // Resizing can move the records, so it must be finished before the loop hands them to the
        // chapters.
        session.chapters.resize(count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        s.chapters.push_back(
            std::make_unique<Chapter>(static_cast<int>(i), session.chapters[i], config.chapters[i]));
    }

    Platform::Device::EventScreenChanged().Add(
        Platform::Event<>::Handler::Bind<&Game::DeviceOnEventScreenChanged>());
}

void Game::DeviceOnEventScreenChanged() {
    // Find keeps a screen event from building the state just to recalculate its rectangle.
    if (State* s = Holder().Find()) {
        s->screen.Calculate();
    }
}

} // namespace Sources::Core
