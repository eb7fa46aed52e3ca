/*
 * Groups the sounds as shared pointers and hands them to a field visitor one by one, each under
 * its own name. Copying the group shares the sounds and does not duplicate them.
 */
#pragma once
// The level screen's sound effects.

#include "framework/core/Sound.h"
#include "platform/Fields.h"

#include <memory>

namespace Sources::Core {

struct Sfx {
    // Like the other pointers here, null until something fills it, so code that plays a sound has
    // to allow for its absence.
    std::shared_ptr<Tarvo::Sound> victory;
    std::shared_ptr<Tarvo::Sound> defeat;
    std::shared_ptr<Tarvo::Sound> swap;
    std::shared_ptr<Tarvo::Sound> found;
    std::shared_ptr<Tarvo::Sound> miss;
    std::shared_ptr<Tarvo::Sound> fireflyLaunch;
    std::shared_ptr<Tarvo::Sound> fireflyCollect;
    std::shared_ptr<Tarvo::Sound> explosion;
    // Authored; the level screen does not play it.
    std::shared_ptr<Tarvo::Sound> starCollect;
    std::shared_ptr<Tarvo::Sound> levelStart;
    std::shared_ptr<Tarvo::Sound> timerTick;

    // The names are separate literals: renaming a member leaves its field name as it was, and a
    // new sound needs a line here to be visited.
    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "victory", victory);
        Platform::Field(v, "defeat", defeat);
        Platform::Field(v, "swap", swap);
        Platform::Field(v, "found", found);
        Platform::Field(v, "miss", miss);
        Platform::Field(v, "fireflyLaunch", fireflyLaunch);
        Platform::Field(v, "fireflyCollect", fireflyCollect);
        Platform::Field(v, "explosion", explosion);
        Platform::Field(v, "starCollect", starCollect);
        Platform::Field(v, "levelStart", levelStart);
        Platform::Field(v, "timerTick", timerTick);
    }
};

} // namespace Sources::Core
