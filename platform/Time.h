#pragma once
// Frame time: scaled time follows the time scale, unscaled time does not; real time is the wall clock of
// the window driver, and the simulated clock of the headless one.

namespace Platform {

class Time {
public:
    static constexpr float FixedDeltaTime = 0.02f;

    [[nodiscard]] static float DeltaTime() noexcept;
    [[nodiscard]] static float UnscaledDeltaTime() noexcept;
    [[nodiscard]] static float TimeScale() noexcept;
    static void SetTimeScale(float scale) noexcept;
    // Scaled seconds since start, at the beginning of the frame.
    [[nodiscard]] static double ScaledTime() noexcept;
    [[nodiscard]] static double UnscaledTime() noexcept;
    [[nodiscard]] static double RealtimeSinceStartup() noexcept;
    [[nodiscard]] static long FrameCount() noexcept;
};

} // namespace Platform
