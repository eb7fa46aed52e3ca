#pragma once
// Rules over the whole list of chapters.

#include <memory>
#include <vector>

namespace Sources {

class Chapter;

class ChapterHelpers {
public:
    using Chapters = std::vector<std::unique_ptr<Chapter>>;

    [[nodiscard]] static int CalculateTotalStars(const Chapters& chapters);
    // The first chapter not yet completed; the first chapter when all are (null only for an empty list).
    [[nodiscard]] static Chapter* FindActive(const Chapters& chapters);
    // The stars needed to open the chapter at the position: three per level slot of every chapter before it.
    [[nodiscard]] static int Price(int chapterIndex, int levelCount) noexcept {
        return chapterIndex * levelCount * 3;
    }
};

} // namespace Sources
