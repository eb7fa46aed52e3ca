#pragma once
// A named place in the app where one kind of advertisement is shown. Game code builds placements, listens to
// their events, asks whether they are ready and asks them to show; it never touches units or networks.
//
// Every concrete placement registers itself with the mediator as the first step of its own construction,
// once all of its events exist; whatever a subclass adds to its construction comes after registration, so
// the mediator's relays run before any handler the placement's classes or the game add.

#include "framework/ads/AdsEvents.h"
#include "framework/ads/UnitType.h"
#include "platform/Object.h"

#include <memory>
#include <string>

namespace Tarvo::Ads::Placements {

class AdsPlacement {
public:
    AdsPlacement(const AdsPlacement&) = delete;
    AdsPlacement& operator=(const AdsPlacement&) = delete;
    virtual ~AdsPlacement();

    // No unit of the placement is loaded any more.
    AdsEvent EventNoFill{Platform::NothingHandler<AdsPlacement&>()};
    // At least one unit is loaded.
    AdsEvent EventFetched{Platform::NothingHandler<AdsPlacement&>()};
    // A showing picked a unit and is about to put it on screen.
    AdsInfoEvent EventDisplayed{Platform::NothingHandler<AdsPlacement&, const AdInfoPtr&>()};
    AdsEvent EventClosed{Platform::NothingHandler<AdsPlacement&>()};
    AdsErrorEvent EventFailed{Platform::NothingHandler<AdsPlacement&, const std::string&>()};
    AdsInfoEvent EventClicked{Platform::NothingHandler<AdsPlacement&, const AdInfoPtr&>()};

    [[nodiscard]] const std::string& Name() const noexcept { return _name; }
    // At least one of the placement's units was loaded at the last availability check.
    [[nodiscard]] bool IsFetched() const noexcept { return _isFetched; }
    // Whether the placement may show now by its own rules.
    [[nodiscard]] virtual bool IsAvailable() const { return true; }
    [[nodiscard]] virtual UnitType GetUnitType() const = 0;
    // IsAvailable is asked only when fetched.
    [[nodiscard]] bool IsReady() const { return _isFetched && IsAvailable(); }

    // Used by the display processors and availability trackers.
    void DispatchFetched();
    void DispatchNoFill();
    void DispatchDisplayed(const AdInfoPtr& info);
    void DispatchClosed();
    void DispatchFailed(const std::string& error);
    void DispatchClicked(const AdInfoPtr& info);

    // Read empty once the placement is gone, for the routines that outlive a frame.
    [[nodiscard]] std::shared_ptr<const Platform::LifeToken> Life() const noexcept { return _life; }

protected:
    explicit AdsPlacement(std::string name) : _name(std::move(name)) {}
    // Subscribes the mediator's relays and creates the placement's availability tracker.
    void RegisterWithMediator();

private:
    std::string _name;
    bool _isFetched = false;
    std::shared_ptr<Platform::LifeToken> _life = std::make_shared<Platform::LifeToken>();
};

template <class T> class AdsPlacementOf : public AdsPlacement {
public:
    [[nodiscard]] UnitType GetUnitType() const override { return UnitType::Of<T>(); }

protected:
    using AdsPlacement::AdsPlacement;
};

// A placement held across frames; reads empty once the placement has been destroyed.
class PlacementLink {
public:
    explicit PlacementLink(AdsPlacement& placement) : _placement(&placement), _life(placement.Life()) {}
    [[nodiscard]] AdsPlacement* Get() const noexcept { return _life->alive ? _placement : nullptr; }

private:
    AdsPlacement* _placement;
    std::shared_ptr<const Platform::LifeToken> _life;
};

} // namespace Tarvo::Ads::Placements
