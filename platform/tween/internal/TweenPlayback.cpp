/*
 * Drives tweens from the frame's delta time down to their setters. PlayFrame advances each running
 * root; Advance turns a position into a loop number and a progress within it, and Apply turns
 * those into a value or, for a sequence, hands a local time to PlaySequence, which calls Advance
 * again for the steps. User callbacks can kill the tween being played at several points, so the
 * code saves the slot's generation beforehand and stops when it has changed. Depth keeps dead
 * slots out of the pool until the outermost call returns, so slot references stay usable
 * meanwhile.
 */
#include "platform/tween/internal/TweenPlayback.h"

#include "platform/Application.h"
#include "platform/Console.h"
#include "platform/Time.h"
#include "platform/tween/internal/TweenCurves.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace Platform::TweenDetail {

namespace {

// Runs once per tween, since started stays set across loops; a second run would add a relative
// start to the end value again.
void Capture(Slot& slot) {
    switch (slot.kind) {
    case Kind::Value:
        slot.startValue = slot.getter();
        if (slot.relative) {
            slot.endValue += slot.startValue;
        }
        break;
    case Kind::Rotation: {
        slot.startValue = slot.getter();
        for (int axis = 0; axis < 3; ++axis) {
            if (slot.relative) {
                slot.endValue[axis] += slot.startValue[axis];
            } else if (slot.rotateMode == RotateMode::Fast) {
                // Replaces the end with the start plus the shorter turn: from 350 to 10 the
                // difference -340 wraps to 20, so the end becomes 370 and the angle turns 20
                // degrees forward.
                slot.endValue[axis] =
                    slot.startValue[axis] + WrapAngle(slot.endValue[axis] - slot.startValue[axis]);
            }
        }
        break;
    }
    // The end value of a punch stays an offset that the wave scales, so it is never made absolute.
    case Kind::Punch:
        slot.startValue = slot.getter();
        break;
    case Kind::Jump:
        slot.startValue = slot.getter();
        if (slot.relative) {
            slot.endValue += slot.startValue;
        }
        break;
    case Kind::Path:
        slot.startValue = slot.getter();
        // Needs the start value read just above, because the first segment begins there.
        MeasurePath(slot);
        break;
    case Kind::Callback:
    case Kind::Sequence:
        break;
    }
}

void PlaySequence(State& s, Slot& sequence, double time);

// Puts a sequence's steps back to their start for its next loop, the later steps first so that the
// earliest start value of a property wins.
void Rewind(State& s, Slot& sequence) {
    // If one step moves x from 0 to 1 and the next from 1 to 2, going backwards writes 1, then 0.
    for (auto it = sequence.children.rbegin(); it != sequence.children.rend(); ++it) {
        Slot& step = *s.slots[it->index];
        if (step.state != SlotState::Nested) {
            continue;
        }
        if (step.kind == Kind::Sequence) {
            // An inner sequence has no value of its own to restore, so its steps are rewound
            // instead.
            Rewind(s, step);
        } else if (step.started && step.setter && !TargetGone(step)) {
            switch (step.kind) {
            case Kind::Value:
            case Kind::Rotation:
            case Kind::Punch:
            case Kind::Jump:
            case Kind::Path:
                step.setter(step.startValue);
                break;
            default:
                break;
            }
        }
        // started is left set: the next loop reuses the captured start and end values and does not
        // raise onStart again.
        step.finished = false;
        step.completedLoops = 0;
        step.position = 0;
    }
}

void Apply(State& s, Slot& slot, float t, int loop) {
    float u = t;
    // Odd loops run backwards: in loop 1 a t of 0.25 becomes 0.75 before easing. Sequences are
    // left out because PlaySequence only plays forward, skipping steps that have finished.
    if (slot.loopType == LoopType::Yoyo && slot.kind != Kind::Sequence && (loop % 2) == 1) {
        u = 1 - t;
    }
    float e = EaseValue(slot.ease, u);
    switch (slot.kind) {
    case Kind::Value:
    case Kind::Rotation:
        slot.setter(slot.startValue + (slot.endValue - slot.startValue) * e);
        break;
    case Kind::Punch:
        slot.setter(slot.startValue + slot.endValue * PunchWave(e, slot.count, slot.elasticity));
        break;
    case Kind::Jump: {
        Vector4 v = slot.startValue + (slot.endValue - slot.startValue) * e;
        // Each hop is a parabola over its share of the progress. With two hops, e = 0.25 gives
        // phase 0.5 and 4 * 0.5 * 0.5 = 1, the full power; the start and end get no lift.
        if (e > 0 && e < 1) {
            float phase = e * static_cast<float>(std::max(1, slot.count));
            float u2 = phase - std::floor(phase);
            v.y += slot.power * 4 * u2 * (1 - u2);
        }
        slot.setter(v);
        break;
    }
    case Kind::Path:
        slot.setter(Vector4(PathPoint(slot, e), 0));
        break;
    case Kind::Callback:
        break;
    case Kind::Sequence:
        PlaySequence(s, slot, static_cast<double>(e) * slot.duration);
        break;
    }
}

void PlaySequence(State& s, Slot& sequence, double time) {
    const std::uint32_t generation = sequence.generation;
    for (std::size_t i = 0; i < sequence.children.size(); ++i) {
        const Child child = sequence.children[i];
        // Stopping at the first step that has not begun relies on children being ordered by start
        // time.
        if (child.start > time + Epsilon) {
            break;
        }
        Slot& step = *s.slots[child.index];
        // A finished step is skipped until Rewind clears the flag, so its onComplete fires once
        // per loop.
        if (step.finished || step.state != SlotState::Nested) {
            continue;
        }
        // A step whose target is gone ends without callbacks, and the rest of the sequence plays
        // on.
        if (TargetGone(step)) {
            step.finished = true;
            continue;
        }
        // A step that starts at 0.5 is moved to 0.2 when the sequence is at 0.7. The clamp covers
        // a step let in by Epsilon slightly before its start.
        if (Advance(s, step, std::max(0.0, time - child.start))) {
            RaiseCallback(step.onComplete);
        }
        if (sequence.generation != generation) {
            return; // killed by one of its own callbacks
        }
    }
}

// Plays a root tween to its end with every callback on the way, then ends it. An endless tween ends at the
// end of its current loop.
void CompleteRoot(State& s, std::uint32_t index) {
    Slot& slot = *s.slots[index];
    // A busy tween is already inside Advance, as when its own callback kills it; it is ended
    // without being played a second time.
    if (slot.busy || slot.state != SlotState::Root) {
        MarkDead(s, index);
        return;
    }
    const std::uint32_t generation = slot.generation;
    if (!TargetGone(slot)) {
        double end;
        if (slot.loops < 0) {
            double local = std::max(0.0, slot.position - slot.delay);
            double loops = slot.duration > 0 ? std::floor(local / slot.duration) + 1 : 1;
            end = slot.delay + loops * slot.duration;
        } else {
            end = slot.delay + static_cast<double>(slot.duration) * slot.loops;
        }
        slot.busy = true;
        // The max keeps a tween that is already past the computed end from moving backwards.
        bool finished = Advance(s, slot, std::max(end, slot.position));
        slot.busy = false;
        // Advance never reports an endless tween as finished after a normal loop, so the loop
        // count is tested too for onComplete to fire.
        if (slot.generation == generation && (finished || slot.loops < 0)) {
            RaiseCallback(slot.onComplete);
        }
    }
    MarkDead(s, index);
}

} // namespace

