/*
 * Ties placements, networks and display processors together by unit kind. Registering a placement
 * subscribes the relays to its events and creates an AvailableProcessor on the list for its kind.
 * The start-up routine starts the networks, waits until they are ready, fills those lists and then
 * starts the per-frame loop. Show passes a placement and its list to the processor bound to the
 * kind. The lists are shared through pointers and filled in place, so they must be appended to,
 * not replaced, or their holders would keep an outdated one.
 */
#include "framework/ads/AdsMediator.h"

#include "framework/ads/AdsSession.h"
#include "framework/ads/Networks/MockAdsNetwork.h"
#include "framework/ads/Placements/AdsAnchoredBannerPlacement.h"
#include "framework/ads/Placements/AdsRewardedVideoPlacement.h"
#include "framework/ads/Processors/AnchoredRepeatedDisplayProcessor.h"
#include "framework/core/Logger.h"
#include "framework/core/Loop.h"
#include "framework/core/Session.h"
#include "platform/Device.h"

namespace Tarvo::Ads {

using Log = Logger<AdsMediator>;
using Placements::AdsPlacement;

AdsMediator::AdsMediator() {
    _displayProcessors.reserve(3);
    _availableProcessors.reserve(3);
    BindDisplayProcessor<Units::IRewardedVideoAdUnit>(std::make_shared<Processors::DisplayProcessor>());
    BindDisplayProcessor<Units::IInterstitialAdUnit>(std::make_shared<Processors::DisplayProcessor>());
    // Hide casts the bound processor to this type, so binding a plain DisplayProcessor for banners
    // would turn every Hide into a logged error.
    BindDisplayProcessor<Units::IAnchoredBannerAdUnit>(
        std::make_shared<Processors::AnchoredRepeatedDisplayProcessor>());
    Loop::StartRoutine(Initialize());
}

void AdsMediator::RegisterNetwork(Networks::AdsNetworkPtr network) {
    _networks.push_back(std::move(network));
}

void AdsMediator::RegisterPlacement(AdsPlacement& placement) {
    Subscribe(placement);
    AddAvailableProcessor(placement);
}

void AdsMediator::BindDisplayProcessor(const UnitType& type,
                                       std::shared_ptr<Processors::DisplayProcessor> processor) {
    // Binding a kind again replaces its processor, so there is one entry per kind.
    for (auto& [key, bound] : _displayProcessors) {
        if (key == type) {
            bound = std::move(processor);
            return;
        }
    }
    _displayProcessors.emplace_back(type, std::move(processor));
}

Processors::DisplayProcessor* AdsMediator::ProcessorOf(const UnitType& type) const {
    for (const auto& [key, processor] : _displayProcessors) {
        if (key == type) {
            return processor.get();
        }
    }
    return nullptr;
}

// Creates the list on first request. The returned reference points into _typedUnits and can dangle
// once another kind is added, so code that holds on to a list copies the shared pointer.
Units::UnitListPtr& AdsMediator::ListOf(const UnitType& type) {
    for (auto& [key, list] : _typedUnits) {
        if (key == type) {
            return list;
        }
    }
    return _typedUnits.emplace_back(type, std::make_shared<Units::UnitList>()).second;
}

Units::UnitListPtr AdsMediator::UnitsOf(const UnitType& type) const {
    for (const auto& [key, list] : _typedUnits) {
        if (key == type) {
            return list;
        }
    }
    // An unknown kind gets a detached empty list. It is not recorded, so it stays empty even if
    // the kind is registered later.
    return std::make_shared<Units::UnitList>();
}

void AdsMediator::Subscribe(AdsPlacement& placement) {
    placement.EventClosed.Add(AdsEventHandler::Bind<&AdsMediator::DispatchClosed>(this));
    placement.EventDisplayed.Add(AdsInfoEventHandler::Bind<&AdsMediator::DispatchDisplayed>(this));
    placement.EventFailed.Add(AdsErrorEventHandler::Bind<&AdsMediator::DispatchFailed>(this));
    placement.EventNoFill.Add(AdsEventHandler::Bind<&AdsMediator::DispatchNoFill>(this));
    placement.EventFetched.Add(AdsEventHandler::Bind<&AdsMediator::DispatchFetched>(this));
    placement.EventClicked.Add(AdsInfoEventHandler::Bind<&AdsMediator::DispatchClicked>(this));
    if (auto* rewarded = dynamic_cast<Placements::AdsRewardedVideoPlacement*>(&placement)) {
        rewarded->EventSkipped.Add(AdsEventHandler::Bind<&AdsMediator::DispatchSkipped>(this));
        rewarded->EventEarned.Add(AdsRewardInfoEventHandler::Bind<&AdsMediator::DispatchEarned>(this));
    }
}

void AdsMediator::AddAvailableProcessor(AdsPlacement& placement) {
    UnitType type = placement.GetUnitType();
    bool known = false;
    // Has to run before ListOf, which adds the missing entry and would make every kind look known.
    for (const auto& entry : _typedUnits) {
        known = known || entry.first == type;
    }
    Units::UnitListPtr list = ListOf(type);
    // A kind first seen after start-up is filled here. Before start-up Initialize does it, and
    // filling a known kind again would list its units twice.
    if (!known && _isInitialized) {
        InitializeUnitsFoType(type);
    }
    _availableProcessors.push_back(std::make_unique<Processors::AvailableProcessor>(placement, list));
}

void AdsMediator::InitializeUnitsFoType(const UnitType& unitType) {
    Units::UnitListPtr list = ListOf(unitType);
    // Appends in registration order: a network with units a and b followed by one with c gives a,
    // b, c. Nothing checks for duplicates, so this may run once per kind.
    for (std::size_t i = 0; i < _startedNetworks && i < _networks.size(); ++i) {
        const auto& network = _networks[i];
        if (network->IsValid() && network->IsSupported(unitType)) {
            const Units::UnitList& units = network->GetUnits(unitType);
            list->insert(list->end(), units.begin(), units.end());
        }
    }
}

Platform::Routine AdsMediator::Initialize() {
    if (_useMockInDebugBuild && Platform::Device::IsDevelopmentBuild()) {
        std::vector<Networks::AdsNetworkPtr> mock;
        mock.reserve(1);
        mock.push_back(std::make_shared<Networks::MockAdsNetwork>());
        // The mock replaces the whole list, so networks registered up to here are dropped and not
        // started.
        _networks = std::move(mock);
    }
    // The routine ends here without setting _isInitialized or starting AvailableLoop, so fetched
    // states are not refreshed.
    if (_networks.empty()) {
        if (Log::IsWarningAllowed()) {
            Log::Warning("Network list is empty");
        }
        co_return;
    }
    // With two networks this is 2; a third registered later sits at index 2 and is not started,
    // waited for or asked for units.
    _startedNetworks = _networks.size();
    for (std::size_t i = 0; i < _startedNetworks; ++i) {
        _networks[i]->Initialize(false, Session<AdsSession>::Get().purchasedDisableUnits);
    }
    co_await Platform::WaitForNextFrame{};
    // Checks once per frame with no time limit, so each network has to report IsInitialized
    // eventually, even after a failed start.
    for (;;) {
        bool all = true;
        for (std::size_t i = 0; i < _startedNetworks && all; ++i) {
            all = _networks[i]->IsInitialized();
        }
        if (all) {
            break;
        }
        co_await Platform::WaitForNextFrame{};
    }
    // No wait separates the flag from the gathering. Kinds registered before this point are filled
    // below, later ones by AddAvailableProcessor, so none is missed or filled twice.
    _isInitialized = true;
    // The kinds are copied because the fill goes through ListOf, which is able to grow _typedUnits
    // while it would be iterated.
    std::vector<UnitType> kinds;
    for (const auto& entry : _typedUnits) {
        kinds.push_back(entry.first);
    }
    for (const auto& kind : kinds) {
        InitializeUnitsFoType(kind);
    }
    Loop::StartRoutine(AvailableLoop());
}

Platform::Routine AdsMediator::AvailableLoop() {
    if (Log::IsDebugAllowed()) {
        Log::Debug("AvailableLoop started with " + std::to_string(_availableProcessors.size()) +
                   " processors");
    }
    while (!Loop::IsQuitting()) {
        co_await Platform::WaitForNextFrame{};
        // An update may lead to a new placement being registered, which grows the vector. Indexing
        // up to a fixed count stays valid then, and the newcomer gets its first update next frame.
        std::size_t count = _availableProcessors.size();
        for (std::size_t i = 0; i < count; ++i) {
            _availableProcessors[i]->UpdateFetchedState();
        }
    }
}

void AdsMediator::Show(AdsPlacement& placement, Requests::AdRequestDataPtr requestData) {
    UnitType type = placement.GetUnitType();
    if (Processors::DisplayProcessor* processor = ProcessorOf(type)) {
        if (Log::IsDebugAllowed()) {
            Log::Debug(placement.Name() + "|Request show placement ads");
        }
        // Start-up is not checked here; until it is done the list passed on is simply empty.
        processor->Show(placement, std::move(requestData), ListOf(type));
        return;
    }
    if (Log::IsErrorAllowed()) {
        Log::Error(placement.Name() + "|Display processor for " + std::string(type.FullName()) +
                   " not found");
    }
}

void AdsMediator::Hide(Placements::AdsAnchoredBannerPlacement& placement) {
    UnitType type = placement.GetUnitType();
    Processors::DisplayProcessor* processor = ProcessorOf(type);
    // A cast from null gives null, so this covers both a missing and an unsuitable processor; the
    // log below tells them apart. Hide passes no placement on: it acts on the processor shared by
    // the kind, whichever placement asked.
    if (auto* banner = dynamic_cast<Processors::AnchoredRepeatedDisplayProcessor*>(processor)) {
        banner->Hide();
        return;
    }
    if (!Log::IsErrorAllowed()) {
        return;
    }
    if (processor != nullptr) {
        Log::Error(placement.Name() + "|Display processor for " + std::string(type.FullName()) +
                   " not support Hide method");
    } else {
        Log::Error(placement.Name() + "|Display processor for " + std::string(type.FullName()) +
                   " not found");
    }
}

// This and the relays below are the handlers bound in Subscribe. They pass their arguments on
// unchanged, so listeners tell placements apart by the reference.
void AdsMediator::DispatchFetched(AdsPlacement& placement) {
    EventFetched.Raise(placement);
}
void AdsMediator::DispatchNoFill(AdsPlacement& placement) {
    EventNoFill.Raise(placement);
}
void AdsMediator::DispatchDisplayed(AdsPlacement& placement, const AdInfoPtr& info) {
    EventDisplayed.Raise(placement, info);
}
void AdsMediator::DispatchClosed(AdsPlacement& placement) {
    EventClosed.Raise(placement);
}
void AdsMediator::DispatchFailed(AdsPlacement& placement, const std::string& error) {
    EventFailed.Raise(placement, error);
}
void AdsMediator::DispatchEarned(AdsPlacement& placement, const RewardAdInfoPtr& info) {
    EventEarned.Raise(placement, info);
}
void AdsMediator::DispatchSkipped(AdsPlacement& placement) {
    EventSkipped.Raise(placement);
}
void AdsMediator::DispatchClicked(AdsPlacement& placement, const AdInfoPtr& info) {
    EventClicked.Raise(placement, info);
}

} // namespace Tarvo::Ads
