// The part a power-up adds to a fighter.
#pragma once

#include <array>
#include <memory>

#include "enemyType.h"

class PowerUpAttachment {
public:
    explosionMap pixmap;
    int xOff = 0;
    int yOff = 0;

    static void initialize();
    static PowerUpAttachment* get(int powerType);
    int explode(int x, int y);
};

extern std::array<std::shared_ptr<PowerUpAttachment>, 8> powerUpAttachments;