void RaiseCallback(const TweenCallback& callback) {
    if (callback) {
        callback();
    }
}

// Takes an absolute position, not a step. It returns false when a callback kills the tween, so the
// caller does not raise onComplete, which is left to the caller.
bool Advance(State& s, Slot& slot, double to) {
    if (slot.finished) {
        return true;
    }
    const std::uint32_t generation = slot.generation;
    slot.position = to;
    if (to + Epsilon < slot.delay) {
        return false;
    }
    double local = std::max(0.0, to - slot.delay);
    if (!slot.started) {
        // Set before the getter and onStart run, so neither is repeated by a later call.
        slot.started = true;
        Capture(slot);
        RaiseCallback(slot.onStart);
        if (slot.generation != generation) {
            return false;
        }
    }
    bool endless = slot.loops < 0;
    double duration = slot.duration;
    // A tween without length jumps to its end value once, whatever its loop count, which also
    // avoids dividing by zero below.
    if (duration <= Epsilon) {
        Apply(s, slot, 1.0f, 0);
        if (slot.generation != generation) {
            return false;
        }
        slot.finished = true;
    } else {
        double full = endless ? std::numeric_limits<double>::infinity() : duration * slot.loops;
        bool done = !endless && local >= full - Epsilon;
        int loop;
        float t;
        if (done) {
            // The final position counts as the end of the last loop, not as the start of one more.
            loop = slot.loops - 1;
            t = 1.0f;
        } else {
            // With a duration of 0.5 and three loops, a local time of 1.2 gives loop 2 and t =
            // 0.4; a sequence at completedLoops 0 first plays out and rewinds loops 0 and 1.
            loop = static_cast<int>(std::floor(local / duration));
            t = static_cast<float>((local - loop * duration) / duration);
        }
        if (slot.kind == Kind::Sequence) {
            // The rest of every loop that this frame leaves behind plays (and fires its callbacks) first.
            while (slot.completedLoops < loop) {
                Apply(s, slot, 1.0f, slot.completedLoops);
                if (slot.generation != generation) {
                    return false;
                }
                ++slot.completedLoops;
                Rewind(s, slot);
            }
        } else {
            slot.completedLoops = loop;
        }
        Apply(s, slot, t, loop);
        if (slot.generation != generation) {
            return false;
        }
        slot.finished = done;
    }
    RaiseCallback(slot.onUpdate);
    // onUpdate may have killed the tween, so the generation is compared once more.
    return slot.finished && slot.generation == generation;
}

