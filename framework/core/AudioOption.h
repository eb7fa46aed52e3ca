#pragma once
// The player's mute switches, one per channel, kept as the session record "AudioOption".

#include "framework/core/AudioChannel.h"

#include <vector>

namespace Tarvo {

class AudioOption {
public:
    AudioOption() : channelMuted(AudioChannelCount, false) {}

    // Both grow the switches to cover the channel first (a record stored by an older build may be shorter).
    [[nodiscard]] bool IsMuted(AudioChannel channel);
    void ChangeMute(AudioChannel channel, bool value);

    void VisitFields(Platform::FieldVisitor& v) { Platform::Field(v, "channelMuted", channelMuted); }

    std::vector<bool> channelMuted;

private:
    void Grow(AudioChannel channel);
};

} // namespace Tarvo
