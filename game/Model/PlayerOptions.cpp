/*
 * Reads and changes the stored player options in one place. Each setter writes the record first
 * and then raises EventChanged, so listeners read the new value. Writing through Record() directly
 * tells nobody.
 */
#include "game/Model/PlayerOptions.h"

#include "framework/core/Session.h"
#include "platform/Statics.h"

#include <memory>

namespace Sources::Core {

PlayerOptions& Options::Record() {
    return Tarvo::Session<PlayerOptions>::Get();
}

PairTime Options::WrongPairTime() {
    const PairTime time = Record().wrongPairTime;
    // Only the two other known values pass; a stored number outside the enum becomes Normal, which
    // SecondsOf turns into 0.7 seconds.
    return time == PairTime::Short || time == PairTime::Long ? time : PairTime::Normal;
}

float Options::SecondsOf(PairTime time) noexcept {
    switch (time) {
    case PairTime::Short:
        return ShortSeconds;
    case PairTime::Long:
        return LongSeconds;
    default:
        return PairSeconds;
    }
}

float Options::WrongPairSeconds() {
    return SecondsOf(WrongPairTime());
}

bool Options::ReducedMotion() {
    return Record().reducedMotion;
}

bool Options::HighContrast() {
    return Record().highContrast;
}

void Options::SetWrongPairTime(PairTime time) {
    // The event is raised even when the value is unchanged.
    Record().wrongPairTime = time;
    EventChanged().Raise();
}

void Options::SetReducedMotion(bool on) {
    Record().reducedMotion = on;
    EventChanged().Raise();
}

void Options::SetHighContrast(bool on) {
    Record().highContrast = on;
    EventChanged().Raise();
}

Platform::Event<>& Options::EventChanged() {
    static Platform::ProcessWide<Platform::Event<>> event;
    return event.Get(Platform::NothingHandler<>());
}

} // namespace Sources::Core
