#pragma once
// The descriptive records of units and rewards: small values handed around behind their interface and
// never changed after construction.

#include <cstdint>
#include <memory>
#include <string>

namespace Tarvo::Ads {

class IAdInfo {
public:
    virtual ~IAdInfo() = default;
    // The unit's price floor as configured.
    [[nodiscard]] virtual std::int32_t Floor() const = 0;
};

class DefaultAdInfo final : public IAdInfo {
public:
    [[nodiscard]] std::int32_t Floor() const override { return 0; }
};

class IRewardAdInfo {
public:
    virtual ~IRewardAdInfo() = default;
    // The reward's kind as the ad service reports it.
    [[nodiscard]] virtual const std::string& Type() const = 0;
    [[nodiscard]] virtual double Reward() const = 0;
};

class DefaultRewardAdInfo final : public IRewardAdInfo {
public:
    // Amount first, the reverse of the field order.
    DefaultRewardAdInfo(double reward, std::string type) : _type(std::move(type)), _reward(reward) {}
    [[nodiscard]] const std::string& Type() const override { return _type; }
    [[nodiscard]] double Reward() const override { return _reward; }

private:
    std::string _type;
    double _reward;
};

using AdInfoPtr = std::shared_ptr<const IAdInfo>;
using RewardAdInfoPtr = std::shared_ptr<const IRewardAdInfo>;

} // namespace Tarvo::Ads
