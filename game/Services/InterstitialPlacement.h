#pragma once
// The game's interstitial: beyond the frequency capping, it waits until the player has finished the
// first chapter's second level, unless more than two levels were started since the last request.

#include "framework/ads/Placements/AdsInterstitialPlacement.h"

#include <string>

namespace Sources::Core {

class InterstitialPlacement : public Tarvo::Ads::Placements::AdsInterstitialPlacement {
public:
    InterstitialPlacement(std::string name, float frequencyCapping);
    ~InterstitialPlacement() override;

    [[nodiscard]] bool IsAvailable() const override;
    using AdsInterstitialPlacement::Show;
    // Every request resets the count of started levels, whether or not an ad was shown.
    void Show() override;

    [[nodiscard]] int GameStarted() const noexcept { return _gameStarted; }

private:
    void OnGameStarted();

    int _gameStarted = 0;
};

} // namespace Sources::Core
