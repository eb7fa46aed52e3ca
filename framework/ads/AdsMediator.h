#pragma once
// The hub of advertising: networks register with it at start-up and placements when they are built. It
// starts the networks, gathers their units by unit kind, refreshes every placement's fetched flag once per
// frame, hands each show request to the display processor of the placement's kind, and relays every
// placement event through events of its own, the single point where all advertising can be observed.
// Reached through Service<AdsMediator>; nothing is ever removed from it.

#include "framework/ads/AdsEvents.h"
#include "framework/ads/Networks/IAdsNetwork.h"
#include "framework/ads/Processors/AvailableProcessor.h"
#include "framework/ads/Processors/DisplayProcessor.h"
#include "framework/ads/Requests/AdRequestData.h"
#include "framework/ads/UnitType.h"
#include "platform/Routine.h"

#include <memory>
#include <utility>
#include <vector>

namespace Tarvo::Ads {

namespace Placements {
class AdsAnchoredBannerPlacement;
}

class AdsMediator {
public:
    AdsMediator();
    AdsMediator(const AdsMediator&) = delete;
    AdsMediator& operator=(const AdsMediator&) = delete;

    AdsEvent EventNoFill{Platform::NothingHandler<Placements::AdsPlacement&>()};
    AdsEvent EventFetched{Platform::NothingHandler<Placements::AdsPlacement&>()};
    AdsInfoEvent EventDisplayed{Platform::NothingHandler<Placements::AdsPlacement&, const AdInfoPtr&>()};
    AdsInfoEvent EventClicked{Platform::NothingHandler<Placements::AdsPlacement&, const AdInfoPtr&>()};
    AdsEvent EventClosed{Platform::NothingHandler<Placements::AdsPlacement&>()};
    AdsErrorEvent EventFailed{Platform::NothingHandler<Placements::AdsPlacement&, const std::string&>()};
    AdsRewardInfoEvent EventEarned{
        Platform::NothingHandler<Placements::AdsPlacement&, const RewardAdInfoPtr&>()};
    AdsEvent EventSkipped{Platform::NothingHandler<Placements::AdsPlacement&>()};

    // In a development build, serve every placement from the mock network instead of the registered ones.
    [[nodiscard]] bool UseMockInDebugBuild() const noexcept { return _useMockInDebugBuild; }
    void SetUseMockInDebugBuild(bool use) noexcept { _useMockInDebugBuild = use; }
    // Every network has finished its start-up and the units have been gathered.
    [[nodiscard]] bool IsInitialized() const noexcept { return _isInitialized; }
    void SetIsInitialized(bool initialized) noexcept { _isInitialized = initialized; }

    // Counts only when registered before the start-up routine's first step.
    void RegisterNetwork(Networks::AdsNetworkPtr network);
    // Placements already do this while they are built; a second call registers the placement again.
    void RegisterPlacement(Placements::AdsPlacement& placement);
    template <class T> void BindDisplayProcessor(std::shared_ptr<Processors::DisplayProcessor> processor) {
        BindDisplayProcessor(UnitType::Of<T>(), std::move(processor));
    }
    void BindDisplayProcessor(const UnitType& type, std::shared_ptr<Processors::DisplayProcessor> processor);

    // requestData may be empty.
    void Show(Placements::AdsPlacement& placement, Requests::AdRequestDataPtr requestData);
    void Hide(Placements::AdsAnchoredBannerPlacement& placement);

    // The units gathered for a kind (empty before initialization or without a placement of the kind).
    [[nodiscard]] Units::UnitListPtr UnitsOf(const UnitType& type) const;
    [[nodiscard]] std::size_t NetworkCount() const noexcept { return _networks.size(); }

private:
    void Subscribe(Placements::AdsPlacement& placement);
    void AddAvailableProcessor(Placements::AdsPlacement& placement);
    void InitializeUnitsFoType(const UnitType& unitType);
    Units::UnitListPtr& ListOf(const UnitType& type);
    [[nodiscard]] Processors::DisplayProcessor* ProcessorOf(const UnitType& type) const;
    Platform::Routine Initialize();
    Platform::Routine AvailableLoop();

    void DispatchFetched(Placements::AdsPlacement& placement);
    void DispatchNoFill(Placements::AdsPlacement& placement);
    void DispatchDisplayed(Placements::AdsPlacement& placement, const AdInfoPtr& info);
    void DispatchClosed(Placements::AdsPlacement& placement);
    void DispatchFailed(Placements::AdsPlacement& placement, const std::string& error);
    void DispatchEarned(Placements::AdsPlacement& placement, const RewardAdInfoPtr& info);
    void DispatchSkipped(Placements::AdsPlacement& placement);
    void DispatchClicked(Placements::AdsPlacement& placement, const AdInfoPtr& info);

    // Kinds in the order they were first asked for.
    std::vector<std::pair<UnitType, Units::UnitListPtr>> _typedUnits;
    std::vector<std::pair<UnitType, std::shared_ptr<Processors::DisplayProcessor>>> _displayProcessors;
    std::vector<std::unique_ptr<Processors::AvailableProcessor>> _availableProcessors;
    std::vector<Networks::AdsNetworkPtr> _networks;
    // The networks that the start-up routine took; later registrations are ignored.
    std::size_t _startedNetworks = 0;
    bool _useMockInDebugBuild = false;
    bool _isInitialized = false;
};

} // namespace Tarvo::Ads
