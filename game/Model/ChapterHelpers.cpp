/*
 * Sums stars and picks the active chapter by walking the list in order, asking each chapter
 * afresh.
 */
#include "game/Model/ChapterHelpers.h"

#include "game/Model/Chapter.h"

namespace Sources {

int ChapterHelpers::CalculateTotalStars(const Chapters& chapters) {
    int total = 0;
    for (const auto& chapter : chapters) {
        total += chapter->TotalStars();
    }
    return total;
}

Chapter* ChapterHelpers::FindActive(const Chapters& chapters) {
    for (const auto& chapter : chapters) {
        // A chapter without levels counts as completed and is passed over.
        if (!chapter->IsCompleted()) {
            return chapter.get();
        }
    }
    return chapters.empty() ? nullptr : chapters.front().get();
}

} // namespace Sources
