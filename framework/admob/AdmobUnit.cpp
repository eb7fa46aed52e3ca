/*
 * Holds the state changes shared by the ad units: showing, releasing and failing each set the
 * state that the network's loader polls.
 */
#include "framework/admob/AdmobUnit.h"

#include "framework/admob/AdMobNetwork.h"
#include "framework/core/Logger.h"
#include "platform/Time.h"

namespace Tarvo::AdMob {

using Ads::Units::AdUnitState;

// The info reads the member because the parameter has been moved from; this relies on _config
// being declared before _info.
AdmobUnit::AdmobUnit(AdUnitConfig config)
    : _config(std::move(config)), _info(std::make_shared<AdMobUnitInfo>(_config.name, _config.priceFloor)) {}

void AdmobUnit::Show() {
    SetState(AdUnitState::Displayed);
    Log("is Displayed");
}

void AdmobUnit::Release() {
    SetState(AdUnitState::Empty);
    Log("is Released");
}

void AdmobUnit::Log(const char* text) const {
    if (Logger<AdMobNetwork>::IsDebugAllowed()) {
        Logger<AdMobNetwork>::Debug(Name() + " " + text);
    }
}

// Sets no pause; the failed-load handler adds one itself.
void AdmobUnit::Fail(const std::string& message) {
    _error = message;
    _errorFrame = Platform::Time::FrameCount();
    SetState(AdUnitState::Error);
}

} // namespace Tarvo::AdMob
