#pragma once
// Something whose whole look fades by one alpha value.

namespace Tarvo::Entities::Transparency {

class ITransparency {
public:
    [[nodiscard]] virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;

protected:
    ~ITransparency() = default;
};

} // namespace Tarvo::Entities::Transparency
