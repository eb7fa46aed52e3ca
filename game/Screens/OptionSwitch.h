#pragma once
// A switch of one of the player's options in the settings panel: a press on its button moves the option on
// (the wrong pair's time through short, normal and long; the others on and off), applied at once, and its
// label shows the value in the player's language, whatever changed it.

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Ref.h"

#include <array>
#include <string_view>

namespace Tarvo::Localizers {
class LocalizerText;
}

namespace Sources::Behaviours {

enum class PlayerOption { WrongPairTime, ReducedMotion, HighContrast };

class OptionSwitch : public Platform::Component {
public:
    // Moves the option to its next value.
    void Advance();
    // The translation key of the option's value now.
    [[nodiscard]] std::string_view ValueKey() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Platform::FieldVisitor& v) override;

    PlayerOption option = PlayerOption::WrongPairTime;
    // The value's label, on the button.
    Platform::Ref<Tarvo::Localizers::LocalizerText> value;

private:
    void Refresh();
};

} // namespace Sources::Behaviours

namespace Platform {
inline constexpr std::array<std::string_view, 3> PlayerOptionNames{"WrongPairTime", "ReducedMotion",
                                                                   "HighContrast"};
template <> struct EnumNames<Sources::Behaviours::PlayerOption> {
    static constexpr std::span<const std::string_view> names{PlayerOptionNames};
};
} // namespace Platform
