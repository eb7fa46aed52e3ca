#pragma once
// A particle effect in the world: bursts (and an optional steady rate) of sprites that start with a random
// lifetime, speed, size and direction, fall with gravity, and change size and colour over their life. When a
// non-looping effect has finished (its duration passed and its last particle died) it stops, and with the
// Disable stop action it deactivates its object, so that a pool can take it back.

#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/Sprite.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

enum class ParticleStopAction { None, Disable, Destroy };
inline constexpr std::array<std::string_view, 3> ParticleStopActionNames{"None", "Disable", "Destroy"};
template <> struct EnumNames<ParticleStopAction> {
    static constexpr std::span<const std::string_view> names{ParticleStopActionNames};
};

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position{};
        Vector3 velocity{};
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
    };

    void Play();
    // Makes room for maxParticles now (Play does it otherwise), for effects kept in a pool before they play.
    void ReserveParticles();
    // Stops emitting; particles alive go on to the end of their life.
    void Stop();
    // Stops and removes every particle at once.
    void Clear();
    // Adds count particles now.
    void Emit(int count);
    [[nodiscard]] bool IsPlaying() const noexcept { return _playing; }
    // Playing or still with particles.
    [[nodiscard]] bool IsAlive() const noexcept { return _playing || !_particles.empty(); }
    [[nodiscard]] int ParticleCount() const noexcept { return static_cast<int>(_particles.size()); }
    [[nodiscard]] const std::vector<Particle>& Particles() const noexcept { return _particles; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(Painter& painter, const Matrix4& worldToScreen) override;
    void VisitFields(FieldVisitor& v) override;

    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    Vector2 startLifetime{1, 1}; // minimum, maximum (seconds)
    Vector2 startSpeed{5, 5};    // world units per second
    Vector2 startSize{1, 1};     // world units
    Vector2 startRotation{0, 0}; // degrees
    Color startColor = Color::White();
    float gravityModifier = 0;
    int maxParticles = 100;
    int burstCount = 30;                           // at the start of each cycle
    float rateOverTime = 0;                        // particles per second
    float shapeRadius = 0;                         // emitted from a disc of this radius, outwards
    Vector2 sizeOverLifetime{1, 1};                // size factor at birth and at death
    Color colorOverLifetimeStart = Color::White(); // colour factor at birth
    Color colorOverLifetimeEnd = Color::White();   // and at death
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Material> material;
    ParticleStopAction stopAction = ParticleStopAction::Disable;
    int randomSeed = 0; // 0: a different sequence for each effect

private:
    [[nodiscard]] float Next();
    [[nodiscard]] float Range(const Vector2& range) { return range.x + (range.y - range.x) * Next(); }
    void Finish();

    std::vector<Particle> _particles;
    std::uint32_t _random = 0;
    float _time = 0;
    float _emitCarry = 0;
    bool _playing = false;
};

} // namespace Platform
