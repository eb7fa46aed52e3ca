#pragma once
// The player's options, kept in a stored record of their own ("PlayerOptions") and applied at once: how long
// a wrong pair stays face up, reduced motion (no shaking, flying or rotating effects: cross-fades instead,
// with the rules and every other timing unchanged) and a high-contrast tile back and frame. Member names are
// the stored names.

#include "platform/Event.h"
#include "platform/Fields.h"

namespace Sources::Core {

// How long a wrong pair stays face up before it turns back (unless the player taps on).
enum class PairTime { Short, Normal, Long };

struct PlayerOptions {
    PairTime wrongPairTime = PairTime::Normal;
    bool reducedMotion = false;
    bool highContrast = false;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "wrongPairTime", wrongPairTime);
        Platform::Field(v, "reducedMotion", reducedMotion);
        Platform::Field(v, "highContrast", highContrast);
    }
};

// The options of this run: the stored record, read and changed through here so that every change is told.
class Options {
public:
    // Seconds a found pair, and by default a wrong one, stays face up.
    static constexpr float PairSeconds = 0.7f;
    static constexpr float ShortSeconds = 0.35f;
    static constexpr float LongSeconds = 1.5f;

    [[nodiscard]] static PlayerOptions& Record();

    // A stored value out of range reads as the default.
    [[nodiscard]] static PairTime WrongPairTime();
    [[nodiscard]] static float WrongPairSeconds();
    [[nodiscard]] static float SecondsOf(PairTime time) noexcept;
    [[nodiscard]] static bool ReducedMotion();
    [[nodiscard]] static bool HighContrast();

    static void SetWrongPairTime(PairTime time);
    static void SetReducedMotion(bool on);
    static void SetHighContrast(bool on);

    // Raised after every change.
    [[nodiscard]] static Platform::Event<>& EventChanged();
};

} // namespace Sources::Core
