// The part a power-up adds to a fighter: where it sits on the ship and the
// pixels it bursts into when the fighter loses its upgrades.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "effects/explosionMap.h"
#include "play/powerUp.h"

class PowerUpAttachment {
public:
    explosionMap pixmap;
    int xOff = 0;
    int yOff = 0;

    static int initialize();
    static int createInstance(int index, const std::string& path, int xOff, int yOff);
    // None for an index outside the power types.
    static PowerUpAttachment* get(int index);
    int CreateExplosionMap(const std::string& path);
    // (x, y) is the fighter's top-left corner.
    int explode(int x, int y);
};

// One per power type, shared by both fighters for the whole run.
extern std::array<std::shared_ptr<PowerUpAttachment>, powerUp::powerTypes> powerUpAttachments;
