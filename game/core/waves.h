// Which alien groups a level builds, and in which order.
#pragma once

#include <array>

enum class alienGroup { quop, monk, star };

struct wavePlan {
    int bSpecial = 0;  // the level runs a special stage
    int count = 0;
    std::array<alienGroup, 3> groups{};
};

// By the level number alone, levels below 1 included.
wavePlan planWave(int level);
