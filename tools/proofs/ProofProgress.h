#pragma once
// The progress record of the save proofs. Everything in it follows from its save count, so a reader can
// tell an intact record of save N from a torn or mixed one. It grows with every save (one level more, up to
// a bound, and a note of changing length) so that saves differ in size as the game's do.

#include "platform/Fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Proofs {

struct ProofLevel {
    int stars = 0;
    std::int64_t bestTime = 0;
    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "stars", stars);
        Platform::Field(v, "bestTime", bestTime);
    }
};

struct ProofProgress {
    std::int64_t saves = 0;
    std::vector<ProofLevel> levels;
    std::string note;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "saves", saves);
        Platform::Field(v, "levels", levels);
        Platform::Field(v, "note", note);
    }

    static constexpr std::int64_t MaxLevels = 400;

    void Fill(std::int64_t n) {
        saves = n;
        levels.resize(static_cast<std::size_t>(n % MaxLevels));
        for (std::size_t i = 0; i < levels.size(); ++i) {
            levels[i].stars = static_cast<int>((n + static_cast<std::int64_t>(i)) % 4);
            levels[i].bestTime = n * 1000 + static_cast<std::int64_t>(i);
        }
        note.assign(static_cast<std::size_t>(n % 997), static_cast<char>('a' + n % 26));
    }

    // True when the record is exactly what Fill(saves) makes.
    [[nodiscard]] bool Consistent() const {
        ProofProgress expected;
        expected.Fill(saves);
        if (levels.size() != expected.levels.size() || note != expected.note) {
            return false;
        }
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i].stars != expected.levels[i].stars ||
                levels[i].bestTime != expected.levels[i].bestTime) {
                return false;
            }
        }
        return true;
    }
};

} // namespace Proofs
