#pragma once
// The player's stored progress: one record per chapter, one per level. Member names are the stored names.

#include "platform/Fields.h"

#include <vector>

namespace Sources::Core {

struct LevelSession {
    int stars = 0;
    int attempts = 0;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "stars", stars);
        Platform::Field(v, "attempts", attempts);
    }
};

struct ChapterSession {
    std::vector<LevelSession> levels;
    std::vector<int> tileImpressions;
    bool isPresented = false;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "levels", levels);
        Platform::Field(v, "tileImpressions", tileImpressions);
        Platform::Field(v, "isPresented", isPresented);
    }
};

struct GameSession {
    std::vector<ChapterSession> chapters;

    void VisitFields(Platform::FieldVisitor& v) { Platform::Field(v, "chapters", chapters); }
};

} // namespace Sources::Core
