/*
 * Draws a clip anew at each GetClip call, so repeats are possible, and visits the base fields
 * before its own.
 */
#include "framework/core/RandomSound.h"

#include "framework/core/ArrayExtensions.h"
#include "platform/AudioClip.h"

namespace Tarvo::Implementation {

std::shared_ptr<Platform::AudioClip> RandomSound::GetClip() {
    return ArrayExtensions::GetRandom(clip);
}

void RandomSound::VisitFields(Platform::FieldVisitor& v) {
    Sound::VisitFields(v);
    Platform::Field(v, "clip", clip);
}

} // namespace Tarvo::Implementation
