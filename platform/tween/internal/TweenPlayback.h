#pragma once
// Engine internal: how tweens play. A root tween's position grows by the frame's delta time; Advance moves
// a tween to a position, starting it (its start value read then) when its delay is over, applying its value
// for that position and, for a sequence, playing every step that has begun, each at its own position, so
// that a frame that crosses the end of one step carries the rest of its time into the next.

#include "platform/tween/internal/TweenSlots.h"

#include <cstdint>

namespace Platform::TweenDetail {

// Moves a tween to `to` seconds after it was made (delay included). True once it has finished all loops.
// A sequence's callbacks may kill it on the way; callers compare the generation afterwards.
bool Advance(State& s, Slot& slot, double to);
// Ends a root tween; with `complete`, first plays it to its end with every callback on the way (an endless
// one to the end of its current loop).
void KillIndex(State& s, std::uint32_t index, bool complete);
void RaiseCallback(const TweenCallback& callback);
// One tween update of every root tween, by the frame's scaled or unscaled delta time.
void PlayFrame();

} // namespace Platform::TweenDetail
