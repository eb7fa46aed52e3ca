/*
 * Wraps an integer by whole steps of its bounds, using division instead of a loop.
 */
#include "framework/core/NumericExtensions.h"

#include "framework/core/Exceptions.h"

namespace Tarvo {

int NumericExtensions::Repeat(int num, int max) {
    return Repeat(num, 0, max);
}

int NumericExtensions::Repeat(int num, int min, int max) {
    if (min >= max) {
        throw ArgumentError("Repeat: min must be below max");
    }
    // Stepping by a bound that is not positive would never end.
    if (num > max && max <= 0) {
        throw ArgumentError("Repeat: a value above a max of 0 or less cannot be brought into range");
    }
    // The wider type keeps min - value from overflowing for a far negative num.
    long long value = num;
    if (value > max) {
        // The excess is rounded up to whole steps: with max 3, 7 loses 6 and gives 1, while 6
        // gives 3, since max itself is allowed.
        value -= (value - max + max - 1) / max * max;
    }
    if (value < min && min <= 0) {
        throw ArgumentError("Repeat: a value below a min of 0 or less cannot be brought into range");
    }
    if (value < min) {
        value += (min - value + min - 1) / min * min;
    }
    return static_cast<int>(value);
}

} // namespace Tarvo
