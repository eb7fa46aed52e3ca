/*
 * Simulates particles in world space on the CPU and hands them to the painter as one quad each.
 * Play seeds the generator, resets the clock and emits the first burst; after that Update emits,
 * moves and removes particles, and Draw reads what is left without changing it. Random values come
 * from one generator state, so a fixed seed repeats an effect only while the draws keep their
 * order. Finish runs at the end of the Update in which the effect stops being alive.
 */
#include "platform/ParticleSystem.h"

#include "platform/Painter.h"
#include "platform/SceneObject.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr float Gravity = -9.81f;

// Seeds for effects without a seed of their own; restarts with every test.
std::uint32_t NextSeed() {
    struct Seeds {
        std::uint32_t counter = 0;
    };
    static ProcessWide<Seeds> seeds;
    std::uint32_t& counter = seeds.Get().counter;
    // The step is odd, so the counter passes through all 32-bit values before one repeats.
    counter += 0x9e3779b9u;
    return counter;
}
} // namespace

// Returns a value from 0 up to but not including 1. Zero would stay zero under the shifts, so a
// constant replaces it when Emit is called before any Play.
float ParticleSystem::Next() {
    // xorshift32: cheap, and independent of the game's random sequence.
    std::uint32_t x = _random != 0 ? _random : 0x6d2b79f5u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _random = x;
    // The top 24 bits fit a float exactly; more could round up to 1.
    return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    // Mixed, so that small seeds do not start the generator on a poor stretch.
    std::uint32_t seed = randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : NextSeed();
    seed = (seed ^ (seed >> 16)) * 0x45d9f3bu;
    seed = (seed ^ (seed >> 16)) * 0x45d9f3bu;
    // Setting the lowest bit keeps the state from being zero. This must come before Emit, which
    // draws from it. Particles still alive from an earlier Play stay and count towards
    // maxParticles.
    _random = (seed ^ (seed >> 16)) | 1u;
    ReserveParticles();
    _playing = true;
    _time = 0;
    _emitCarry = 0;
    Emit(burstCount);
}

void ParticleSystem::ReserveParticles() {
    // A negative maximum would turn into a huge size here, hence the clamp.
    _particles.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::Stop() {
    _playing = false;
}

void ParticleSystem::Clear() {
    _playing = false;
    _particles.clear();
}

// Stops silently at maxParticles; the rest of count is dropped, not postponed. Each particle takes
// six random draws in a fixed order, so reordering these lines changes what a given seed looks
// like.
void ParticleSystem::Emit(int count) {
    const Vector3 origin = GetTransform().Position();
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Particle p;
        const float angle = Next() * 6.2831853f;
        const Vector3 direction(std::cos(angle), std::sin(angle), 0);
        p.position = origin + direction * (shapeRadius * Next());
        p.velocity = direction * Range(startSpeed);
        // Draw divides by the lifetime, so it must stay above zero.
        p.lifetime = std::max(0.001f, Range(startLifetime));
        p.size = Range(startSize);
        p.rotation = Range(startRotation);
        _particles.push_back(p);
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // Clearing leaves the effect not alive, so the next Update returns early and the stop action
    // is not run.
    Clear();
}

void ParticleSystem::Update() {
    if (!IsAlive()) {
        return;
    }
    const float dt = Time::DeltaTime();
    _time += dt;
    if (_playing) {
        if (_time >= duration) {
            if (looping) {
                // Keeps the overshoot so cycles do not drift: with a duration of 1, a time of 1.02
                // becomes 0.02.
                _time -= duration;
                Emit(burstCount);
            } else {
                _playing = false;
            }
        }
        if (_playing && rateOverTime > 0) {
            // Carries the fraction of a particle between frames. At 10 per second and 0.016 s a
            // frame, 0.16 is added each time; the seventh frame reaches 1.12, emits one and keeps
            // 0.12.
            _emitCarry += rateOverTime * dt;
            const int whole = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(whole);
            Emit(whole);
        }
    }
    const Vector3 gravity(0, Gravity * gravityModifier, 0);
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so the new speed already counts in this step, also for
        // particles emitted just above.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Comes last, since Finish may deactivate or destroy the object this component belongs to.
    if (!IsAlive()) {
        Finish();
    }
}

void ParticleSystem::Finish() {
    switch (stopAction) {
    case ParticleStopAction::Disable:
        GetSceneObject().SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        Object::Destroy(&GetSceneObject());
        break;
    case ParticleStopAction::None:
        break;
    }
}

void ParticleSystem::Draw(Painter& painter, const Matrix4& worldToScreen) {
    if (_particles.empty()) {
        return;
    }
    TextureSource* texture = sprite ? &sprite->Texture() : nullptr;
    const float aspect = sprite ? sprite->Width() / sprite->Height() : 1.0f;
    const TextureVariant variant = VariantOf(material);
    const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const Particle& p : _particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // With size 2 and factors 1 to 0, a quarter through life gives 2 * 0.75 = 1.5.
        const float size = p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
        const Color over = Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
        const Color c{startColor.r * over.r, startColor.g * over.g, startColor.b * over.b,
                      startColor.a * over.a};
        // Size is the height; the width follows the sprite's proportions.
        const float hw = size * aspect / 2;
        const float hh = size / 2;
        const float radians = p.rotation * 0.017453292f;
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        const Vector2 local[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
        Vector2 screen[4];
        for (int i = 0; i < 4; ++i) {
            // Turned counter-clockwise around the particle's centre in world units, before the
            // projection; depth is flattened to 0.
            const Vector2 r(local[i].x * cs - local[i].y * sn, local[i].x * sn + local[i].y * cs);
            screen[i] = Vector2(worldToScreen * Vector4(p.position.x + r.x, p.position.y + r.y, 0, 1));
        }
        painter.Quad(texture, variant, screen, uv, c);
    }
}

// Covers the settings only; live particles, clock and generator state are not visited.
void ParticleSystem::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    Field(v, "duration", duration);
    Field(v, "looping", looping);
    Field(v, "playOnAwake", playOnAwake);
    Field(v, "startLifetime", startLifetime);
    Field(v, "startSpeed", startSpeed);
    Field(v, "startSize", startSize);
    Field(v, "startRotation", startRotation);
    Field(v, "startColor", startColor);
    Field(v, "gravityModifier", gravityModifier);
    Field(v, "maxParticles", maxParticles);
    Field(v, "burstCount", burstCount);
    Field(v, "rateOverTime", rateOverTime);
    Field(v, "shapeRadius", shapeRadius);
    Field(v, "sizeOverLifetime", sizeOverLifetime);
    Field(v, "colorOverLifetimeStart", colorOverLifetimeStart);
    Field(v, "colorOverLifetimeEnd", colorOverLifetimeEnd);
    Field(v, "sprite", sprite);
    Field(v, "material", material);
    Field(v, "stopAction", stopAction);
    Field(v, "randomSeed", randomSeed);
}

} // namespace Platform
