// The test backend's 300 x 500 off-screen target, cleared to the game's grey.
#pragma once

#include "platform.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace fixtures {

constexpr uint32_t grey = 0xFF808080;

class OffScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        testbackend::Enable();
        OpenGraphicsWindow(300, 500, 0, 60, 0);
        SetClearColor(128, 128, 128);
        SetBlendMode(3);
        ClearBackBuffer();
    }
};

// Channels may differ by one: blending rounds.
inline bool closeTo(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1) return false;
    }
    return true;
}

}  // namespace fixtures