void KillIndex(State& s, std::uint32_t index, bool complete) {
    Depth depth(s);
    if (complete) {
        // The outer Depth holds the slot back, so the index still means the same tween afterwards;
        // the second MarkDead does nothing if CompleteRoot has already ended it.
        Guarded([&] { CompleteRoot(s, index); });
        MarkDead(s, index);
    } else {
        MarkDead(s, index);
    }
}

void PlayFrame() {
    if (Existing() == nullptr) {
        return;
    }
    State& s = *Existing();
    Depth depth(s);
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Tweens made by callbacks during this update start with the next one.
    const std::size_t count = s.active.size();
    // Goes by index because a callback that makes a tween appends to active and may reallocate it.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = s.active[i];
        Slot& slot = *s.slots[index];
        if (slot.state != SlotState::Root || slot.paused) {
            continue;
        }
        // A root whose target is gone ends here, with no setter call and no onComplete.
        if (TargetGone(slot)) {
            MarkDead(s, index);
            continue;
        }
        const std::uint32_t generation = slot.generation;
        const double dt = slot.unscaled ? unscaled : scaled;
        slot.busy = true;
        bool finished = false;
        try {
            finished = Advance(s, slot, slot.position + dt);
            slot.busy = false;
            if (finished && slot.generation == generation) {
                RaiseCallback(slot.onComplete);
            }
        } catch (const std::exception& e) {
            // An exception ends only the tween that raised it; the loop goes on with the others.
            Console::Exception(e);
            finished = true;
        } catch (...) {
            Console::Error("Tween: unknown exception in a callback");
            finished = true;
        }
        slot.busy = false;
        if (finished && slot.generation == generation) {
            MarkDead(s, index);
        }
    }
}

} // namespace Platform::TweenDetail
