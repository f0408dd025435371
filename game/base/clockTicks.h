// Readings of the platform's 32-bit millisecond clock may stand anywhere in
// its range and wrap from -1 to 0 (and from INT_MAX to INT_MIN as ints), so
// they are only ever compared through their difference.
#pragma once

#include <cstdint>

// Milliseconds from `earlier` to `later`, right across the wrap.
inline uint32_t elapsedMs(int earlier, int later)
{
    return static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier);
}
