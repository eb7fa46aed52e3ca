#include "framework/core/Music.h"

#include "platform/AudioClip.h"

namespace Tarvo::Implementation {

std::shared_ptr<Platform::AudioClip> Music::GetClip() {
    if (melodies.empty()) {
        return nullptr;
    }
    // Also covers a list that became shorter since the last play.
    if (_index >= melodies.size()) {
        _index = 0;
    }
    return melodies[_index++];
}

void Music::VisitFields(Platform::FieldVisitor& v) {
    Sound::VisitFields(v);
    Platform::Field(v, "melodies", melodies);
}

} // namespace Tarvo::Implementation
