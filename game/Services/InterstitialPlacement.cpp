/*
 * Decides when an interstitial may be shown, by counting level starts through the game's start
 * signal and looking at the player's progress.
 */
#include "game/Services/InterstitialPlacement.h"

#include "game/Model/Game.h"
#include "game/Model/Signals.h"

namespace Sources::Core {

namespace {
using StartHandler = Platform::Delegate<void()>;
}

InterstitialPlacement::InterstitialPlacement(std::string name, float frequencyCapping)
    : AdsInterstitialPlacement(std::move(name), frequencyCapping) {
    Signals::Game::Start().AddListener(StartHandler::Bind<&InterstitialPlacement::OnGameStarted>(this));
}

InterstitialPlacement::~InterstitialPlacement() {
    // The signal must not keep a delegate to a destroyed placement.
    Signals::Game::Start().RemoveListener(StartHandler::Bind<&InterstitialPlacement::OnGameStarted>(this));
}

bool InterstitialPlacement::IsAvailable() const {
    // The third start since the last request is enough, without looking at the chapters.
    if (_gameStarted > 2) {
        return true;
    }
    const auto& chapters = Game::Chapters();
    // The sizes are checked before indexing; index 1 is the second level, and one star counts as
    // finished.
    bool secondLevelDone =
        !chapters.empty() && chapters[0]->Levels().size() > 1 && chapters[0]->Levels()[1]->Stars() >= 1;
    return secondLevelDone && AdsInterstitialPlacement::IsAvailable();
}

void InterstitialPlacement::Show() {
    AdsInterstitialPlacement::Show();
    _gameStarted = 0;
}

void InterstitialPlacement::OnGameStarted() {
    _gameStarted += 1;
}

} // namespace Sources::Core
