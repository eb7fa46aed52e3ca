#pragma once
// What the game has told the player once and does not tell again, kept in a stored record of its own
// ("GameHints"), beside the progress. Member names are the stored names.

#include "platform/Fields.h"

namespace Sources::Core {

struct GameHints {
    // The first level has said that every tap costs a step.
    bool tapsCostSteps = false;

    void VisitFields(Platform::FieldVisitor& v) { Platform::Field(v, "tapsCostSteps", tapsCostSteps); }
};

} // namespace Sources::Core
