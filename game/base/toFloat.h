// The one way the game rounds a double to single precision where a float is
// asked for. A plain cast may be kept wider by an optimiser that vectorises or
// fuses the arithmetic around it; the empty asm (or the volatile store) makes
// the rounded value opaque, so every compiler and level keeps the rounding.
#pragma once

[[nodiscard]] inline float toFloat(double value)
{
    float rounded = static_cast<float>(value);
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
    asm("" : "+x"(rounded));
#else
    volatile float stored = rounded;
    rounded = stored;
#endif
    return rounded;
}
