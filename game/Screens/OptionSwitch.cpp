/*
 * Steps one player option on a button press and shows its current value. Advance only writes to
 * Options; the label is not touched there but follows through Options' change event, which calls
 * Refresh while the switch is enabled. Refresh asks ValueKey for the key and has the label
 * translate it.
 */
#include "game/Screens/OptionSwitch.h"

#include "framework/core/Localization/LocalizerText.h"
#include "game/Model/PlayerOptions.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"

namespace Sources::Behaviours {

using Core::Options;
using Core::PairTime;

void OptionSwitch::Advance() {
    switch (option) {
    case PlayerOption::WrongPairTime: {
        const PairTime time = Options::WrongPairTime();
        // Short goes to Normal, Normal to Long, and whatever remains, Long included, back to
        // Short.
        Options::SetWrongPairTime(time == PairTime::Short    ? PairTime::Normal
                                  : time == PairTime::Normal ? PairTime::Long
                                                             : PairTime::Short);
        break;
    }
    case PlayerOption::ReducedMotion:
        Options::SetReducedMotion(!Options::ReducedMotion());
        break;
    case PlayerOption::HighContrast:
        Options::SetHighContrast(!Options::HighContrast());
        break;
    }
}

std::string_view OptionSwitch::ValueKey() const {
    switch (option) {
    case PlayerOption::WrongPairTime:
        switch (Options::WrongPairTime()) {
        case PairTime::Short:
            return "option short";
        case PairTime::Long:
            return "option long";
        // Normal lands here, as would a value outside the three.
        default:
            return "option normal";
        }
    case PlayerOption::ReducedMotion:
        return Options::ReducedMotion() ? "option on" : "option off";
    case PlayerOption::HighContrast:
        return Options::HighContrast() ? "option on" : "option off";
    }
    return "option off";
}

void OptionSwitch::Refresh() {
    if (Tarvo::Localizers::LocalizerText* label = value.Get()) {
        label->key = ValueKey();
        label->OnLocalize();
    }
}

void OptionSwitch::Awake() {
    Platform::OnClick<&OptionSwitch::Advance>(GetSceneObject().GetComponent<Platform::Button>(), this);
}

void OptionSwitch::OnEnable() {
    Options::EventChanged().Add(Platform::Delegate<void()>::Bind<&OptionSwitch::Refresh>(this));
    // Changes made while the switch was disabled raised no call to it, so the label is brought up
    // to date now.
    Refresh();
}

void OptionSwitch::OnDisable() {
    // Has to bind the same method and object as the Add in OnEnable, or the subscription would
    // stay.
    Options::EventChanged().Remove(Platform::Delegate<void()>::Bind<&OptionSwitch::Refresh>(this));
}

void OptionSwitch::VisitFields(Platform::FieldVisitor& v) {
    Component::VisitFields(v);
    Platform::Field(v, "option", option);
    Platform::Field(v, "value", value);
}

} // namespace Sources::Behaviours
