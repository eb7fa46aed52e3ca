/*
 * Reads and writes the mute switches by channel number, lengthening the list first when it is too
 * short.
 */
#include "framework/core/AudioOption.h"

namespace Tarvo {

void AudioOption::Grow(AudioChannel channel) {
    // Channel 4 needs 5 entries; added ones start unmuted and existing ones keep their value.
    const auto needed = static_cast<std::size_t>(channel) + 1;
    if (channelMuted.size() < needed) {
        channelMuted.resize(needed, false);
    }
}

bool AudioOption::IsMuted(AudioChannel channel) {
    Grow(channel);
    return channelMuted[static_cast<std::size_t>(channel)];
}

void AudioOption::ChangeMute(AudioChannel channel, bool value) {
    Grow(channel);
    channelMuted[static_cast<std::size_t>(channel)] = value;
}

} // namespace Tarvo
