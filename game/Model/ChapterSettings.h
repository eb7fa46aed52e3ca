#pragma once
// Settings shared by every chapter.

#include "platform/Fields.h"

namespace Sources::Core {

struct ChapterSettings {
    // Level slots the chapter screen prepares; also the unit of a chapter's price.
    int levelCount = 10;

    void VisitFields(Platform::FieldVisitor& v) { Platform::Field(v, "levelCount", levelCount); }
};

} // namespace Sources::Core
