#pragma once
// The level screen's particle effects: a pool for the burst on a found pair and one for the points that fly
// to the score bar. A data asset cannot point into an object tree, so each pool's template is authored as a
// template asset and instantiated, once, under a hidden object that survives scene changes.

#include "framework/core/PoolSerializable.h"
#include "platform/Fields.h"
#include "platform/ParticleSystem.h"
#include "platform/Template.h"

#include <memory>

namespace Sources::Core {

class Vfx {
public:
    // The pools, with their templates in place.
    [[nodiscard]] Tarvo::PoolSerializable<Platform::ParticleSystem>& Explosion() {
        return Prepared(explosion, explosionTemplate);
    }
    [[nodiscard]] Tarvo::PoolSerializable<Platform::ParticleSystem>& Firefly() {
        return Prepared(firefly, fireflyTemplate);
    }

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "explosion", explosion);
        Platform::Field(v, "firefly", firefly);
        Platform::Field(v, "explosionTemplate", explosionTemplate);
        Platform::Field(v, "fireflyTemplate", fireflyTemplate);
    }

    Tarvo::PoolSerializable<Platform::ParticleSystem> explosion;
    Tarvo::PoolSerializable<Platform::ParticleSystem> firefly;
    std::shared_ptr<Platform::Template> explosionTemplate;
    std::shared_ptr<Platform::Template> fireflyTemplate;

private:
    static Tarvo::PoolSerializable<Platform::ParticleSystem>&
    Prepared(Tarvo::PoolSerializable<Platform::ParticleSystem>& pool,
             const std::shared_ptr<Platform::Template>& source);
};

} // namespace Sources::Core
